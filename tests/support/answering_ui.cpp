/*
 * Answers message boxes from a queue that Expect fills: each box shown takes the front entry, is
 * compared with it and gets its answer, and the destructor fails the test when entries are left.
 */
#include "support/answering_ui.h"

#include <gtest/gtest.h>

namespace tesselin::testing {

AnsweringUi::~AnsweringUi() { EXPECT_TRUE(expected_.empty()) << expected_.size() << " message box(es) never shown"; }

ui::Answer AnsweringUi::MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons,
                                   ui::Icon) {
  ++shown_;
  lastText_ = text;
  if (expected_.empty()) {
    ADD_FAILURE() << "unexpected message box: " << text;
    return ui::Answer::Cancel;
  }
  Expected e = expected_.front();
  expected_.pop_front();
  if (!e.text.empty()) {
    EXPECT_EQ(text, e.text);
  }
  EXPECT_EQ(caption, e.caption);
  EXPECT_EQ(buttons, e.buttons);
  return e.answer;
}

}  // namespace tesselin::testing
