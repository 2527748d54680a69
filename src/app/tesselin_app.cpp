#include "app/tesselin_app.h"

#include <memory>
#include <utility>

#include "app/command_line.h"
#include "app/program_windows.h"
#include "app/recovery_offer.h"

namespace tesselin {

TesselinApp::TesselinApp(ui::Services& services, Environment env, MainWindows windows)
    : services_(services), env_(std::move(env)), windows_(std::move(windows)) {}

TesselinApp::Outcome TesselinApp::Run() {
  auto main = std::make_unique<MainDialog>(services_, script_, windows_, env_);
  if (!LoadAtStartup(script_, services_, env_, [&main](PatrolScript&) { main->PathSettings(); }))
    return Outcome::NotLoaded;
  // The window keeps the recovery file from when it is on the screen (MainDialog::OnShown).
  if (env_.keepRecovery) OfferRecovery(script_, services_);
  // The window saves at "保存終了" itself, and stays open while a failed save is told.
  return main->DoModal() == ui::Result::Ok ? Outcome::Saved : Outcome::Cancelled;
}

int RunWindowed(ui::Services& services, const Options& options) {
  Environment env;
  env.tablePath = options.tableDosPath;
  env.keepRecovery = true;
  TesselinApp app(services, env, ProgramWindows());
  return app.Run() == TesselinApp::Outcome::NotLoaded ? kExitFailed : kExitOk;
}

}  // namespace tesselin
