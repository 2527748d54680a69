// The PATIO and HP windows played by a user, with the patrol days dialog and the post
// editors they open: options as copies, posts written at once to the new-post file.
#include <gtest/gtest.h>

#include "areas/hp_dialog.h"
#include "areas/patio_dialog.h"
#include "dialogs/patrol_mode_dialog.h"
#include "messages/message_edit_dialog.h"
#include "messages/post_edit_dialog.h"
#include "script/entry_file_name.h"
#include "support/forum_world.h"
#include "support/list_items.h"
#include "support/scripted_ui.h"
#include "ui/editor_close_rule.h"

namespace tesselin {
namespace {

using testing::CrLf;
using testing::ListItems;
using testing::ScriptedServices;
using testing::Sjis;

// The file takes its name from the part of the entry's name after the colon: HSORA:KUMO7 writes to
// KUMO7.NEW. These constants must match the names set in the fixture's constructor.
constexpr const char* kHpFile = "C:\\V\\PATIO\\KUMO7.NEW";
constexpr const char* kPatioFile = "C:\\V\\PATIO\\NIJI3.NEW";

// ForumWorld brings the test folder and the script; the fixture adds one HP entry and one PATIO
// entry. Every test starts with fresh ones, so changes to an entry do not leak into the next test.
class AreaDialogTest : public ::testing::Test, protected testing::ForumWorld {
 protected:
  ScriptedServices ui;
  ForumEntry hp, patio;

  AreaDialogTest() {
    hp.isHp = 1;
    hp.name = "HSORA:KUMO7";
    hp.label = Sjis("そらの庭");
    hp.DeriveNewPostFile();
    patio.isPatio = 1;
    patio.name = "PNIJI:NIJI3";
    patio.label = Sjis("虹の広場");
    patio.DeriveNewPostFile();
  }
  template <class D>
  ui::Result Play(ForumEntry& entry, std::function<void(D&)> play) {
    // A window the play leaves open is ended with Escape. A test that expects options in the entry
    // must therefore click OK itself.
    D dialog(ui, entry, script);
    return ui.Play<D>(dialog, [&](D& d) {
      play(d);
      if (!d.Ended()) d.PressEscape();
    });
  }
};

// The two windows tie the same labels to opposite fields. In the HP window "read new" is libOn and
// the title list is mesOn; in the PATIO window the title list is libOn and "read new" is mesOn.
// Swapping the two ticks in the HP window thus turns libOn 1, mesOn 0 into libOn 0, mesOn 1.
TEST_F(AreaDialogTest, TheSameLabelsShowOtherFieldsInTheTwoWindows) {
  hp.libOn = 1;  // REANEW
  Play<HpDialog>(hp, [](HpDialog& d) {
    EXPECT_TRUE(d.Check(HpDialog::kReadNew).Checked());
    EXPECT_EQ(d.Check(HpDialog::kReadNew).Text(), Sjis("未読を読む(&M)"));
    EXPECT_FALSE(d.Check(HpDialog::kTitleList).Checked());
    d.Click(HpDialog::kTitleList);
    d.Click(HpDialog::kReadNew);
    d.Type(HpDialog::kOpening, "1 2");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(hp.mesOn, 1);
  EXPECT_EQ(hp.libOn, 0);
  EXPECT_EQ(hp.rtnItems, "1 2");

  patio.libOn = 1;  // RTN:1
  patio.rcItems = "5";
  Play<PatioDialog>(patio, [](PatioDialog& d) {
    EXPECT_TRUE(d.Check(PatioDialog::kTitleList).Checked());
    EXPECT_EQ(d.Check(PatioDialog::kTitleList).Text(), Sjis("未読のﾀｲﾄﾙ一覧(&T)"));
    EXPECT_FALSE(d.Check(PatioDialog::kReadNew).Checked());
    EXPECT_EQ(d.Edit(PatioDialog::kReadCount).Text(), "5");
    d.Click(PatioDialog::kReadNew);
    d.Click(PatioDialog::kShowUserId);
    d.Type(PatioDialog::kDeletePosts, "3");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(patio.mesOn, 1);
  // The title list was ticked from the start and not clicked, so libOn keeps its 1 beside the
  // newly set mesOn.
  EXPECT_EQ(patio.libOn, 1);
  EXPECT_EQ(patio.annOn, 1);
  EXPECT_EQ(patio.rdItems, "3");
}

// An entry's name holds the area, a colon and the password, and a caption must stop at the colon:
// PNIJI:NIJI3 shows as PNIJI.
TEST_F(AreaDialogTest, TheCaptionsNameTheAreaNotThePassword) {
  world.Write(kPatioFile, CrLf({Sjis("SUB:虹"), "/POST"}));
  // This editor is meant for the double-click. The earlier kEditPost and kDeletePost clicks come
  // with nothing selected and must neither open a window nor touch the file.
  ui.ExpectDialog<PostEditDialog>([](PostEditDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("[ 虹の広場 ] --- PNIJI"));
    EXPECT_EQ(d.Static(PostEditDialog::kRoom).Text(), "");
    EXPECT_EQ(d.Edit(PostEditDialog::kTitle).Text(), Sjis("虹"));
    d.PressEscape();
  });
  Play<PatioDialog>(patio, [](PatioDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("[ 虹の広場 ] --- PNIJI"));
    EXPECT_EQ(ListItems(d.List(AreaDialog::kPosts)), (std::vector<std::string>{Sjis("虹")}));
    EXPECT_EQ(d.List(AreaDialog::kPosts).Current(), -1);
    d.Click(PatioDialog::kEditPost);  // nothing selected
    d.Click(PatioDialog::kDeletePost);
    d.Select(AreaDialog::kPosts, 0);
    d.DoubleClick(AreaDialog::kPosts);
  });
  ui.ExpectDialog<MessageEditDialog>([](MessageEditDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("[ そらの庭 ] --- HSORA"));
    d.PressEscape();
  });
  Play<HpDialog>(hp, [](HpDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("[ そらの庭 ] --- HSORA"));
    d.Click(HpDialog::kNewPost);
  });
  // The new-post editor was left with Escape, so no file may have been created for it.
  EXPECT_FALSE(world.Exists(kHpFile));
}

// Two lifetimes meet in this window. The options are copies that reach the entry with OK, while a
// post is in the file as soon as its editor is confirmed, so Cancel drops the opening "9" and the
// ticked box but not the post.
TEST_F(AreaDialogTest, PostsStayWrittenWhenTheWindowIsCancelled) {
  hp.rtnItems = "1";
  hp.annItems.clear();  // a new entry: nothing derived yet
  ui.ExpectDialog<MessageEditDialog>([](MessageEditDialog& d) {
    d.Type(MessageEditDialog::kTitle, Sjis("庭の花"));
    d.Type(MessageEditDialog::kBody, Sjis("梅が咲きました。"));
    d.Click(ui::kIdOk);
  });
  ui::Result result = Play<HpDialog>(hp, [](HpDialog& d) {
    d.Type(HpDialog::kOpening, "9");
    d.Click(HpDialog::kLastVisit);
    d.Click(HpDialog::kNewPost);
    EXPECT_EQ(ListItems(d.List(AreaDialog::kPosts)), (std::vector<std::string>{Sjis("庭の花")}));
    EXPECT_EQ(d.List(AreaDialog::kPosts).Current(), 0);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(result, ui::Result::Cancel);
  EXPECT_EQ(world.Read(kHpFile), CrLf({Sjis("SUB:庭の花"), Sjis("梅が咲きました。"), "/POST"}));
  EXPECT_EQ(hp.rtnItems, "1");
  EXPECT_EQ(hp.annOn, 0);
  // This field changes in spite of the Cancel, because the file now exists and must be named when
  // the script is sent.
  EXPECT_EQ(hp.annItems, "KUMO7.NEW");  // the send line names the file written
  EXPECT_TRUE(script.IsModified()) << "a written file makes the script changed: its send line comes from the save";
}

TEST_F(AreaDialogTest, MondayAndFridayFromThePatrolDaysDialog) {
  // The two expectations serve the two kPatrolState clicks in order: the first dialog is
  // confirmed, the second is left with Escape.
  ui.ExpectDialog<PatrolModeDialog>([](PatrolModeDialog& d) {
    EXPECT_EQ(d.mode, kPatrolPaused);
    EXPECT_EQ(d.daysText, "");
    // The day ids run on from Monday, so Friday is 1056 + 4 = 1060.
    d.Click(1056);  // 月
    d.Click(1060);  // 金
    d.Click(1083);  // する
    d.Click(ui::kIdOk);
  });
  ui.ExpectDialog<PatrolModeDialog>([](PatrolModeDialog& d) {
    EXPECT_EQ(d.daysText, Sjis("月金:3")) << "the days as the window keeps them";
    EXPECT_TRUE(d.Check(1056).Checked());
    d.PressEscape();
  });
  Play<PatioDialog>(patio, [](PatioDialog& d) {
    EXPECT_EQ(d.Static(AreaDialog::kStateLabel).Text(), Sjis("休止中"));
    d.Click(PatioDialog::kReadNew);
    d.Click(AreaDialog::kPatrolState);
    // The label shows the days without the ":3" that the stored text carries behind them.
    EXPECT_EQ(d.Static(AreaDialog::kStateLabel).Text(), Sjis("月金 曜日に巡回"));
    EXPECT_TRUE(d.Check(PatioDialog::kReadNew).Checked()) << "the controls keep what the user did";
    d.Click(AreaDialog::kPatrolState);  // cancelled: nothing changes
    EXPECT_EQ(d.Static(AreaDialog::kStateLabel).Text(), Sjis("月金 曜日に巡回"));
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(patio.patrolMode, kPatrolWeekDays);
  EXPECT_EQ(patio.weekDays, Sjis("月金:3"));
  EXPECT_EQ(patio.mesOn, 1);
}

TEST_F(AreaDialogTest, PatioPostsAreEditedAndDeletedInTheNewPostFile) {
  world.Write(kPatioFile, CrLf({"SUB:a", "/POST", "SUB:b", "RE:4", "old", "/POST"}));
  ui.ExpectDialog<PostEditDialog>([](PostEditDialog& d) {
    EXPECT_EQ(d.Edit(PostEditDialog::kReference).Text(), "4");
    d.Type(PostEditDialog::kTitle, "B");
    d.Click(ui::kIdOk);
  });
  // A confirmed edit keeps the post in its place and selected, so kDeletePost can follow without a
  // new selection. Deleting "B" at index 1 moves the selection to "a" at index 0, and deleting
  // that one empties the list and removes the file.
  Play<PatioDialog>(patio, [](PatioDialog& d) {
    d.Select(AreaDialog::kPosts, 1);
    d.Click(PatioDialog::kEditPost);
    EXPECT_EQ(ListItems(d.List(AreaDialog::kPosts)), (std::vector<std::string>{"a", "B"}));
    d.Click(PatioDialog::kDeletePost);
    EXPECT_EQ(ListItems(d.List(AreaDialog::kPosts)), (std::vector<std::string>{"a"}));
    EXPECT_EQ(d.List(AreaDialog::kPosts).Current(), 0);
    d.Click(PatioDialog::kDeletePost);
    EXPECT_EQ(d.List(AreaDialog::kPosts).Count(), 0);
  });
  EXPECT_FALSE(world.Exists(kPatioFile));
}

TEST_F(AreaDialogTest, APatioCommentReadsAsInAMeetingRoom) {
  world.Write(kPatioFile, CrLf({"SUB:", "RE:88", "body", "/POST"}));
  ui.ExpectDialog<PostEditDialog>([](PostEditDialog& d) {
    d.Type(PostEditDialog::kReference, "90");
    d.Type(PostEditDialog::kBody, "more");
    d.Click(ui::kIdOk);
  });
  Play<PatioDialog>(patio, [](PatioDialog& d) {
    // With an empty title, the list shows the number from the RE: line as a comment on that post,
    // so the item is not blank.
    EXPECT_EQ(ListItems(d.List(AreaDialog::kPosts)), std::vector<std::string>{Sjis("発言番号 88 ヘのコメント")});
    d.Click(PatioDialog::kNewPost);
    EXPECT_EQ(ListItems(d.List(AreaDialog::kPosts)),
              (std::vector<std::string>{Sjis("発言番号 88 ヘのコメント"), Sjis("発言番号 90 ヘのコメント")}));
    // The new post is added behind the existing one and becomes the selected item; the file below
    // holds the two in the same order.
    EXPECT_EQ(d.List(AreaDialog::kPosts).Current(), 1);
  });
  EXPECT_EQ(world.Read(kPatioFile), CrLf({"SUB:", "RE:88", "body", "/POST", "SUB:", "RE:90", "more", "/POST"}));
  // An HP message has no reference: its list shows titles only.
  world.Write(kHpFile, CrLf({"SUB:", "RE:88", "/POST"}));
  Play<HpDialog>(hp,
                 [](HpDialog& d) { EXPECT_EQ(ListItems(d.List(AreaDialog::kPosts)), std::vector<std::string>{""}); });
}

TEST_F(AreaDialogTest, APasswordThatMakesNoPlainFileNameIsRefusedWithoutShowingIt) {
  // One name for each way to fail: a wildcard character, a path that leads out of the folder, and
  // no password at all. No editor is announced in this loop, so the refusal has to come before one
  // opens.
  for (const char* name : {"HSORA:A?B", "HSORA:..\\A", "HSORA"}) {
    SCOPED_TRACE(name);
    hp.name = name;
    Play<HpDialog>(hp, [this](HpDialog& d) {
      ui.ExpectMessage(UnplainPasswordMessage(), UnplainNameCaption(), ui::Buttons::Ok, ui::Answer::Ok);
      d.Click(HpDialog::kNewPost);
    });
  }
  // A file made by hand under a name with a blank is listed, but neither edited nor deleted.
  const std::string posts = CrLf({"SUB:x", "/POST"});
  world.Write("C:\\V\\PATIO\\A B.NEW", posts);
  // The file was placed under the name that this entry leads to, so the post is listed even though
  // writing is refused.
  hp.name = "HSORA:A B";
  Play<HpDialog>(hp, [this](HpDialog& d) {
    d.Select(AreaDialog::kPosts, 0);
    // Edit and delete are both refused with the same message, and the unchanged count and file
    // show that nothing was done before the refusal.
    for (int command : {HpDialog::kEditPost, HpDialog::kDeletePost}) {
      ui.ExpectMessage(UnplainPasswordMessage(), UnplainNameCaption(), ui::Buttons::Ok, ui::Answer::Ok);
      d.Click(command);
    }
    EXPECT_EQ(d.List(AreaDialog::kPosts).Count(), 1);
  });
  EXPECT_EQ(world.Read("C:\\V\\PATIO\\A B.NEW"), posts);
  // The message must not quote the password it refuses.
  EXPECT_EQ(UnplainPasswordMessage().find("A B"), std::string::npos);
}

TEST_F(AreaDialogTest, AFailedWriteNamesTheAreaAndKeepsTheTypedPost) {
  // std::filesystem::remove takes away a directory only while it is empty, so this has to come
  // before anything is written there. With the folder gone, saving the post must fail.
  std::filesystem::remove(world.Host("C:\\V\\PATIO"));  // the folder is gone
  ui.ExpectDialog<MessageEditDialog>([this](MessageEditDialog& d) {
    d.Type(MessageEditDialog::kTitle, "t");
    d.Type(MessageEditDialog::kBody, "body");
    // The file's path would contain the password KUMO7, so the message names the area by its
    // caption instead.
    const std::string told = MessageEditorDialog::WriteFailedMessage(Sjis("[ そらの庭 ] --- HSORA"));
    EXPECT_EQ(told.find("KUMO7"), std::string::npos);
    ui.ExpectMessage(told, MessageEditorDialog::WriteFailedCaption(), ui::Buttons::Ok, ui::Answer::Ok);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.Edit(MessageEditDialog::kBody).Text(), "body");
    // The typed text is still unsaved after the failure, so leaving the editor raises the
    // question. Yes gives the text up and lets the window close.
    ui.ExpectMessage(ui::EditorCloseRule::QuestionText(), ui::EditorCloseRule::QuestionCaption(),
                     ui::Buttons::YesNoCancel, ui::Answer::Yes);
    d.Click(ui::kIdCancel);
  });
  // Cleared before the window runs, so that a name found here at the end could only have been put
  // in during the failed attempt.
  hp.annItems.clear();
  Play<HpDialog>(hp, [](HpDialog& d) {
    d.Click(HpDialog::kNewPost);
    EXPECT_EQ(d.List(AreaDialog::kPosts).Count(), 0);
  });
  EXPECT_EQ(hp.annItems, "") << "nothing was written for the send line to name";
}

}  // namespace
}  // namespace tesselin
