// Sysop mail and bulletin-board messages, played by a user: two files of one forum, each
// changed at once and alone.
#include "forum/message_list_dialog.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "messages/message_edit_dialog.h"
#include "messages/rewrite_check.h"
#include "messages/told_failure.h"
#include "script/entry_file_name.h"
#include "support/child_process.h"
#include "support/forum_world.h"
#include "support/list_items.h"
#include "support/scripted_ui.h"
#include "ui/data_exchange.h"
#include "ui/editor_close_rule.h"

namespace tesselin {
namespace {

using testing::CrLf;
using testing::ListItems;
using testing::ScriptedServices;
using testing::Sjis;
using L = MessageListDialog;
using E = MessageEditDialog;

// The two modes of the window differ in the file they work on, SYM for sysop mail and BUL for the
// bulletin board. A test of one can look at the other to see that it was left alone.
constexpr const char* kSym = "C:\\V\\FORUM\\FSTAR.SYM";
constexpr const char* kBul = "C:\\V\\FORUM\\FSTAR.BUL";

// Fixture for the forum FSTAR. Script and entry come from ForumWorld and outlive the single
// dialogs, so the modified state of the script carries over from one Play to the next.
class MessageListTest : public ::testing::Test, protected testing::ForumWorld {
 protected:
  ScriptedServices ui;

  void Play(bool bulletin, std::function<void(MessageListDialog&)> play) {
    MessageListDialog dialog(ui, script, entry, bulletin);
    ui.Play<MessageListDialog>(dialog, [&](MessageListDialog& d) {
      play(d);
      // Closes the window for callbacks that have not done so themselves, so that a test need not
      // end with Escape.
      if (!d.Ended()) d.PressEscape();
    });
  }
  void ExpectEditor(std::string caption, std::string title, std::string body) {
    // The arguments are captured by value because the editor opens later, when this function has
    // long returned. Each call accounts for one editor, in the order of the calls.
    ui.ExpectDialog(E::kResource, [=](ui::Dialog& d) {
      EXPECT_EQ(d.Caption(), caption);
      d.Type(E::kTitle, title);
      d.Type(E::kBody, body);
      d.Click(ui::kIdOk);
    });
  }
};

TEST_F(MessageListTest, EachModeHasItsCaptionAndFileAndLeavesTheOtherAlone) {
  const std::string bulletin = CrLf({Sjis("SUB:古書交換会"), Sjis("三月です。"), "/POST"});
  world.Write(kBul, bulletin);
  const std::string sysopCaption = Sjis("星の会議室 [FSTAR] のシスオペ宛メール");
  ExpectEditor(sysopCaption, Sjis("登録のお願い"), Sjis("お願いします。"));
  // An empty title is allowed: the message is saved and listed under the Japanese word for
  // "untitled".
  ExpectEditor(sysopCaption, "", Sjis("二通目"));
  Play(false, [&](MessageListDialog& d) {
    EXPECT_EQ(d.Caption(), sysopCaption);
    EXPECT_EQ(d.List(L::kMessages).Count(), 0);
    d.Click(L::kAdd);
    d.Click(L::kAdd);
    EXPECT_EQ(ListItems(d.List(L::kMessages)), (std::vector<std::string>{Sjis("登録のお願い"), Sjis("無題")}));
    // A message just added becomes the selected one.
    EXPECT_EQ(d.List(L::kMessages).Current(), 1);
  });
  EXPECT_EQ(world.Read(kSym), CrLf({Sjis("SUB:登録のお願い"), Sjis("お願いします。"), "/POST", Sjis("SUB:無題"),
                                    Sjis("二通目"), "/POST"}));
  EXPECT_EQ(world.Read(kBul), bulletin);
  EXPECT_TRUE(script.IsModified()) << "a written file makes the script changed: its send line comes from the save";
  // Reset so that the deletion below has to set it by itself.
  script.modified = 0;

  const std::string sysop = world.Read(kSym);
  Play(true, [&](MessageListDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("星の会議室 [FSTAR] の掲示板"));
    EXPECT_EQ(ListItems(d.List(L::kMessages)), (std::vector<std::string>{Sjis("古書交換会")}));
    EXPECT_EQ(d.List(L::kMessages).Current(), 0);
    d.Click(L::kDelete);
    EXPECT_EQ(d.List(L::kMessages).Count(), 0);
  });
  // Deleting the last message removes the file instead of leaving an empty one.
  EXPECT_FALSE(world.Exists(kBul));
  EXPECT_EQ(world.Read(kSym), sysop);
  EXPECT_TRUE(script.IsModified()) << "a written file makes the script changed: its send line comes from the save";
}

// The window has no default button: Return in the list edits the selected message, as a
// double click does, and Return on a focused button presses that button.
TEST_F(MessageListTest, ReturnInTheListEditsTheSelectedMessage) {
  world.Write(kBul, CrLf({Sjis("SUB:一通目"), Sjis("本文一"), "/POST", Sjis("SUB:二通目"), Sjis("本文二"), "/POST"}));
  const std::string caption = Sjis("星の会議室 [FSTAR] の掲示板");
  // The first editor belongs to Return in the list and must show the second message. The one
  // announced after it belongs to Return on the Add button.
  ui.ExpectDialog(E::kResource, [](ui::Dialog& d) {
    EXPECT_EQ(d.Edit(E::kTitle).Text(), Sjis("二通目"));
    d.Type(E::kTitle, Sjis("二通目改"));
    d.Click(ui::kIdOk);
  });
  ExpectEditor(caption, Sjis("三通目"), Sjis("本文三"));
  Play(true, [&](MessageListDialog& d) {
    // The list has the focus from the start, so Return works on it without a click.
    ASSERT_EQ(d.FocusedId(), L::kMessages);
    d.Select(L::kMessages, 1);
    EXPECT_TRUE(d.PressReturn());
    d.FocusOn(L::kAdd);
    EXPECT_TRUE(d.PressReturn());
    EXPECT_EQ(ListItems(d.List(L::kMessages)),
              (std::vector<std::string>{Sjis("一通目"), Sjis("二通目改"), Sjis("三通目")}));
  });
}

TEST_F(MessageListTest, ATitleOfTwentyOneBytesIsRefusedAndTheEditorStaysOpen) {
  ui.ExpectDialog(E::kResource, [this](ui::Dialog& d) {
    d.Type(E::kTitle, std::string(21, 'a'));
    d.Type(E::kBody, "body");
    // Announced inside the editor, just before the click that brings it up.
    ui.ExpectMessage(ui::MaxBytesMessage(20), ui::kProgramName, ui::Buttons::Ok, ui::Answer::Ok);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusedId(), E::kTitle);
    // The limit counts bytes, not characters: ten characters of two bytes each are just allowed.
    // The body typed before the refusal is still there and is saved along with the new title.
    d.Type(E::kTitle, Sjis("ちょうど二十バイト題"));  // 20 bytes
    d.Click(ui::kIdOk);
  });
  Play(false, [](MessageListDialog& d) { d.Click(L::kAdd); });
  EXPECT_EQ(world.Read(kSym), CrLf({Sjis("SUB:ちょうど二十バイト題"), "body", "/POST"}));
}

TEST_F(MessageListTest, AForumNameThatMakesNoPlainFileNameWritesNothing) {
  // The name is changed before Play builds the dialog. No editor is announced, so the message must
  // come before one opens, and the folder stays empty.
  entry.name = "F*X";
  ui.ExpectMessage(UnplainNameMessage("F*X"), UnplainNameCaption(), ui::Buttons::Ok, ui::Answer::Ok);
  Play(false, [](MessageListDialog& d) { d.Click(L::kAdd); });
  EXPECT_TRUE(std::filesystem::is_empty(world.Host("C:\\V\\FORUM")));
}

TEST_F(MessageListTest, EditAndDeleteTheSelectedMessage) {
  world.Write(kSym, CrLf({"SUB:a", "/POST", "SUB:b", "old", "/POST", "SUB:c", "/POST"}));
  ui.ExpectDialog(E::kResource, [](ui::Dialog& d) {
    EXPECT_EQ(d.Edit(E::kTitle).Text(), "b");
    // Each body line reaches the editor with its line end, the last one too. Only the title is
    // typed anew, so the body has to survive the save by itself.
    EXPECT_EQ(d.Edit(E::kBody).Text(), "old\r\n");
    d.Type(E::kTitle, "B");
    d.Click(ui::kIdOk);
  });
  Play(false, [](MessageListDialog& d) {
    d.Select(L::kMessages, 1);
    d.DoubleClick(L::kMessages);
    EXPECT_EQ(ListItems(d.List(L::kMessages)), (std::vector<std::string>{"a", "B", "c"}));
    EXPECT_EQ(d.List(L::kMessages).Current(), 1);
    d.Click(L::kDelete);
    EXPECT_EQ(ListItems(d.List(L::kMessages)), (std::vector<std::string>{"a", "c"}));
    // After a deletion the selection moves to the message before it. When the first one is
    // deleted, it stays at 0, on the message that moved up.
    EXPECT_EQ(d.List(L::kMessages).Current(), 0);
    d.Click(L::kDelete);
    EXPECT_EQ(d.List(L::kMessages).Current(), 0);
    d.Click(L::kDelete);
    EXPECT_EQ(d.List(L::kMessages).Count(), 0);
    d.Click(L::kDelete);  // an empty list: nothing happens
    d.Click(L::kEdit);
    d.DoubleClick(L::kMessages);
  });
  // The clicks on the empty list must not have brought the file back.
  EXPECT_FALSE(world.Exists(kSym));
}

TEST_F(MessageListTest, ABlockWithoutATitleOpensWithItsLinesAndSavingKeepsThem) {
  // The middle block has no "SUB:" line, so all three of its lines are body, the blank one
  // included. The list shows it with an empty title.
  world.Write(kSym, CrLf({"SUB:a", "/POST", "first", "", "second", "/POST", "SUB:c", "/POST"}));
  ui.ExpectDialog(E::kResource, [](ui::Dialog& d) {
    EXPECT_EQ(d.Edit(E::kTitle).Text(), "");
    EXPECT_EQ(d.Edit(E::kBody).Text(), "first\r\n\r\nsecond\r\n");
    d.Type(E::kTitle, "T");
    d.Click(ui::kIdOk);
  });
  Play(false, [](MessageListDialog& d) {
    EXPECT_EQ(ListItems(d.List(L::kMessages)), (std::vector<std::string>{"a", "", "c"}));
    d.Select(L::kMessages, 1);
    d.Click(L::kEdit);
  });
  // The new title goes in front of the block, and the blocks on both sides keep their bytes.
  EXPECT_EQ(world.Read(kSym), CrLf({"SUB:a", "/POST", "SUB:T", "first", "", "second", "/POST", "SUB:c", "/POST"}));
}

// A Ctrl-Z hides the blocks after it from every reader; a rewrite would drop them, so the
// user is asked first, with the line of the Ctrl-Z and the bytes that would go.
TEST_F(MessageListTest, ADeletionThatWouldDropTheBytesAfterACtrlZAsksFirst) {
  const std::string file = CrLf({"SUB:a", "/POST", "SUB:b", "x\x1ay", "/POST", "SUB:c", "/POST"});
  const std::string question = std::string(kSym) + Sjis(" の 4 行目にファイルの終わりの印 (Ctrl-Z) があります。\n") +
                               Sjis("書き込むと、その後ろの 24 バイトは失われます。\nこのまま書き込みますか？");
  for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    SCOPED_TRACE(answer == ui::Answer::Yes ? "yes" : "no");
    world.Write(kSym, file);
    ui.ExpectMessage(question, RewriteLossCaption(), ui::Buttons::YesNo, answer);
    Play(false, [&](MessageListDialog& d) {
      // Block b counts as a message although its "/POST" lies behind the Ctrl-Z; block c does not
      // show.
      ASSERT_EQ(ListItems(d.List(L::kMessages)), (std::vector<std::string>{"a", "b"}));
      d.Click(L::kDelete);
      EXPECT_EQ(ListItems(d.List(L::kMessages)).size(), answer == ui::Answer::Yes ? 1u : 2u);
    });
    ui.Verify();
    // After Yes, block b is kept exactly as far as it could be read: its last line gets neither a
    // line end nor a "/POST".
    EXPECT_EQ(world.Read(kSym), answer == ui::Answer::Yes ? "SUB:b\r\nx" : file);
  }
}

// The editor gets a long line in 127-byte pieces and would write them back as lines: the
// save says so first, and declined, the editor keeps what was typed.
TEST_F(MessageListTest, SavingABlockWithALongLineAsksFirst) {
  const std::string longLine(200, 'L');
  // The long line is the fifth of the file, and the question names it by that number and by its
  // length.
  const std::string file = CrLf({"SUB:a", "/POST", "SUB:b", "one", longLine, "/POST"});
  const std::string question =
      std::string(kSym) + Sjis(" のこのメッセージには、1 行として読めない長い行があります。\n") +
      Sjis("5 行目 (200 バイト)\n書き込むと、これらの行はいくつかの行に分かれます。\nこのまま書き込みますか？");
  world.Write(kSym, file);
  ui.ExpectDialog(E::kResource, [this, &question](ui::Dialog& d) {
    d.Type(E::kTitle, "B");
    // The same click is played twice. After No the editor is still open with the typed title, so
    // the second try needs no new typing.
    ui.ExpectMessage(question, RewriteLossCaption(), ui::Buttons::YesNo, ui::Answer::No);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.Edit(E::kTitle).Text(), "B");
    ui.ExpectMessage(question, RewriteLossCaption(), ui::Buttons::YesNo, ui::Answer::Yes);
    d.Click(ui::kIdOk);
  });
  Play(false, [this](MessageListDialog& d) {
    d.Select(L::kMessages, 1);
    d.Click(L::kEdit);
    ui.ExpectDialog(E::kResource, [](ui::Dialog& e) {  // block 0 holds no long line: no question
      e.Type(E::kTitle, "A");
      e.Click(ui::kIdOk);
    });
    d.Select(L::kMessages, 0);
    d.Click(L::kEdit);
  });
  ui.Verify();
  // The editor wraps the line at its width (72).
  EXPECT_EQ(world.Read(kSym), CrLf({"SUB:A", "/POST", "SUB:B", "one", std::string(72, 'L'), std::string(72, 'L'),
                                    std::string(56, 'L'), "/POST"}));
}

TEST_F(MessageListTest, AnUnreadableBulletinBoardKeepsTheTypedMessageAndTheFile) {
  const std::string bulletin = CrLf({"SUB:kept", "/POST"});
  // The folders are opened to other users, the last one for writing as well, so that the file's
  // own mode of 0 is what stands in the way of the save.
  world.Write(kBul, bulletin);
  ::chmod(world.Root().c_str(), 0755);
  ::chmod(world.Host("C:\\V").c_str(), 0755);
  ::chmod(world.Host("C:\\V\\FORUM").c_str(), 0777);
  ::chmod(world.Host(kBul).c_str(), 0);
  // As the user nobody, since the tests may run as root, who reads every file.
  EXPECT_EQ(testing::RunInChild(
                [this] {
                  // The child has services of its own and verifies them before it ends, since what
                  // it plays there is not seen by the fixture's ui.
                  ScriptedServices user;
                  user.ExpectDialog(E::kResource, [&user](ui::Dialog& d) {
                    d.Type(E::kTitle, "new");
                    d.Type(E::kBody, Sjis("消えては困る本文"));
                    user.ExpectMessage(
                        MessageEditorDialog::WriteFailedMessage(kBul) + Sjis("\n読み出し専用のファイルです。"),
                        MessageEditorDialog::WriteFailedCaption(), ui::Buttons::Ok, ui::Answer::Ok);
                    d.Click(ui::kIdOk);
                    // The refused save leaves the editor open with title and body as typed, so the
                    // text can still be rescued.
                    EXPECT_FALSE(d.Ended());
                    EXPECT_EQ(d.Edit(E::kTitle).Text(), "new");
                    EXPECT_EQ(d.Edit(E::kBody).Text(), Sjis("消えては困る本文"));
                    // Escape over unsaved text asks first, even right after a failed save.
                    user.ExpectMessage(ui::EditorCloseRule::QuestionText(), ui::EditorCloseRule::QuestionCaption(),
                                       ui::Buttons::YesNoCancel, ui::Answer::Yes);
                    d.PressEscape();
                  });
                  MessageListDialog dialog(user, script, entry, true);
                  user.Play<MessageListDialog>(dialog, [](MessageListDialog& d) {
                    // A file that cannot be read is listed as empty. The attempt to add must then
                    // not take it for a new file and replace it.
                    EXPECT_EQ(d.List(L::kMessages).Count(), 0);
                    d.Click(L::kAdd);
                    EXPECT_EQ(d.List(L::kMessages).Count(), 0);
                    d.PressEscape();
                  });
                  user.Verify();
                  // Failed checks in the child reach the parent through this exit code.
                  return ::testing::Test::HasFailure() ? 1 : 0;
                },
                /*asNobody=*/true),
            0);
  ::chmod(world.Host(kBul).c_str(), 0644);
  EXPECT_EQ(world.Read(kBul), bulletin);
  EXPECT_FALSE(world.Exists(kSym));
}

// Another copy of the program changed the file after the window listed it: a deletion or an
// edit of item n may not be of the block the user chose, so nothing is written, the user is
// told and the list shows the file as it is; a new message goes to the end of what is there.
TEST_F(MessageListTest, AFileChangedSinceItWasListedIsNotWrittenOverBlindly) {
  const std::string caption = Sjis("星の会議室 [FSTAR] の掲示板");
  world.Write(kBul, CrLf({"SUB:one", "/POST", "SUB:two", "/POST"}));
  const std::string other = CrLf({"SUB:zero", "/POST", "SUB:one", "/POST", "SUB:two", "/POST"});
  Play(true, [&](MessageListDialog& d) {
    d.Select(L::kMessages, 0);
    // Item 0 was "one" when it was selected and is "zero" now. A deletion by index would remove a
    // message the user did not choose.
    world.Write(kBul, other);  // a block put in front of the one selected
    ui.ExpectMessage(NotWrittenText(kBul, RewriteResult::Changed), caption, ui::Buttons::Ok, ui::Answer::Ok);
    d.Click(L::kDelete);
    EXPECT_EQ(ListItems(d.List(L::kMessages)), (std::vector<std::string>{"zero", "one", "two"}));
    EXPECT_EQ(world.Read(kBul), other);

    // The list was read again after the first refusal, so the file has to change once more for the
    // edit to be refused as well.
    world.Write(kBul, CrLf({"SUB:one", "/POST"}));
    ui.ExpectMessage(NotWrittenText(kBul, RewriteResult::Changed), caption, ui::Buttons::Ok, ui::Answer::Ok);
    d.Click(L::kEdit);  // no editor opens on a block that may have moved
    EXPECT_EQ(ListItems(d.List(L::kMessages)), (std::vector<std::string>{"one"}));

    // Adding does not depend on an index, so the change is no obstacle and no message is
    // announced. The block "late" of the other copy is kept and shown.
    world.Write(kBul, CrLf({"SUB:one", "/POST", "SUB:late", "/POST"}));
    ExpectEditor(caption, "new", "body");
    d.Click(L::kAdd);
    EXPECT_EQ(ListItems(d.List(L::kMessages)), (std::vector<std::string>{"one", "late", "new"}));
  });
  EXPECT_EQ(world.Read(kBul), CrLf({"SUB:one", "/POST", "SUB:late", "/POST", "SUB:new", "body", "/POST"}));
}

}  // namespace
}  // namespace tesselin
