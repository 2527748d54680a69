// The post list played by a user: rooms with their marks, posts of the selected room, the
// total, and every post written at once.
#include "forum/post_list_dialog.h"

#include <gtest/gtest.h>

#include "messages/post_edit_dialog.h"
#include "platform/faults.h"
#include "support/failing_calls.h"
#include "support/forum_world.h"
#include "support/list_items.h"
#include "support/scripted_ui.h"

namespace tesselin {
namespace {

using testing::CrLf;
using testing::ListItems;
using testing::ScriptedServices;
using testing::Sjis;
using L = PostListDialog;
using E = PostEditDialog;

constexpr const char* kList = "C:\\V\\LIST\\FSTAR.MES";
// A room file ends in M and the room number padded to two digits, so room 3 is FSTAR.M03. A
// three-digit number is written whole: room 100 below gets FSTAR.M100.
constexpr const char* kRoom1 = "C:\\V\\FORUM\\FSTAR.M01";
constexpr const char* kRoom3 = "C:\\V\\FORUM\\FSTAR.M03";
constexpr const char* kRoom5 = "C:\\V\\FORUM\\FSTAR.M05";

// googletest builds a new fixture for each test, so a test writes its own rooms and posts before
// it calls Play. The entry and script handed to the dialog come from ForumWorld, as does the world
// whose files are compared afterwards.
class PostListTest : public ::testing::Test, protected testing::ForumWorld {
 protected:
  ScriptedServices ui;

  void Rooms(std::initializer_list<std::string_view> lines) { WriteList("MES", lines); }
  // The dialog is built here, so files that its opening lists and total depend on must be written
  // before the call. Escape closes a dialog the play left open, which lets a test end its play at
  // the last check.
  void Play(int room, std::function<void(PostListDialog&)> play) {
    PostListDialog dialog(ui, entry, script, room);
    ui.Play<PostListDialog>(dialog, [&](PostListDialog& d) {
      play(d);
      if (!d.Ended()) d.PressEscape();
    });
  }
  // The user writes a post in the editor and confirms it.
  void ExpectEditor(std::string title, std::string reference, std::string body, std::string roomText = "") {
    // The script runs later, when the editor opens, and by then this function has returned. The
    // strings are therefore captured by value; references to the parameters would dangle.
    ui.ExpectDialog(E::kResource, [=, this](ui::Dialog& d) {
      EXPECT_EQ(d.Caption(), entry.label);
      // An empty roomText means the room line is not checked, which suits tests that care just
      // about the post.
      if (!roomText.empty()) {
        EXPECT_EQ(d.Static(E::kRoom).Text(), roomText);
      }
      d.Type(E::kTitle, title);
      d.Type(E::kReference, reference);
      if (!body.empty()) d.Type(E::kBody, body);
      d.Click(ui::kIdOk);
    });
  }
};

// The room list is written in the order 5, 1, 3 to show that the window sorts by number. The
// heading line carries no number and is left out.
TEST_F(PostListTest, OpensOnTheRequestedRoomWithMarksAndTotal) {
  Rooms({Sjis("番号 会議室名"), Sjis("  5 観測記録"), Sjis("  1 ようこそ"), Sjis("  3 星空の話題")});
  // The second post has an empty title but refers to post 12, so the list shows a text made from
  // the reference in place of the title.
  world.Write(kRoom3, CrLf({"SUB:a", "/POST", "SUB:", "RE:12", "/POST"}));
  world.Write(kRoom5, CrLf({Sjis("SUB:今夜"), "/POST"}));
  Play(5, [](PostListDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("星の会議室 [FSTAR]"));
    EXPECT_EQ(ListItems(d.List(L::kRooms)),
              (std::vector<std::string>{Sjis("×   1 ようこそ"), Sjis("○   3 星空の話題"), Sjis("○   5 観測記録")}));
    // Room 5 was asked for and stands third once the rooms are sorted, hence index 2.
    EXPECT_EQ(d.List(L::kRooms).Current(), 2);
    EXPECT_EQ(ListItems(d.List(L::kPosts)), (std::vector<std::string>{Sjis("今夜")}));
    EXPECT_EQ(d.List(L::kPosts).Current(), 0);
    // The total covers all rooms and not just the selected one: 0 in room 1, 2 in room 3 and 1 in
    // room 5.
    EXPECT_EQ(d.Static(L::kTotal).Text(), "3");
    d.Select(L::kRooms, 1);
    EXPECT_EQ(ListItems(d.List(L::kPosts)), (std::vector<std::string>{"a", Sjis("発言番号 12 ヘのコメント")}));
    d.Select(L::kRooms, 0);
    EXPECT_EQ(d.List(L::kPosts).Count(), 0);
  });
}

TEST_F(PostListTest, AMissingRequestedRoomSelectsTheFirstRoom) {
  // Two of the four lines are no rooms: one has its 5 in the middle of the text and so does not
  // count as room 5, and the other has number 0. Rooms 1 and 3 remain, and the request for 5 falls
  // back to index 0.
  Rooms({Sjis("  3 星空の話題"), Sjis("  1 ようこそ"), Sjis("会議室 5 ではない行"), Sjis("  0 閉鎖")});
  world.Write(kRoom1, CrLf({"SUB:first", "/POST"}));
  Play(5, [](PostListDialog& d) {
    EXPECT_EQ(d.List(L::kRooms).Count(), 2);
    EXPECT_EQ(d.List(L::kRooms).Current(), 0);
    EXPECT_EQ(d.List(L::kRooms).Text(0), Sjis("○   1 ようこそ"));
    EXPECT_EQ(ListItems(d.List(L::kPosts)), (std::vector<std::string>{"first"}));
  });
}

TEST_F(PostListTest, NewAfterABlockWithoutTitleAppends) {
  Rooms({Sjis("  3 星空の話題")});
  // The second block has no SUB: line. It still counts as a post and is listed with an empty
  // title, so the total starts at 2 and the new post gets index 2.
  const std::string before = CrLf({"SUB:a", "one", "/POST", "no title here", "/POST"});
  world.Write(kRoom3, before);
  ExpectEditor(Sjis("新しい発言"), "", Sjis("本文です。"), Sjis("  3 星空の話題"));
  Play(3, [](PostListDialog& d) {
    EXPECT_EQ(ListItems(d.List(L::kPosts)), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(d.Static(L::kTotal).Text(), "2");
    d.Click(L::kNew);
    EXPECT_EQ(ListItems(d.List(L::kPosts)), (std::vector<std::string>{"a", "", Sjis("新しい発言")}));
    EXPECT_EQ(d.List(L::kPosts).Current(), 2);
    EXPECT_EQ(d.Static(L::kTotal).Text(), "3");
  });
  // The old bytes must come back unchanged in front of the new block, the untitled block included.
  // Rewriting that block with a SUB: line of its own would fail here.
  EXPECT_EQ(world.Read(kRoom3), before + CrLf({Sjis("SUB:新しい発言"), Sjis("本文です。"), "/POST"}));
}

TEST_F(PostListTest, TheFirstPostOfARoomCreatesItsFileAndMarksIt) {
  Rooms({Sjis("  1 ようこそ"), Sjis("100 百番")});
  // The two editor scripts are used in order: this one by the double click on the room, the next
  // by the button.
  ExpectEditor("", "123", "");
  ExpectEditor("", "", "x");  // neither title nor reference: "無題"
  Play(100, [](PostListDialog& d) {
    EXPECT_EQ(d.List(L::kRooms).Current(), 1);
    d.DoubleClick(L::kRooms);  // a new post, as the button
    // The mark changes as soon as the first post is saved, and the room stays selected although
    // its line was replaced.
    EXPECT_EQ(d.List(L::kRooms).Text(1), Sjis("○ 100 百番"));
    EXPECT_EQ(d.List(L::kRooms).Current(), 1);
    d.Click(L::kNew);
    EXPECT_EQ(ListItems(d.List(L::kPosts)),
              (std::vector<std::string>{Sjis("発言番号 123 ヘのコメント"), Sjis("無題")}));
    EXPECT_EQ(d.Static(L::kTotal).Text(), "2");
  });
  EXPECT_EQ(world.Read("C:\\V\\FORUM\\FSTAR.M100"), CrLf({"SUB:", "RE:123", "/POST", Sjis("SUB:無題"), "x", "/POST"}));
  EXPECT_TRUE(script.IsModified()) << "a written file makes the script changed: its send line comes from the save";
}

TEST_F(PostListTest, EditReplacesThePostInPlace) {
  Rooms({Sjis("  3 星空の話題")});
  world.Write(kRoom3, CrLf({"SUB:a", "/POST", "SUB:b", "RE:7", "old", "/POST", "SUB:c", "/POST"}));
  ui.ExpectDialog(E::kResource, [](ui::Dialog& d) {
    EXPECT_EQ(d.Edit(E::kTitle).Text(), "b");
    EXPECT_EQ(d.Edit(E::kReference).Text(), "7");
    // The body is shown with the line end of its last line, so one stored line "old" appears as
    // "old" plus CR LF.
    EXPECT_EQ(d.Edit(E::kBody).Text(), "old\r\n");
    // Clearing the title while reference 7 stays makes the list fall back to the reference text,
    // as for a post saved without a title from the start.
    d.Type(E::kTitle, "");
    d.Type(E::kBody, "new\r\n");
    d.Click(ui::kIdOk);
  });
  Play(3, [](PostListDialog& d) {
    d.Select(L::kPosts, 1);
    d.DoubleClick(L::kPosts);
    EXPECT_EQ(ListItems(d.List(L::kPosts)), (std::vector<std::string>{"a", Sjis("発言番号 7 ヘのコメント"), "c"}));
    EXPECT_EQ(d.List(L::kPosts).Current(), 1);
    EXPECT_EQ(d.Static(L::kTotal).Text(), "3");
  });
  // The posts before and after keep their place and content; just the middle block differs, and it
  // is not moved to the end.
  EXPECT_EQ(world.Read(kRoom3), CrLf({"SUB:a", "/POST", "SUB:", "RE:7", "new", "/POST", "SUB:c", "/POST"}));
}

TEST_F(PostListTest, DeletingTheLastPostOfARoomRemovesItsFileAndMark) {
  Rooms({Sjis("  1 ようこそ"), Sjis("  3 星空の話題")});
  world.Write(kRoom1, CrLf({"SUB:keep", "/POST"}));
  world.Write(kRoom3, CrLf({"SUB:a", "/POST", "SUB:b", "/POST"}));
  Play(3, [](PostListDialog& d) {
    EXPECT_EQ(d.Static(L::kTotal).Text(), "3");
    // Deleting index 1 of two posts moves the selection to index 0, so the next click on delete
    // takes "a" without a new selection.
    d.Select(L::kPosts, 1);
    d.Click(L::kDelete);
    EXPECT_EQ(ListItems(d.List(L::kPosts)), (std::vector<std::string>{"a"}));
    EXPECT_EQ(d.List(L::kPosts).Current(), 0);
    EXPECT_EQ(d.List(L::kRooms).Text(1), Sjis("○   3 星空の話題"));
    d.Click(L::kDelete);
    EXPECT_EQ(d.List(L::kPosts).Count(), 0);
    // With its last post gone the room loses its mark but stays in the list and stays selected.
    // The total of 1 that remains is the post in room 1, whose file must not be touched.
    EXPECT_EQ(d.List(L::kRooms).Text(1), Sjis("×   3 星空の話題"));
    EXPECT_EQ(d.List(L::kRooms).Current(), 1);
    EXPECT_EQ(d.Static(L::kTotal).Text(), "1");
    d.Click(L::kDelete);  // nothing left to delete
    // No editor is scripted in this test: with no post selected, neither the button nor the double
    // click may open one.
    d.Click(L::kEdit);
    d.DoubleClick(L::kPosts);
    EXPECT_EQ(d.Static(L::kTotal).Text(), "1");
  });
  EXPECT_FALSE(world.Exists(kRoom3));
  EXPECT_EQ(world.Read(kRoom1), CrLf({"SUB:keep", "/POST"}));
  EXPECT_TRUE(script.IsModified()) << "a written file makes the script changed: its send line comes from the save";
}

TEST_F(PostListTest, ABodyLineThatWouldReadBackAsTheReferenceIsRefused) {
  Rooms({Sjis("  3 星空の話題")});
  ui.ExpectDialog(E::kResource, [this](ui::Dialog& d) {
    d.Type(E::kTitle, "t");
    d.Type(E::kBody, "one\r\nRE:99\r\n");
    ui.ExpectMessage(MisreadBodyLineMessage({1, "RE:"}, "RE:99"), MisreadBodyLineCaption(), ui::Buttons::Ok,
                     ui::Answer::Ok);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    // A space in front is enough to make the line plain text, and the space is kept in the file.
    d.Type(E::kBody, "one\r\n RE:99\r\n");
    d.Click(ui::kIdOk);
  });
  Play(3, [](PostListDialog& d) { d.Click(L::kNew); });
  EXPECT_EQ(world.Read(kRoom3), CrLf({"SUB:t", "one", " RE:99", "/POST"}));
}

TEST_F(PostListTest, WithoutRoomsEveryCommandDoesNothing) {
  // No room list is written for this test, so there is no room for a new post and no post to edit
  // or delete.
  Play(1, [](PostListDialog& d) {
    EXPECT_EQ(d.List(L::kRooms).Count(), 0);
    EXPECT_EQ(d.Static(L::kTotal).Text(), "0");
    d.Click(L::kNew);
    d.DoubleClick(L::kRooms);
    d.Click(L::kEdit);
    d.Click(L::kDelete);
  });
}

TEST_F(PostListTest, ACancelledEditorWritesNothing) {
  Rooms({Sjis("  3 星空の話題")});
  const std::string before = CrLf({"SUB:a", "/POST"});
  world.Write(kRoom3, before);
  // Escape leaves the editor without a save, so both the file and the script's changed state must
  // stay as they were.
  ui.ExpectDialog(E::kResource, [](ui::Dialog& d) { d.PressEscape(); });
  Play(3, [](PostListDialog& d) {
    d.Click(L::kEdit);
    EXPECT_EQ(d.List(L::kPosts).Count(), 1);
  });
  EXPECT_EQ(world.Read(kRoom3), before);
  EXPECT_FALSE(script.IsModified()) << "nothing written";
}

// A user who answers every message box with OK, and what the boxes said.
class AnsweringServices : public ScriptedServices {
 public:
  std::vector<std::string> messages;
  // Questions get Yes, so a deletion that asks first goes ahead. The texts are recorded instead of
  // expected beforehand, because whether an error box appears depends on the run.
  ui::Answer MessageBox(const std::string& text, const std::string&, ui::Buttons buttons, ui::Icon) override {
    messages.push_back(text);
    return buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::Yes;
  }
};

TEST_F(PostListTest, AFailedDeletionKeepsThePostTheListTheMarkAndTheTotal) {
  namespace faults = platform::faults;
  Rooms({Sjis("  3 星空の話題")});
  const std::string before = CrLf({"SUB:only", "/POST"});
  for (faults::Op op : {faults::Op::Write, faults::Op::Rename, faults::Op::Delete}) {
    testing::ForEachFailure(
        op,
        [&](testing::Failure& failure) {
          // The file is written afresh for each run, since a run whose deletion succeeds has
          // removed it.
          world.Write(kRoom3, before);
          AnsweringServices user;
          PostListDialog dialog(user, entry, script, 3);
          bool deleted = false;
          user.Play<PostListDialog>(dialog, [&](PostListDialog& d) {
            // The failure is armed right before the click and cleared right after it, so that it
            // hits the deletion alone and neither the opening of the dialog nor the checks that
            // follow.
            failure.Arm();
            d.Click(L::kDelete);
            faults::Clear();
            deleted = d.List(L::kPosts).Count() == 0;
            if (!deleted) {
              // Comparing the whole vector demands exactly one box with this text: a second
              // message, or a silent failure, fails the test.
              EXPECT_EQ(user.messages, std::vector<std::string>{ui::InternalErrorMessage()});
              EXPECT_EQ(d.List(L::kRooms).Text(0), Sjis("○   3 星空の話題"));
              EXPECT_EQ(d.Static(L::kTotal).Text(), "1");
            }
            d.PressEscape();
          });
          // The result tells the helper whether the deletion got through despite the armed
          // failure.
          return deleted;
        },
        [&](const testing::Failure&) { ASSERT_EQ(world.Read(kRoom3), before); }, 20);
  }
  EXPECT_FALSE(world.Exists(kRoom3));
}

TEST_F(PostListTest, AFailedWriteOfANewPostIsToldAndChangesNothing) {
  namespace faults = platform::faults;
  Rooms({Sjis("  3 星空の話題")});
  const std::string before = CrLf({"SUB:a", "/POST"});
  for (faults::Op op : {faults::Op::Write, faults::Op::Rename, faults::Op::Delete}) {
    testing::ForEachFailure(
        op,
        [&](testing::Failure& failure) {
          world.Write(kRoom3, before);
          AnsweringServices user;
          bool written = false;
          // The editor script is queued before the list dialog exists, as the click on the new
          // button below will open the editor at once.
          user.ExpectDialog(E::kResource, [&](ui::Dialog& d) {
            d.Type(E::kTitle, "new");
            failure.Arm();
            d.Click(ui::kIdOk);
            faults::Clear();
            // An ended editor means the post was saved. After a failed write it stays open with
            // the typed title, so the user can try again.
            written = d.Ended();
            if (!written) {
              EXPECT_EQ(user.messages, std::vector<std::string>{MessageEditorDialog::WriteFailedMessage(kRoom3)});
              EXPECT_EQ(d.Edit(E::kTitle).Text(), "new");
              d.PressEscape();  // and gives the post up
            }
          });
          PostListDialog dialog(user, entry, script, 3);
          user.Play<PostListDialog>(dialog, [&](PostListDialog& d) {
            d.Click(L::kNew);
            // The list and the total must agree with the file: 2 after a save, still 1 when the
            // write failed and the editor was left with Escape.
            EXPECT_EQ(d.List(L::kPosts).Count(), written ? 2 : 1);
            EXPECT_EQ(d.Static(L::kTotal).Text(), written ? "2" : "1");
            d.PressEscape();
          });
          return written;
        },
        [&](const testing::Failure&) { ASSERT_EQ(world.Read(kRoom3), before); }, 20);
  }
  EXPECT_EQ(world.Read(kRoom3), before + CrLf({"SUB:new", "/POST"}));
}

}  // namespace
}  // namespace tesselin
