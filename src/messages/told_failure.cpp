#include "messages/told_failure.h"

#include "platform/codec.h"

namespace tesselin {

void TellNotRead(ui::Ui& ui, const std::string& path, const std::string& caption) {
  ui.MessageBox(path + platform::Sjis(" が読めません"), caption, ui::Buttons::Ok, ui::Icon::Warning);
}

}  // namespace tesselin
