#pragma once
// The service a window calls for everything outside itself. The Qt backend implements it
// for real windows; tests implement it with a script of expected questions and answers.
#include <string>

namespace tesselin::ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class Icon { None, Information, Warning, Error, Question };

class Ui {
 public:
  virtual ~Ui() = default;
  // text and caption are Shift-JIS, exactly as the program's messages stand.
  virtual Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                            Icon icon = Icon::None) = 0;
};

}  // namespace tesselin::ui
