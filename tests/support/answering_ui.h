#pragma once
// A Ui for tests that expects each message box in turn (text, caption, buttons) and gives the
// answer written for it. A message box nobody expected fails the test.
#include <deque>
#include <string>

#include "support/message_only_ui.h"

namespace tesselin::testing {

class AnsweringUi : public MessageOnlyUi {
 public:
  struct Expected {
    std::string text;  // empty: any text
    std::string caption;
    ui::Buttons buttons;
    ui::Answer answer;
  };
  ~AnsweringUi() override;

  void Expect(Expected expected) { expected_.push_back(std::move(expected)); }
  ui::Answer MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons,
                        ui::Icon icon) override;
  // The message boxes shown so far.
  int Shown() const { return shown_; }
  const std::string& LastText() const { return lastText_; }

 private:
  std::deque<Expected> expected_;
  int shown_ = 0;
  std::string lastText_;
};

}  // namespace tesselin::testing
