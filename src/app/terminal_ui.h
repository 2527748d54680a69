#pragma once
// The Ui of the command-line mode: every message goes to standard error, and every question
// gets its safe answer at once (OK, No, Cancel); it never waits for input.
#include <cstdio>
#include <map>
#include <string>

#include "ui/ui.h"

namespace tesselin {

class TerminalUi : public ui::Ui {
 public:
  explicit TerminalUi(std::FILE* err) : err_(err) {}
  // Gives this answer to the question with exactly this text (where Yes is the safe one).
  void SetAnswer(const std::string& text, ui::Answer answer) { answers_[text] = answer; }
  ui::Answer MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons,
                        ui::Icon icon) override;
  // No window can open here: the caller gets Cancel, with a line on standard error.
  ui::Result RunModal(ui::Dialog& dialog) override;
  bool ChooseFont(platform::LogicalFont& font) override;
  bool ShowHelp(ui::HelpCommand command, unsigned long topic) override;
  int Count() const { return count_; }

 private:
  std::FILE* err_;
  std::map<std::string, ui::Answer> answers_;
  int count_ = 0;
};

}  // namespace tesselin
