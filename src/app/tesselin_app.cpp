#include "app/tesselin_app.h"

#include <memory>
#include <utility>

namespace tesselin {

TesselinApp::TesselinApp(ui::Services& services, Environment env, MainWindows windows)
    : services_(services), env_(std::move(env)), windows_(std::move(windows)) {}

TesselinApp::Outcome TesselinApp::Run() {
  auto main = std::make_unique<MainDialog>(services_, script_, windows_, env_);
  if (!LoadAtStartup(script_, services_, env_, [&main](PatrolScript&) { main->PathSettings(); })) return Outcome::NotLoaded;
  for (;;) {
    if (main->DoModal() != ui::Result::Ok) return Outcome::Cancelled;
    if (script_.Save()) return Outcome::Saved;
    // Nothing of the user's work is lost: they may free the disk or set other paths and save again.
    services_.ui.MessageBox(script_.scriptDir + script_.id + SaveFailedMessage(), SaveFailedCaption(), ui::Buttons::Ok,
                   ui::Icon::Error);
    main = std::make_unique<MainDialog>(services_, script_, windows_, env_);
  }
}

}  // namespace tesselin
