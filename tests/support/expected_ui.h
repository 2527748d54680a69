#pragma once
// A Ui for tests that expects each message box in turn (text, caption, buttons) and gives
// the answer the test set for it. A message box nobody expected fails the test.
#include <deque>
#include <string>

#include "support/message_only_ui.h"

namespace tesselin::testing {

class ExpectedUi : public MessageOnlyUi {
 public:
  struct Question {
    std::string text, caption;
    ui::Buttons buttons;
    ui::Answer answer;
  };
  ~ExpectedUi() override;

  void Expect(std::string text, std::string caption, ui::Buttons buttons, ui::Answer answer);
  ui::Answer MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons,
                        ui::Icon icon) override;
  // Every expected question was asked.
  bool Done() const { return expected_.empty(); }
  int asked = 0;

 private:
  std::deque<Question> expected_;
};

}  // namespace tesselin::testing
