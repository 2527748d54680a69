// The close rule as the message editors use it, on an editor in miniature: a title of at most
// 20 bytes, a reference of at most 6 and a body box.
#include <gtest/gtest.h>

#include "mail/message_editor_dialog.h"
#include "support/scripted_ui.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using testing::ScriptedServices;
using ui::Answer;
using ui::Buttons;
using ui::Dialog;
using ui::Result;

constexpr int kTitle = 1033, kReference = 1034, kBody = 1031;

// The layout is a local static, so the reference given to the base class stays valid for as long
// as any editor lives.
const ui::Layout& SmallEditorLayout() {
  static const ui::Layout layout{
      137, "editor", 300, 200,
      {{ui::Kind::EditBox, kTitle, "", {10, 10, 100, 12}},
       {ui::Kind::EditBox, kReference, "", {120, 10, 40, 12}},
       {ui::Kind::EditBox, kBody, "", {10, 30, 280, 140}, ui::kMultiLine | ui::kVScroll},
       {ui::Kind::DefaultButton, ui::kIdOk, "OK", {10, 180, 50, 14}},
       {ui::Kind::Button, ui::kIdCancel, "Cancel", {70, 180, 50, 14}}}};
  return layout;
}

// Adds two text fields and a flag to MessageEditorDialog, which supplies bodyLines and lineLength
// and handles the body box itself; Exchange therefore leaves the body out.
class SmallEditor : public MessageEditorDialog {
 public:
  explicit SmallEditor(ui::Services& services) : MessageEditorDialog(services, SmallEditorLayout(), {kTitle, kReference}, kBody) {}
  std::string title, reference;
  bool attached = false;  // the editor's own change flag

 protected:
  // Each MaxBytes limits the Text call just before it, so the pairs must stay together.
  void Exchange(ui::DataExchange& dx) override {
    dx.Text(kTitle, title);
    dx.MaxBytes(20);
    dx.Text(kReference, reference);
    dx.MaxBytes(6);
  }
  bool OwnChange() override { return attached; }
};

// Call this before Play, in the order in which the questions will come up.
void ExpectQuestion(testing::ScriptedUi& ui, Answer answer) {
  ui.ExpectMessage(ui::EditorCloseRule::QuestionText(), ui::EditorCloseRule::QuestionCaption(), Buttons::YesNoCancel,
                   answer);
}

// A stored line of full length runs on into the next: with lineLength 10, "0123456789" and "next"
// become one line in the box, while the shorter "next" ends with CR LF. Filling the box must not
// mark it as modified, or an untouched editor would ask on closing.
TEST(MessageEditor, OpensWithTheBodyJoinedForItsBox) {
  ScriptedServices ui;
  SmallEditor editor(ui);
  editor.lineLength = 10;
  editor.bodyLines = {"0123456789", "next", "", "end"};
  ui.Play(editor, [](Dialog& d) {
    EXPECT_EQ(d.Edit(kBody).Text(), "0123456789next\r\n\r\nend\r\n");
    EXPECT_FALSE(d.Edit(kBody).Modified());
    EXPECT_EQ(d.Edit(kBody).Columns(), 11);
    d.PressEscape();
  });
}

// Return and Escape end alike here: with nothing to save, even confirming gives Cancel.
TEST(MessageEditor, AnUnchangedEditorClosesAsCancelledWithoutAQuestion) {
  for (bool confirm : {true, false}) {
    ScriptedServices ui;
    SmallEditor editor(ui);
    editor.title = "title";
    editor.bodyLines = {"body"};
    Result result = ui.Play(editor, [confirm](Dialog& d) { confirm ? (void)d.PressReturn() : d.PressEscape(); });
    EXPECT_EQ(result, Result::Cancel);
  }
}

// Each pass makes one kind of change, and that alone must turn the confirmation into Ok. The CR LF
// at the end of the typed body adds no empty line.
TEST(MessageEditor, AFieldTheBodyOrTheEditorsOwnFlagMakesItChanged) {
  for (int what = 0; what < 3; ++what) {
    ScriptedServices ui;
    SmallEditor editor(ui);
    editor.title = "title";
    editor.bodyLines = {"body"};
    Result result = ui.Play(editor, [&](Dialog& d) {
      if (what == 0) d.Type(kTitle, "other");
      if (what == 1) d.Type(kBody, "body\r\nmore\r\n");
      if (what == 2) editor.attached = true;
      d.Click(ui::kIdOk);
    });
    EXPECT_EQ(result, Result::Ok) << what;
    if (what == 0) {
      EXPECT_EQ(editor.title, "other");
    }
    if (what == 1) {
      EXPECT_EQ(editor.bodyLines, (BodyLines{"body", "more"}));
    }
  }
}

// The question is whether to drop the changes, so Yes ends with Cancel and No with Ok. Cancel
// keeps the editor open.
TEST(MessageEditor, CancellingAChangedEditorAsks) {
  struct Case {
    Answer answer;
    bool ended;
    Result result;
  } cases[] = {
      {Answer::Yes, true, Result::Cancel},  // drop the changes
      {Answer::No, true, Result::Ok},       // save them
      {Answer::Cancel, false, Result::Cancel},
  };
  for (const Case& c : cases) {
    ScriptedServices ui;
    SmallEditor editor(ui);
    editor.bodyLines = {"body"};
    ExpectQuestion(ui, c.answer);
    Result result = ui.Play(editor, [&](Dialog& d) {
      d.Type(kBody, "changed");
      d.PressEscape();
      EXPECT_EQ(d.Ended(), c.ended);
      if (!d.Ended()) {
        d.Type(kBody, "body\r\n");
        // The box has its own modified flag, so the script clears it as well as restoring the
        // text. Only one question is expected, and the second Escape must not raise another.
        d.Edit(kBody).SetModified(false);
        d.PressEscape();  // unchanged again: closes without asking
      }
    });
    EXPECT_EQ(result, c.result);
    if (c.answer == Answer::No) {
      EXPECT_EQ(editor.bodyLines, (BodyLines{"changed"}));
    }
  }
}

// The first Return is refused for the 7-byte reference, with the focus moved to that field. The
// second must replace the body lines, not append to them: two lines are expected, not four.
TEST(MessageEditor, ASecondConfirmationAfterAFailedLengthCheckStoresEachLineOnce) {
  ScriptedServices ui;
  SmallEditor editor(ui);
  ui.ExpectMessage(ui::MaxBytesMessage(6), ui::kProgramName, Buttons::Ok, Answer::Ok);
  Result result = ui.Play(editor, [](Dialog& d) {
    d.Type(kBody, "first\r\nsecond\r\n");
    d.Type(kReference, "1234567");
    d.PressReturn();
    ASSERT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusedId(), kReference);
    d.Type(kReference, "123456");
    d.PressReturn();
  });
  EXPECT_EQ(result, Result::Ok);
  EXPECT_EQ(editor.bodyLines, (BodyLines{"first", "second"}));
  EXPECT_EQ(editor.reference, "123456");
}

// The first Escape is answered with No, the save fails on a title of 21 bytes, and the editor
// stays open with the change pending. The second Escape therefore asks again, and Yes discards it.
// The refused title never reaches the field.
TEST(MessageEditor, NoAtTheQuestionSavesAndARefusedSaveKeepsTheEditorOpen) {
  ScriptedServices ui;
  SmallEditor editor(ui);
  ExpectQuestion(ui, Answer::No);
  ui.ExpectMessage(ui::MaxBytesMessage(20), ui::kProgramName, Buttons::Ok, Answer::Ok);
  ExpectQuestion(ui, Answer::Yes);  // the refused edit still counts as a change
  Result result = ui.Play(editor, [](Dialog& d) {
    d.Type(kTitle, std::string(21, 't'));
    d.PressEscape();
    ASSERT_FALSE(d.Ended());
    d.PressEscape();
  });
  EXPECT_EQ(result, Result::Cancel);
  EXPECT_EQ(editor.title, "");
}

TEST(MessageEditor, ABodyLineThatWouldSplitTheFileIsNamedAndTheEditorStaysOpen) {
  ScriptedServices ui;
  SmallEditor editor(ui);
  for (const char* keyword : {"SUB:", "/POST"}) {
    std::string line = std::string(keyword) + " in the text";
    ui.ExpectMessage(MisreadBodyLineMessage({1, keyword}, line), MisreadBodyLineCaption(), Buttons::Ok, Answer::Ok);
  }
  Result result = ui.Play(editor, [](Dialog& d) {
    d.Type(kBody, "Hello\r\nSUB: in the text\r\n");
    d.PressReturn();
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusedId(), kBody);
    d.Type(kBody, "Hello\r\n/POST in the text\r\n");
    d.PressReturn();
    EXPECT_FALSE(d.Ended());
    d.Type(kBody, "Hello\r\n SUB: in the text\r\n");
    d.PressReturn();
  });
  EXPECT_EQ(result, Result::Ok);
  EXPECT_EQ(editor.bodyLines, (BodyLines{"Hello", " SUB: in the text"}));
}

// Lines are stored as wrapped at 10 bytes, without splitting a character. Four double-byte
// characters and "x" take 9 bytes, so the next character would end at byte 11 and moves whole to a
// new line. The empty line and the line of blanks at the end are dropped.
TEST(MessageEditor, TheBodyIsTakenAsTheBoxShowsIt) {
  ScriptedServices ui;
  SmallEditor editor(ui);
  editor.lineLength = 10;
  ui.Play(editor, [](Dialog& d) {
    d.Type(kBody, "0123456789ab\r\n\x82\xa0\x82\xa0\x82\xa0\x82\xa0" "x\x82\xa0\r\n\r\n  \r\n");
    d.PressReturn();
  });
  EXPECT_EQ(editor.bodyLines, (BodyLines{"0123456789", "ab", "\x82\xa0\x82\xa0\x82\xa0\x82\xa0x", "\x82\xa0"}));
}

}  // namespace
}  // namespace tesselin
