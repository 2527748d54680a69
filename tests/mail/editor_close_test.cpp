// The close rule as a message editor uses it: a post editor in miniature, with a title, a
// reference of at most 6 bytes and a body box.
#include <gtest/gtest.h>

#include "mail/message_text.h"
#include "support/answering_ui.h"
#include "ui/editor_close_rule.h"

namespace tesselin {
namespace {

using testing::AnsweringUi;
using ui::Answer;
using ui::Buttons;
using ui::EditorEnd;

const std::string kLengthMessage = "6 \x95\xb6\x8e\x9a\x88\xc8\x93\xe0\x82\xc5\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42";

class PostEditor : public ui::MessageEditor {
 public:
  PostEditor(ui::Ui& ui, std::string title, std::string reference, BodyLines body)
      : ui_(ui), title(std::move(title)), reference(std::move(reference)), bodyLines(std::move(body)) {
    // Opening: the fields go to the window, the body box gets its text.
    titleBox = this->title;
    referenceBox = this->reference;
    bodyBox = JoinForDisplay(bodyLines, kColumns);
    bodyModified = false;
    rule.Keep(FieldTexts());
  }

  std::vector<std::string> FieldTexts() override { return {titleBox, referenceBox}; }
  bool BodyModified() override { return bodyModified; }
  bool OwnChange() override { return ownFlag; }
  bool Save() override {
    ++saves;
    bodyLines = TakeLines(bodyBox, kColumns);
    title = titleBox;
    if (referenceBox.size() > 6) {
      ui_.MessageBox(kLengthMessage, "TESSELIN", Buttons::Ok, ui::Icon::Warning);
      return false;
    }
    reference = referenceBox;
    return CheckBodyLines(ui_, bodyLines);
  }

  static constexpr int kColumns = 72;
  ui::Ui& ui_;
  ui::EditorCloseRule rule;
  std::string title, reference;
  BodyLines bodyLines;
  std::string titleBox, referenceBox, bodyBox;  // what the window shows
  bool bodyModified = false, ownFlag = false;
  int saves = 0;
};

void Question(AnsweringUi& ui, Answer answer) {
  ui.Expect({ui::EditorCloseRule::QuestionText(), ui::EditorCloseRule::QuestionCaption(), Buttons::YesNoCancel, answer});
}

TEST(EditorClose, AnUnchangedEditorClosesAsCancelledWithoutAQuestion) {
  AnsweringUi ui;
  PostEditor editor(ui, "title", "12", {"body"});
  EXPECT_EQ(editor.rule.Confirm(editor), EditorEnd::Cancelled);
  EXPECT_EQ(editor.rule.Cancel(ui, editor), EditorEnd::Cancelled);
  EXPECT_EQ(editor.saves, 0);
  EXPECT_EQ(ui.Shown(), 0);
}

TEST(EditorClose, AFieldTheBodyOrTheEditorsOwnFlagMakesItChanged) {
  for (int what = 0; what < 3; ++what) {
    AnsweringUi ui;
    PostEditor editor(ui, "title", "", {"body"});
    if (what == 0) editor.titleBox = "other";
    if (what == 1) editor.bodyModified = true;
    if (what == 2) editor.ownFlag = true;
    EXPECT_EQ(editor.rule.Confirm(editor), EditorEnd::Confirmed) << what;
    EXPECT_EQ(editor.saves, 1);
  }
}

TEST(EditorClose, CancellingAChangedEditorAsks) {
  struct Case {
    Answer answer;
    EditorEnd end;
    int saves;
  } cases[] = {
      {Answer::Yes, EditorEnd::Cancelled, 0},  // drop the changes
      {Answer::No, EditorEnd::Confirmed, 1},   // save them
      {Answer::Cancel, EditorEnd::StayOpen, 0},
  };
  for (const Case& c : cases) {
    AnsweringUi ui;
    PostEditor editor(ui, "title", "", {"body"});
    editor.bodyBox += "more";
    editor.bodyModified = true;
    Question(ui, c.answer);
    EXPECT_EQ(editor.rule.Cancel(ui, editor), c.end);
    EXPECT_EQ(editor.saves, c.saves);
  }
}

TEST(EditorClose, NoAtTheQuestionSavesAndAFailedCheckKeepsTheEditorOpen) {
  AnsweringUi ui;
  PostEditor editor(ui, "title", "", {});
  editor.referenceBox = "1234567";
  Question(ui, Answer::No);
  ui.Expect({kLengthMessage, "TESSELIN", Buttons::Ok, Answer::Ok});
  EXPECT_EQ(editor.rule.Cancel(ui, editor), EditorEnd::StayOpen);
  // The refused edit still counts as a change: cancelling asks again.
  Question(ui, Answer::Cancel);
  EXPECT_EQ(editor.rule.Cancel(ui, editor), EditorEnd::StayOpen);
}

TEST(EditorClose, ASecondConfirmationAfterAFailedLengthCheckStoresEachLineOnce) {
  AnsweringUi ui;
  PostEditor editor(ui, "", "", {});
  editor.bodyBox = "first\r\nsecond\r\n";
  editor.bodyModified = true;
  editor.referenceBox = "1234567";
  ui.Expect({kLengthMessage, "TESSELIN", Buttons::Ok, Answer::Ok});
  EXPECT_EQ(editor.rule.Confirm(editor), EditorEnd::StayOpen);
  editor.referenceBox = "123456";
  EXPECT_EQ(editor.rule.Confirm(editor), EditorEnd::Confirmed);
  EXPECT_EQ(editor.bodyLines, (BodyLines{"first", "second"}));
  EXPECT_EQ(editor.reference, "123456");
}

TEST(EditorClose, ABodyLineThatWouldSplitTheFileKeepsTheEditorOpen) {
  AnsweringUi ui;
  PostEditor editor(ui, "t", "", {});
  editor.bodyBox = "Hello\r\nSUB: not a title\r\n";
  editor.bodyModified = true;
  ui.Expect({"", MisreadBodyLineCaption(), Buttons::Ok, Answer::Ok});
  EXPECT_EQ(editor.rule.Confirm(editor), EditorEnd::StayOpen);
  EXPECT_NE(ui.LastText().find("SUB: not a title"), std::string::npos);
  EXPECT_NE(ui.LastText().find(" 2 "), std::string::npos);
  editor.bodyBox = "Hello\r\n SUB: not a title\r\n";
  EXPECT_EQ(editor.rule.Confirm(editor), EditorEnd::Confirmed);
}

}  // namespace
}  // namespace tesselin
