/*
 * Holds the expected message boxes in a queue, takes one off for each box shown, and reports those
 * left over when it is destroyed.
 */
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include "platform/codec.h"

namespace tesselin::testing {

RecordingUi::~RecordingUi() {
  for (const Box& box : expected_) ADD_FAILURE() << "message box not shown: " << platform::Cp932ToUtf8(box.text);
}

RecordingUi& RecordingUi::Expect(std::string text, std::string caption, ui::Buttons buttons, ui::Answer answer) {
  expected_.push_back(Box{std::move(text), std::move(caption), buttons, answer});
  return *this;
}

RecordingUi& RecordingUi::ExpectUtf8(std::string_view text, std::string_view caption, ui::Buttons buttons,
                                     ui::Answer answer) {
  // The queue holds Shift-JIS, so both texts must have a form in it: value() offers no fallback.
  return Expect(platform::Utf8ToCp932(text).value(), platform::Utf8ToCp932(caption).value(), buttons, answer);
}

ui::Answer RecordingUi::MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons,
                                   ui::Icon) {
  if (expected_.empty()) {
    ADD_FAILURE() << "unexpected message box: " << platform::Cp932ToUtf8(text);
    return ui::Answer::Cancel;
  }
  Box box = expected_.front();
  expected_.pop_front();
  // A mismatch is recorded without leaving the method, so the code under test still gets its
  // answer and goes on.
  EXPECT_EQ(platform::Cp932ToUtf8(text), platform::Cp932ToUtf8(box.text));
  EXPECT_EQ(platform::Cp932ToUtf8(caption), platform::Cp932ToUtf8(box.caption));
  EXPECT_EQ(buttons, box.buttons);
  return box.answer;
}

}  // namespace tesselin::testing
