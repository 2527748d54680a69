#include "app/tesselin_app.h"

#include <memory>
#include <utility>

namespace tesselin {

TesselinApp::TesselinApp(ui::Ui& ui, Environment env, MainWindows windows)
    : ui_(ui), env_(std::move(env)), windows_(std::move(windows)) {
  env_.ui = &ui_;
}

TesselinApp::Outcome TesselinApp::Run() {
  auto main = std::make_unique<MainDialog>(ui_, script_, windows_, env_);
  if (!LoadAtStartup(script_, env_, [&main](PatrolScript&) { main->PathSettings(); })) return Outcome::NotLoaded;
  for (;;) {
    if (main->DoModal() != ui::Result::Ok) return Outcome::Cancelled;
    if (script_.Save()) return Outcome::Saved;
    // Nothing of the user's work is lost: they may free the disk or set other paths and save again.
    ui_.MessageBox(script_.scriptDir + script_.id + SaveFailedMessage(), SaveFailedCaption(), ui::Buttons::Ok,
                   ui::Icon::Error);
    main = std::make_unique<MainDialog>(ui_, script_, windows_, env_);
  }
}

}  // namespace tesselin
