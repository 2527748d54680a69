#pragma once
// A small ui::Ui for tests: expects message boxes in order (text, caption, buttons) and
// gives the answer set for each. Anything unexpected fails the test.
#include <deque>
#include <string>

#include "support/message_only_ui.h"

namespace tesselin::testing {

class RecordingUi : public MessageOnlyUi {
 public:
  ~RecordingUi() override;
  // Texts are Shift-JIS, or UTF-8 when given through ExpectUtf8.
  RecordingUi& Expect(std::string text, std::string caption, ui::Buttons buttons, ui::Answer answer);
  RecordingUi& ExpectUtf8(std::string_view text, std::string_view caption, ui::Buttons buttons, ui::Answer answer);
  ui::Answer MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons,
                        ui::Icon icon) override;
  bool AllShown() const { return expected_.empty(); }

 private:
  struct Box {
    std::string text, caption;
    ui::Buttons buttons;
    ui::Answer answer;
  };
  std::deque<Box> expected_;
};

}  // namespace tesselin::testing
