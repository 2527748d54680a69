/*
 * Answers the program's questions without a window. A message is printed to err_ with its caption
 * and gets the answer that SetAnswer stored for its exact text, or else the one SafeAnswer picks
 * for its buttons. Windows, the font dialog and help print a line and report cancel or false, so
 * callers go on as if the user had declined.
 */
#include "app/terminal_ui.h"

#include "platform/codec.h"
#include "ui/dialog.h"

namespace tesselin {

namespace {
const char* AnswerName(ui::Answer answer) {
  switch (answer) {
    case ui::Answer::Ok:
      return "OK";
    case ui::Answer::Cancel:
      return "Cancel";
    case ui::Answer::Yes:
      return "Yes";
    case ui::Answer::No:
      return "No";
  }
  return "?";
}

ui::Answer SafeAnswer(ui::Buttons buttons) {
  switch (buttons) {
    case ui::Buttons::Ok:
      return ui::Answer::Ok;
    case ui::Buttons::OkCancel:
      return ui::Answer::Cancel;
    case ui::Buttons::YesNo:
      return ui::Answer::No;
    case ui::Buttons::YesNoCancel:
      return ui::Answer::Cancel;
  }
  return ui::Answer::Cancel;
}
}  // namespace

ui::Answer TerminalUi::MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons, ui::Icon) {
  ++count_;
  ui::Answer answer = SafeAnswer(buttons);
  // The lookup uses the CP932 text as it was passed, before the conversion below.
  if (auto it = answers_.find(text); it != answers_.end()) answer = it->second;
  std::string message = platform::Cp932ToUtf8(text);
  // Continuation lines are indented by two spaces. The step of 3 passes the newline and both
  // spaces, so the same newline is not found again.
  for (size_t at = 0; (at = message.find('\n', at)) != std::string::npos; at += 3) message.replace(at, 1, "\n  ");
  std::fprintf(err_, "tesselin: [%s] %s\n", platform::Cp932ToUtf8(caption).c_str(), message.c_str());
  if (buttons != ui::Buttons::Ok) std::fprintf(err_, "  (answered %s)\n", AnswerName(answer));
  return answer;
}

ui::Result TerminalUi::RunModal(ui::Dialog& dialog) {
  std::fprintf(err_, "tesselin: the window \"%s\" needs a display; cancelled\n",
               platform::Cp932ToUtf8(dialog.Caption()).c_str());
  return ui::Result::Cancel;
}

bool TerminalUi::ChooseFont(platform::LogicalFont&) {
  std::fputs("tesselin: the font dialog needs a display; cancelled\n", err_);
  return false;
}

bool TerminalUi::ShowHelp(ui::HelpCommand, unsigned long) {
  std::fputs("tesselin: help needs a display\n", err_);
  return false;
}

}  // namespace tesselin
