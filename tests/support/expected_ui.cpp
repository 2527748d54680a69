/*
 * Keeps the expected message boxes in a queue and compares each one shown with the front entry, as
 * UTF-8 so that a mismatch prints readable text.
 */
#include "support/expected_ui.h"

#include <gtest/gtest.h>

#include "platform/codec.h"

namespace tesselin::testing {

ExpectedUi::~ExpectedUi() {
  for (const Question& q : expected_) ADD_FAILURE() << "never asked: " << platform::Cp932ToUtf8(q.text);
}

void ExpectedUi::Expect(std::string text, std::string caption, ui::Buttons buttons, ui::Answer answer) {
  expected_.push_back({std::move(text), std::move(caption), buttons, answer});
}

ui::Answer ExpectedUi::MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons,
                                  ui::Icon) {
  // Counts unexpected boxes too, as it comes before the check for an empty queue.
  ++asked;
  if (expected_.empty()) {
    ADD_FAILURE() << "unexpected message: " << platform::Cp932ToUtf8(text);
    // The caller needs an answer its box could give, so a box with just Ok gets Ok.
    return buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::Cancel;
  }
  Question q = expected_.front();
  expected_.pop_front();
  EXPECT_EQ(platform::Cp932ToUtf8(text), platform::Cp932ToUtf8(q.text));
  EXPECT_EQ(platform::Cp932ToUtf8(caption), platform::Cp932ToUtf8(q.caption));
  EXPECT_EQ(static_cast<int>(buttons), static_cast<int>(q.buttons));
  return q.answer;
}

}  // namespace tesselin::testing
