/*
 * Plays the BBS window and its post editor against board files in a test folder, and compares the
 * list with the files after each step. Every board number has its own file, and one list shows the
 * posts of all boards, with each item carrying its post's position within its board, counted from
 * 1. That position is how an edit or a deletion finds its post, so it has to follow every change.
 * Posts are written at once, while the option texts and the schedule wait for the window's OK.
 * Injected rename and write failures, and a file changed behind the window, check that no post is
 * lost and that the list still matches the files.
 */
#include "areas/bbs_dialog.h"

#include <gtest/gtest.h>

#include "areas/bbs_post_dialog.h"
#include "dialogs/patrol_mode_dialog.h"
#include "messages/message_editor_dialog.h"
#include "messages/told_failure.h"
#include "platform/faults.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "support/forum_world.h"
#include "support/scripted_ui.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::faults::Op;
using testing::CrLf;
using testing::ScriptedServices;
using testing::Sjis;
using B = BbsDialog;
using P = BbsPostDialog;

// The number is not padded: board 3 is BBS.3 and board 12 is BBS.12.
std::string Board(int n) { return "C:\\V\\PATIO\\BBS." + std::to_string(n); }

// Builds one post as a board file stores it: the SUB: and KEY: lines, the body lines, then /POST.
// Blocks can be joined, so Post("a") + Post("b") is the full content of a board with two posts.
std::string Post(const std::string& title, const std::string& key = "K",
                 std::initializer_list<std::string_view> body = {"text"}) {
  std::string block = CrLf({"SUB:" + title, "KEY:" + key});
  for (std::string_view line : body) block += std::string(line) + "\r\n";
  return block + "/POST\r\n";
}

class BbsDialogTest : public ::testing::Test, protected testing::ForumWorld {
 protected:
  ScriptedServices ui;

  BbsDialogTest() : ForumWorld("BBS", Sjis("ＢＢＳ")) { entry.isBbs = 1; }

  // Each call opens a new window, which reads the board files again. A play that does not end the
  // window has it cancelled, so the entry's options change only in a test that clicks OK.
  ui::Result Run(std::function<void(B&)> play) {
    B dialog(ui, entry, script);
    return ui.Play<B>(dialog, [&](B& d) {
      play(d);
      if (!d.Ended()) d.Click(ui::kIdCancel);
    });
  }

  // The items with their positions: "%2d :" + title + "@" + position.
  static std::vector<std::string> Items(const ui::ListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Text(i) + "@" + std::to_string(list.Data(i)));
    return items;
  }

  void ExpectEditor(std::function<void(P&)> play) { ui.ExpectDialog<P>(std::move(play)); }

  // Positions start again at 1 on each board, so "b" and "d" are both at position 2 and a position
  // means nothing without its board number. One number has one digit and the other two, which
  // shows the padding in the list.
  void TwoBoards() {
    world.Write(Board(3), Post("a") + Post("b"));
    world.Write(Board(12), Post("c") + Post("d"));
  }
};

TEST_F(BbsDialogTest, OpensWithTheEntrysValuesAndThePostsOfEveryBoardInBoardOrder) {
  TwoBoards();
  world.Write(Board(99), Post("z"));
  entry.annItems = "1";
  entry.rdItems = "4 5";
  entry.patrolMode = kPatrolDaily;
  Run([&](B& d) {
    EXPECT_EQ(d.Caption(), Sjis("[ ＢＢＳ ] --- BBS"));
    EXPECT_EQ(d.Edit(B::kScanNew).Text(), "1");
    EXPECT_EQ(d.Edit(B::kDeleteDocuments).Text(), "4 5");
    // The boards come in order of their numbers. Sorted as text, BBS.12 would come before BBS.3.
    EXPECT_EQ(Items(d.Posts()), (std::vector<std::string>{" 3 :a@1", " 3 :b@2", "12 :c@1", "12 :d@2", "99 :z@1"}));
    EXPECT_EQ(d.Posts().Current(), -1);
    d.Click(B::kEditPost);  // nothing selected: nothing happens
    d.Click(B::kDeletePost);
  });
}

TEST_F(BbsDialogTest, ANewPostIsAppendedToItsBoardAndListedAtTheEnd) {
  TwoBoards();
  Run([&](B& d) {
    ExpectEditor([&](P& e) {
      EXPECT_EQ(e.Edit(P::kNumber).Text(), "1");
      e.Type(P::kNumber, "3");
      e.Type(P::kTitle, "new");
      e.Type(P::kBody, "hello\r\n");
      e.Click(ui::kIdOk);
    });
    d.Click(B::kNewPost);
    // The post joins board 3 as its third, but its item goes to the end of the list, behind board
    // 12. The items are thus no longer in board order, and each one's own number and position must
    // be used.
    EXPECT_EQ(Items(d.Posts()), (std::vector<std::string>{" 3 :a@1", " 3 :b@2", "12 :c@1", "12 :d@2", " 3 :new@3"}));
    EXPECT_EQ(d.Posts().Current(), 4);
  });
  // The key box was left empty, so the file gets the untitled text as its key. The line break
  // typed after "hello" adds no second body line.
  EXPECT_EQ(world.Read(Board(3)), Post("a") + Post("b") + Post("new", Sjis("無題"), {"hello"}));
  EXPECT_TRUE(script.IsModified()) << "a written file makes the script changed: its send line comes from the save";
}

TEST_F(BbsDialogTest, EmptyTitleAndKeyAreStoredAsUntitledAndBoard99IsListedAgain) {
  Run([&](B& d) {
    ExpectEditor([&](P& e) {
      e.Type(P::kNumber, "99");
      e.Type(P::kBody, "x\r\n");
      e.Click(ui::kIdOk);
    });
    d.Click(B::kNewPost);
    EXPECT_EQ(Items(d.Posts()), std::vector<std::string>{"99 :" + Sjis("無題") + "@1"});
  });
  EXPECT_EQ(world.Read(Board(99)), CrLf({Sjis("SUB:無題"), Sjis("KEY:無題"), "x", "/POST"}));
  // The second window has only the file to go by and must show the same item as the window that
  // wrote it.
  Run([&](B& d) { EXPECT_EQ(Items(d.Posts()), std::vector<std::string>{"99 :" + Sjis("無題") + "@1"}); });
}

// Taking "a" out makes "b" the first post of board 3, so its stored position must fall from 2 to
// 1. With the old position, the next edit would look for a second post in a file that holds one.
TEST_F(BbsDialogTest, DeletingKeepsThePositionsSoTheFormerSecondPostIsEdited) {
  TwoBoards();
  Run([&](B& d) {
    d.Select(B::kList, 0);
    d.Click(B::kDeletePost);
    EXPECT_EQ(Items(d.Posts()), (std::vector<std::string>{" 3 :b@1", "12 :c@1", "12 :d@2"}));
    EXPECT_EQ(d.Posts().Current(), 0);
    EXPECT_EQ(world.Read(Board(3)), Post("b"));
    ExpectEditor([&](P& e) {
      EXPECT_EQ(e.Edit(P::kTitle).Text(), "b");
      EXPECT_EQ(e.Edit(P::kNumber).Text(), "3");
      e.Type(P::kTitle, "B");
      e.Click(ui::kIdOk);
    });
    d.DoubleClick(B::kList);
    EXPECT_EQ(Items(d.Posts())[0], " 3 :B@1");
    EXPECT_EQ(d.Posts().Current(), 0);
  });
  EXPECT_EQ(world.Read(Board(3)), Post("B"));
}

TEST_F(BbsDialogTest, DeletingTheLastPostOfABoardDeletesItsFile) {
  TwoBoards();
  Run([&](B& d) {
    // Index 3 is "d", the last item. Its deletion moves the selection up to "c" at index 2, so the
    // second click empties board 12 without a new selection. The file must then be gone, and no
    // TESSELIN.WRK may remain beside it.
    d.Select(B::kList, 3);
    d.Click(B::kDeletePost);
    EXPECT_EQ(d.Posts().Current(), 2);
    d.Click(B::kDeletePost);
    EXPECT_EQ(Items(d.Posts()), (std::vector<std::string>{" 3 :a@1", " 3 :b@2"}));
    EXPECT_EQ(d.Posts().Current(), 1);
  });
  EXPECT_FALSE(world.Exists(Board(12)));
  EXPECT_FALSE(world.Exists("C:\\V\\PATIO\\TESSELIN.WRK"));
  EXPECT_TRUE(script.IsModified()) << "a written file makes the script changed: its send line comes from the save";
}

TEST_F(BbsDialogTest, ConfirmingWithoutAChangeWritesNothing) {
  TwoBoards();
  Run([&](B& d) {
    d.Select(B::kList, 1);
    // OK on an unchanged post must not write the file, since a write would mark the script as
    // modified.
    ExpectEditor([&](P& e) { e.Click(ui::kIdOk); });
    d.Click(B::kEditPost);
  });
  EXPECT_EQ(world.Read(Board(3)), Post("a") + Post("b"));
  EXPECT_FALSE(script.IsModified()) << "nothing written";
}

TEST_F(BbsDialogTest, TheEditorChecksNumberTitleAndKey) {
  Run([&](B& d) {
    ExpectEditor([&](P& e) {
      const struct {
        int id;
        std::string text;
        std::string message;
      } refused[] = {
          {P::kNumber, "0", ui::RangeMessage(1, 99)},
          {P::kNumber, "100", ui::RangeMessage(1, 99)},
          {P::kNumber, "x", ui::IntegerMessage()},
          {P::kTitle, std::string(41, 't'), ui::MaxBytesMessage(40)},
          {P::kKey, std::string(21, 'k'), ui::MaxBytesMessage(20)},
      };
      // All three fields are set to good values before the bad one is typed, so the message and
      // the focus can only come from the field under test. The refused values lie just outside the
      // limits: 0 and 100 for 1 to 99, 41 bytes for 40, and 21 for 20.
      for (const auto& r : refused) {
        e.Type(P::kNumber, "1");
        e.Type(P::kTitle, "t");
        e.Type(P::kKey, "k");
        e.Type(r.id, r.text);
        ui.ExpectMessage(r.message, "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
        e.Click(ui::kIdOk);
        EXPECT_FALSE(e.Ended()) << r.text;
        EXPECT_EQ(e.FocusedId(), r.id);
      }
      // The longest title and key allowed must pass. The body stays empty, so /POST follows the
      // KEY: line directly in the file.
      e.Type(P::kNumber, "1");
      e.Type(P::kTitle, std::string(40, 't'));
      e.Type(P::kKey, std::string(20, 'k'));
      e.Click(ui::kIdOk);
      EXPECT_TRUE(e.Ended());
    });
    d.Click(B::kNewPost);
  });
  EXPECT_EQ(world.Read(Board(1)), CrLf({"SUB:" + std::string(40, 't'), "KEY:" + std::string(20, 'k'), "/POST"}));
}

TEST_F(BbsDialogTest, CancellingAChangedPostAsksFirst) {
  Run([&](B& d) {
    ExpectEditor([&](P& e) {
      e.Type(P::kTitle, "t");
      // The question asks whether it is all right not to save: Cancel returns to the editor, and
      // Yes drops the text. The Cancel button and Escape must both lead to it.
      ui.ExpectMessage(Sjis("メールは変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                       ui::Buttons::YesNoCancel, ui::Answer::Cancel);
      e.Click(ui::kIdCancel);
      EXPECT_FALSE(e.Ended());
      ui.ExpectMessage(Sjis("メールは変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                       ui::Buttons::YesNoCancel, ui::Answer::Yes);
      e.PressEscape();
      EXPECT_TRUE(e.Ended());
    });
    d.Click(B::kNewPost);
    EXPECT_EQ(d.Posts().Count(), 0);
  });
  EXPECT_FALSE(world.Exists(Board(1)));
}

TEST_F(BbsDialogTest, AnotherBoardNumberMovesThePost) {
  TwoBoards();
  Run([&](B& d) {
    d.Select(B::kList, 0);
    ExpectEditor([&](P& e) {
      e.Type(P::kNumber, "12");
      e.Click(ui::kIdOk);
    });
    d.Click(B::kEditPost);
    // The moved post stays in the first row but becomes the third on board 12, while "b" moves up
    // to position 1 on board 3. The next edit starts from that row and must reach the new place,
    // not the old one.
    EXPECT_EQ(Items(d.Posts()), (std::vector<std::string>{"12 :a@3", " 3 :b@1", "12 :c@1", "12 :d@2"}));
    EXPECT_EQ(d.Posts().Current(), 0);
    // The moved post is edited where it now is.
    ExpectEditor([&](P& e) {
      EXPECT_EQ(e.Edit(P::kTitle).Text(), "a");
      e.Type(P::kTitle, "A");
      e.Click(ui::kIdOk);
    });
    d.Click(B::kEditPost);
  });
  EXPECT_EQ(world.Read(Board(3)), Post("b"));
  EXPECT_EQ(world.Read(Board(12)), Post("c") + Post("d") + Post("A"));
}

// A move appends to the new board first and deletes from the old one afterwards. A failure between
// the two steps leaves the post on both boards instead of on neither.
TEST_F(BbsDialogTest, AMoveWhoseDeleteFailsIsToldAndListsThePostTwiceAsTheFilesHoldIt) {
  TwoBoards();
  Run([&](B& d) {
    d.Select(B::kList, 0);
    ExpectEditor([&](P& e) {
      e.Type(P::kNumber, "12");
      // The append to board 12 renames its work file over it; the delete from board 3 then fails.
      platform::faults::FailNth(Op::Rename, 2);
      e.Click(ui::kIdOk);
    });
    // Announced after the editor but before the click that opens it: the message carries the
    // window's caption and names both files, so the user can tell where the two copies are.
    ui.ExpectMessage(Board(3) + Sjis(" から発言を消せません\n発言は ") + Board(12) +
                         Sjis(" に写しましたが、元のボードにも残っています"),
                     d.Caption(), ui::Buttons::Ok, ui::Answer::Ok);
    d.Click(B::kEditPost);
    platform::faults::Clear();
    // The list follows the files: "a" is still first on board 3, and its copy is listed at the end
    // as the third post of board 12 and is selected.
    EXPECT_EQ(Items(d.Posts()), (std::vector<std::string>{" 3 :a@1", " 3 :b@2", "12 :c@1", "12 :d@2", "12 :a@3"}));
    EXPECT_EQ(d.Posts().Current(), 4);
  });
  EXPECT_EQ(world.Read(Board(3)), Post("a") + Post("b"));
  EXPECT_EQ(world.Read(Board(12)), Post("c") + Post("d") + Post("a"));
}

TEST_F(BbsDialogTest, AFailedDeleteIsToldAndLeavesTheList) {
  TwoBoards();
  Run([&](B& d) {
    d.Select(B::kList, 2);
    // The new content replaces the board file by a rename, so when that rename fails the old file
    // is still whole and the list keeps its four items.
    platform::faults::FailNth(Op::Rename, 1);
    ui.ExpectMessage(ui::InternalErrorMessage(), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
    d.Click(B::kDeletePost);
    platform::faults::Clear();
    EXPECT_EQ(d.Posts().Count(), 4);
  });
  EXPECT_EQ(world.Read(Board(12)), Post("c") + Post("d"));
}

TEST_F(BbsDialogTest, AFailedWriteKeepsTheEditorOpenWithWhatWasTyped) {
  TwoBoards();
  Run([&](B& d) {
    ExpectEditor([&](P& e) {
      e.Type(P::kNumber, "3");
      e.Type(P::kTitle, "kept");
      // The body is checked before anything is written. This line would be read back as the post's
      // key, so OK is refused while the write fault below is not yet set.
      e.Type(P::kBody, "KEY:not a key\r\n");
      ui.ExpectMessage(MisreadBodyLineMessage({0, "KEY:"}, "KEY:not a key"), MisreadBodyLineCaption(), ui::Buttons::Ok,
                       ui::Answer::Ok);
      e.Click(ui::kIdOk);
      EXPECT_FALSE(e.Ended()) << "a body line the board file would read as the key";
      e.Type(P::kBody, "body\r\n");
      platform::faults::FailNth(Op::Write, 1);
      ui.ExpectMessage(MessageEditorDialog::WriteFailedMessage(Board(3)), MessageEditorDialog::WriteFailedCaption(),
                       ui::Buttons::Ok, ui::Answer::Ok);
      e.Click(ui::kIdOk);
      platform::faults::Clear();
      EXPECT_FALSE(e.Ended());
      EXPECT_EQ(e.Edit(P::kTitle).Text(), "kept");
      EXPECT_EQ(d.Posts().Count(), 4) << "the list shows the files";
      // The same OK succeeds once the fault is cleared, with nothing typed again. The post is then
      // third on its board and appears once in the file, so the failed attempt left nothing
      // behind.
      e.Click(ui::kIdOk);
      EXPECT_TRUE(e.Ended());
    });
    d.Click(B::kNewPost);
    EXPECT_EQ(Items(d.Posts()).back(), " 3 :kept@3");
  });
  EXPECT_EQ(world.Read(Board(3)), Post("a") + Post("b") + Post("kept", Sjis("無題"), {"body"}));
}

TEST_F(BbsDialogTest, OkWritesTheTextsAndTheScheduleIntoTheEntryAndCancelDoesNot) {
  entry.patrolMode = kPatrolPaused;
  // Cancel has to come first: the second pass expects the schedule to be paused with no days,
  // which holds only if the first pass left the entry alone. In the other order, the days stored
  // by OK would break that.
  for (int button : {ui::kIdCancel, ui::kIdOk}) {
    ui.ExpectDialog<PatrolModeDialog>([](PatrolModeDialog& p) {
      EXPECT_EQ(p.mode, kPatrolPaused);
      EXPECT_EQ(p.daysText, "");
      p.Click(PatrolModeDialog::kMonday);
      p.Click(PatrolModeDialog::kMonday + 2);  // 水
      p.Click(PatrolModeDialog::kPatrol);
      p.Click(ui::kIdOk);
    });
    ui::Result result = Run([&](B& d) {
      EXPECT_EQ(d.Static(B::kStateLabel).Text(), Sjis("休止中"));
      d.Type(B::kScanTitles, "1 2");
      d.Click(B::kPatrolState);
      // The schedule dialog renews the state label on its return. The text typed before it opened
      // must still be in its box afterwards.
      EXPECT_EQ(d.Edit(B::kScanTitles).Text(), "1 2") << "the typed text was taken first";
      EXPECT_EQ(d.Static(B::kStateLabel).Text(), Sjis("月水 曜日に巡回"));
      d.Click(button);
    });
    EXPECT_EQ(result, button == ui::kIdOk ? ui::Result::Ok : ui::Result::Cancel);
  }
  EXPECT_EQ(entry.rtnItems, "1 2");
  EXPECT_EQ(entry.patrolMode, kPatrolWeekDays);
  EXPECT_EQ(entry.weekDays, Sjis("月水:3"));
}

// A board file changed behind the window is not written over: the deletion is refused with a
// word, and the list shows the boards as they are.
TEST_F(BbsDialogTest, ABoardChangedSinceItWasListedIsNotWrittenOver) {
  TwoBoards();
  Run([&](B& d) {
    world.Write(Board(3), Post("b"));  // another copy took "a" out
    // The window still lists "b" at position 2, but the file now holds it as its only post.
    // Deleting by the old position would miss it or hit another post, so the board is refused and
    // the list is read again, with "b" at position 1.
    d.Select(B::kList, 1);             // "b", listed at position 2
    ui.ExpectMessage(NotWrittenText(Board(3), RewriteResult::Changed), d.Caption(), ui::Buttons::Ok, ui::Answer::Ok);
    d.Click(B::kDeletePost);
    EXPECT_EQ(Items(d.Posts()), (std::vector<std::string>{" 3 :b@1", "12 :c@1", "12 :d@2"}));
    // Index 2 is now "d" of board 12. The refusal concerned board 3 alone, so this deletion goes
    // through.
    d.Select(B::kList, 2);  // board 12 did not change: its posts are written as usual
    d.Click(B::kDeletePost);
    EXPECT_EQ(Items(d.Posts()), (std::vector<std::string>{" 3 :b@1", "12 :c@1"}));
  });
  EXPECT_EQ(world.Read(Board(3)), Post("b"));
  EXPECT_EQ(world.Read(Board(12)), Post("c"));
}

}  // namespace
}  // namespace tesselin
