#pragma once
// The service a window calls for everything outside itself. The Qt backend implements it
// for real windows; tests implement it with a script of expected questions and answers.
#include <functional>
#include <string>

#include "platform/logical_font.h"

namespace tesselin::ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class Icon { None, Information, Warning, Error, Question };

// How a modal dialog ended.
enum class Result { Ok, Cancel };

// The help engine's commands: the contents, the search dialog (with an empty key), help on
// the help viewer itself, and a numbered topic (context help).
enum class HelpCommand { Contents, Search, HelpOnHelp, Context };

class Dialog;

class Ui {
 public:
  virtual ~Ui() = default;
  // text and caption are Shift-JIS, exactly as the program's messages stand.
  virtual Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                            Icon icon = Icon::None) = 0;
  // Shows the dialog modally over the window that is open now, until it ends.
  virtual Result RunModal(Dialog& dialog) = 0;
  // The platform's font dialog for screen fonts with effects (underline, strikeout),
  // initialised with font. False when cancelled; font is then unchanged.
  virtual bool ChooseFont(platform::LogicalFont& font) = 0;
  // False when the help viewer cannot be started (the caller reports it).
  virtual bool ShowHelp(HelpCommand command, unsigned long topic = 0) = 0;
};

// A message box as a window shows it: what file logic that must ask or tell is handed by
// the window that runs it (Dialog::Messages), so that its questions are that window's.
using MessageFunction = std::function<Answer(const std::string& text, const std::string& caption, Buttons, Icon)>;

// The caption of the framework's own messages: the program name.
inline constexpr const char* kProgramName = "TESSELIN";

}  // namespace tesselin::ui
