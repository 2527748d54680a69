// The close rule as the message editors use it, on an editor in miniature: a title of at most
// 20 bytes, a reference of at most 6 and a body box.
#include <gtest/gtest.h>

#include "messages/message_editor_dialog.h"
#include "platform/codec.h"
#include "platform/faults.h"
#include "support/scripted_ui.h"
#include "support/world.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::Sjis;

using testing::ScriptedServices;
using ui::Answer;
using ui::Buttons;
using ui::Dialog;
using ui::Result;

constexpr int kTitle = 1033, kReference = 1034, kBody = 1031;

// One static layout serves every editor built here and outlives them all. OK is its default
// button, which is why the tests can confirm with Return as well as with a click on OK.
const ui::Layout& SmallEditorLayout() {
  static const ui::Layout layout{137,
                                 "editor",
                                 300,
                                 200,
                                 {{ui::Kind::EditBox, kTitle, "", {10, 10, 100, 12}},
                                  {ui::Kind::EditBox, kReference, "", {120, 10, 40, 12}},
                                  {ui::Kind::EditBox, kBody, "", {10, 30, 280, 140}, ui::kMultiLine | ui::kVScroll},
                                  {ui::Kind::DefaultButton, ui::kIdOk, "OK", {10, 180, 50, 14}},
                                  {ui::Kind::Button, ui::kIdCancel, "Cancel", {70, 180, 50, 14}}}};
  return layout;
}

class SmallEditor : public MessageEditorDialog {
 public:
  explicit SmallEditor(ui::Services& services, MessageKind kind = MessageKind::Plain)
      : MessageEditorDialog(services, SmallEditorLayout(), {kTitle, kReference}, kBody, kind) {}
  std::string title, reference;
  bool attached = false;  // the editor's own change flag

 protected:
  // Each MaxBytes limits the Text exchanged just before it, so the pairs must stay together: a
  // title of 21 bytes or a reference of 7 is refused. The body is not exchanged here, since its
  // control id goes to the base class through the constructor.
  void Exchange(ui::DataExchange& dx) override {
    dx.Text(kTitle, title);
    dx.MaxBytes(20);
    dx.Text(kReference, reference);
    dx.MaxBytes(6);
  }
  // This lets a change that no edit box can show count as well. The base class combines it with
  // the state of the fields and the body.
  bool OwnChange() override { return attached; }
  // The block starts with SUB: and ends with /POST, so a body line starting with either would be
  // read back as the edge of a message. The reference is left out, so tests of it look at the
  // member and not at a file.
  void WriteMessage(BlockOutput& out) const override {
    out.WriteLine("SUB:" + title);
    for (const std::string& line : bodyLines) out.WriteLine(line);
    out.WriteLine("/POST");
  }
};

// Expected messages are scripted before Play, in the order in which the editor will show them.
void ExpectQuestion(testing::ScriptedUi& ui, Answer answer) {
  ui.ExpectMessage(ui::EditorCloseRule::QuestionText(), ui::EditorCloseRule::QuestionCaption(), Buttons::YesNoCancel,
                   answer);
}

TEST(MessageEditor, OpensWithTheBodyJoinedForItsBox) {
  ScriptedServices ui;
  SmallEditor editor(ui);
  editor.lineLength = 10;
  // The first line has exactly lineLength bytes, so it counts as wrapped text and is joined to
  // "next" without a line break. The shorter lines, the empty one included, each keep their own CR
  // LF.
  editor.bodyLines = {"0123456789", "next", "", "end"};
  ui.Play(editor, [](Dialog& d) {
    EXPECT_EQ(d.Edit(kBody).Text(), "0123456789next\r\n\r\nend\r\n");
    // Filling the box must leave its modified flag clear, or an editor just opened would already
    // count as changed. The box is one column wider than the line length, 11 for 10.
    EXPECT_FALSE(d.Edit(kBody).Modified());
    EXPECT_EQ(d.Edit(kBody).Columns(), 11);
    d.PressEscape();
  });
}

TEST(MessageEditor, AnUnchangedEditorClosesAsCancelledWithoutAQuestion) {
  for (bool confirm : {true, false}) {
    ScriptedServices ui;
    SmallEditor editor(ui);
    editor.title = "title";
    editor.bodyLines = {"body"};
    // Both arms of the conditional must be void, so the value of PressReturn is cast away. Return
    // is tried as well as Escape because confirming an unchanged editor also ends as Cancel, which
    // tells the caller that there is nothing to save.
    Result result = ui.Play(editor, [confirm](Dialog& d) { confirm ? (void)d.PressReturn() : d.PressEscape(); });
    EXPECT_EQ(result, Result::Cancel);
  }
}

TEST(MessageEditor, AFieldTheBodyOrTheEditorsOwnFlagMakesItChanged) {
  for (int what = 0; what < 3; ++what) {
    ScriptedServices ui;
    SmallEditor editor(ui);
    editor.title = "title";
    editor.bodyLines = {"body"};
    Result result = ui.Play(editor, [&](Dialog& d) {
      if (what == 0) d.Type(kTitle, "other");
      if (what == 1) d.Type(kBody, "body\r\nmore\r\n");
      // The flag is raised while the dialog runs, so it has to be asked for at closing time and
      // not remembered from the opening.
      if (what == 2) editor.attached = true;
      d.Click(ui::kIdOk);
    });
    EXPECT_EQ(result, Result::Ok) << what;
    if (what == 0) {
      EXPECT_EQ(editor.title, "other");
    }
    if (what == 1) {
      // The CR LF after the last line ends that line and does not add an empty third one.
      EXPECT_EQ(editor.bodyLines, (BodyLines{"body", "more"}));
    }
  }
}

TEST(MessageEditor, CancellingAChangedEditorAsks) {
  // Yes and No both end the dialog but with opposite results, because the question is about
  // dropping the changes. Cancel returns to the editor, and its Result here comes from the second
  // Escape.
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
        // Typing the old text back is itself an edit, so the flag is cleared by hand to make the
        // box unchanged. One question is scripted, so the second Escape has to close without
        // another.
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

TEST(MessageEditor, ASecondConfirmationAfterAFailedLengthCheckStoresEachLineOnce) {
  ScriptedServices ui;
  SmallEditor editor(ui);
  ui.ExpectMessage(ui::MaxBytesMessage(6), ui::kProgramName, Buttons::Ok, Answer::Ok);
  Result result = ui.Play(editor, [](Dialog& d) {
    // The body is valid at both confirmations, but the first one fails on the 7 bytes of the
    // reference. If taking the body added to bodyLines instead of replacing them, a retry could
    // leave four lines where two are expected.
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

TEST(MessageEditor, NoAtTheQuestionSavesAndARefusedSaveKeepsTheEditorOpen) {
  ScriptedServices ui;
  SmallEditor editor(ui);
  // The three messages form one chain: No tries to save, the title of 21 bytes is refused, and the
  // next Escape asks again. Yes then ends it, with the refused title never reaching the member.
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
    // A keyword counts only at the very start of a line, so one leading space is enough to make
    // the text acceptable, and that space is kept in the stored line.
    d.Type(kBody, "Hello\r\n SUB: in the text\r\n");
    d.PressReturn();
  });
  EXPECT_EQ(result, Result::Ok);
  EXPECT_EQ(editor.bodyLines, (BodyLines{"Hello", " SUB: in the text"}));
}

TEST(MessageEditor, TheBodyIsTakenAsTheBoxShowsIt) {
  ScriptedServices ui;
  SmallEditor editor(ui);
  editor.lineLength = 10;
  ui.Play(editor, [](Dialog& d) {
    // The box breaks lines at 10 bytes, so "0123456789ab" becomes two. In Shift-JIS each あ takes
    // two bytes: four of them and the x make 9, and the next would reach 11, so it moves whole to
    // a new line instead of being cut in half. The empty and the blank line at the end are
    // dropped.
    d.Type(kBody, Sjis("0123456789ab\r\nああああxあ\r\n\r\n  \r\n"));
    d.PressReturn();
  });
  EXPECT_EQ(editor.bodyLines, (BodyLines{"0123456789", "ab", Sjis("ああああx"), Sjis("あ")}));
}

TEST(MessageEditor, BodyLinesThatItsKindWouldReadAsFieldsAreRefused) {
  // Which keywords are refused depends on the kind: "RE:12" is refused in a Post but accepted in
  // Mail, Bbs and Plain, while "/POST" is refused even in Plain.
  struct Case {
    MessageKind kind;
    const char* line;
    const char* keyword;  // empty: accepted
  } cases[] = {
      {MessageKind::Mail, "TO: 123", "TO:"},
      {MessageKind::Mail, "*@*note", "*@*"},
      {MessageKind::Mail, "FILE:A.LZH", "FILE:"},
      {MessageKind::Mail, "TITL:x", "TITL:"},
      {MessageKind::Mail, "FROM:me", "FROM:"},
      {MessageKind::Mail, "SUB:x", "SUB:"},
      {MessageKind::Mail, "RE:12", ""},
      {MessageKind::Post, "RE:12", "RE:"},
      {MessageKind::Post, "TO: 123", ""},
      {MessageKind::Bbs, "KEY:k", "KEY:"},
      {MessageKind::Bbs, "RE:12", ""},
      {MessageKind::Plain, "RE:12", ""},
      {MessageKind::Plain, "KEY:k", ""},
      {MessageKind::Plain, "/POST", "/POST"},
  };
  for (const Case& c : cases) {
    ScriptedServices ui;
    SmallEditor editor(ui, c.kind);
    const bool refused = *c.keyword != 0;
    if (refused) {
      ui.ExpectMessage(MisreadBodyLineMessage({1, c.keyword}, c.line), MisreadBodyLineCaption(), Buttons::Ok,
                       Answer::Ok);
      // A refused body leaves the editor open and changed, so the Escape that ends the run brings
      // up the question, and Yes drops the text.
      ExpectQuestion(ui, Answer::Yes);
    }
    ui.Play(editor, [&](Dialog& d) {
      d.Type(kBody, std::string("Hello\r\n") + c.line + "\r\n");
      d.PressReturn();
      EXPECT_EQ(d.Ended(), !refused) << c.line;
      if (!d.Ended()) d.PressEscape();
    });
  }
}

constexpr const char* kFile = "C:\\V\\FORUM\\SAMPLE.SYM";

TEST(MessageEditor, AnEditorGivenAFileWritesItsMessageBeforeItCloses) {
  testing::World world;
  world.Write(kFile, testing::CrLf({"SUB:a", "/POST", "SUB:b", "/POST"}));
  ScriptedServices ui;
  SmallEditor editor(ui);
  editor.title = "b";
  // Blocks are counted from zero, so 1 replaces the second message and must leave "SUB:a" as it
  // was. The editor does not load the block: the test sets the old title itself.
  editor.WriteInto(MessageFile(kFile), 1);
  Result result = ui.Play(editor, [](Dialog& d) {
    d.Type(kTitle, "edited");
    d.Type(kBody, "line\r\n");
    d.PressReturn();
  });
  EXPECT_EQ(result, Result::Ok);
  EXPECT_EQ(editor.WriteResult(), RewriteResult::Rewritten);
  EXPECT_EQ(world.Read(kFile), testing::CrLf({"SUB:a", "/POST", "SUB:edited", "line", "/POST"}));
}

// A write that fails is told with the file's path (HP and PATIO: the area's name, not the
// file name made of the password), and the editor stays open with everything typed: it can
// try again or cancel.
TEST(MessageEditor, AnEditorWhoseWriteFailsSaysWhereAndKeepsWhatWasTyped) {
  struct Case {
    const char* name;
    std::string path;
    std::string shownName;  // empty: the path
    RewriteResult result;
    const char* why = "";  // the line that says why, UTF-8
  } cases[] = {
      {"the folder is missing", "C:\\NOWHERE\\SAMPLE.SYM", "", RewriteResult::Failed},
      {"not a file", kFile, "", RewriteResult::Refused, "通常のファイルではありません。"},
      {"the disk is full", kFile, "", RewriteResult::FileError},
      {"an HP area", "C:\\V\\HP\\SECRET.NEW", "HP TOKYO", RewriteResult::FileError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::World world;
    world.MakeDir("\\V\\HP");
    if (std::string(c.name) == "not a file") {
      // A folder standing at the file's own path makes the rewrite end as Refused, the one case
      // here whose message has a second line giving the reason.
      world.MakeDir(c.path);
    } else {
      world.Write("\\V\\FORUM\\SAMPLE.SYM", "");
    }
    ScriptedServices ui;
    SmallEditor editor(ui);
    editor.WriteInto(MessageFile(c.path), 0, c.shownName);
    const std::string shown = c.shownName.empty() ? c.path : c.shownName;
    const std::string why = *c.why ? "\n" + Sjis(c.why) : "";
    ui.ExpectMessage(MessageEditorDialog::WriteFailedMessage(shown) + why, MessageEditorDialog::WriteFailedCaption(),
                     Buttons::Ok, Answer::Ok);
    ExpectQuestion(ui, Answer::Yes);
    Result result = ui.Play(editor, [&](Dialog& d) {
      d.Type(kTitle, "title");
      d.Type(kBody, "typed\r\n");
      // The fault is armed after the typing and just before Return, so the first write it meets is
      // one made by the save.
      if (c.result == RewriteResult::FileError) platform::faults::FailNth(platform::faults::Op::Write, 1);
      d.PressReturn();
      // The fault is cleared before the assertion, because a failing ASSERT returns from the
      // lambda at once and would leave it armed for later cases.
      platform::faults::Clear();
      ASSERT_FALSE(d.Ended());
      EXPECT_EQ(d.Edit(kTitle).Text(), "title");
      EXPECT_EQ(d.Edit(kBody).Text(), "typed\r\n");
      d.PressEscape();
    });
    EXPECT_EQ(result, Result::Cancel);
    EXPECT_EQ(editor.WriteResult(), c.result);
    EXPECT_EQ(world.Read("\\V\\HP\\SECRET.NEW"), "");
    // Reading gives an empty string for a missing file too, so this separate check shows that the
    // failed write did not leave an empty file behind.
    EXPECT_FALSE(world.Exists("\\V\\HP\\SECRET.NEW"));
  }
}

}  // namespace
}  // namespace tesselin
