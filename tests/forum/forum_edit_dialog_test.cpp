/*
 * Opens the forum edit window on one entry whose room and library list files are written
 * beforehand, and checks how the list, the item fields and the windows opened from it work
 * together. Play builds the dialog, a callback acts as the user, and the entry is read afterwards:
 * edited fields reach it on OK and are dropped on Cancel. Child windows and messages are queued on
 * ui before the Play that brings them up, in the order in which they will appear. The section and
 * number of a list row decide which fields highlight it and what a double click on it opens.
 */
#include "forum/forum_edit_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "dialogs/patrol_mode_dialog.h"
#include "forum/library_download_dialog.h"
#include "forum/message_list_dialog.h"
#include "forum/post_list_dialog.h"
#include "forum/upload_list_dialog.h"
#include "platform/faults.h"
#include "support/forum_world.h"
#include "support/scripted_ui.h"

namespace tesselin {
namespace {

using D = ForumEditDialog;
using L = LibraryDownloadDialog;
using testing::CrLf;
using testing::ScriptedServices;
using testing::Sjis;

// The list: 0 the room header, 1-3 rooms 1, 2, 3, 4 a separator, 5 the library header,
// 6 library 3, 7 library 5, 8 a line of 0 that ends the libraries, 9 a second room header,
// 10 room 105.
class ForumEditTest : public ::testing::Test, protected testing::ForumWorld {
 protected:
  ForumEditTest() : ForumWorld("FX", Sjis("星のフォーラム")) {
    forum.mesOn = 1;
    forum.mesLine = "P@:960220/14:MES";
    forum.libOn = 1;
    forum.libLine = "P@:960220/7:LIB";
    WriteList("MES", {Sjis("番号 会議室名     未読"), "  1 one      3", "  2 two      0", "  3 three    1", "-----"});
    // The window shows both files as one list: five rows from MES, then six from LIB, which is why
    // the library header is row 5.
    WriteList("LIB", {Sjis("番号 ライブラリ名 登録済"), "  3 lib three 4", "  5 lib five  2", "0", Sjis("番号 未読"),
                      "105 big room 1"});
  }

  // A new dialog is built on the same entry for each call, so a second Play in a test starts from
  // what the first one left there.
  ui::Result Play(std::function<void(D&)> play) {
    D dialog(ui, script, forum);
    return ui.Play<D>(dialog, play);
  }

  static std::vector<int> Selected(D& d) { return d.List(D::kList).SelectedIndices(); }

  // The title file of library 5 (".L05"): a header and items 1 and 2.
  static constexpr const char* kLibrary5 = "C:\\V\\SCAN\\FX.L05";
  void WriteLibrary5() {
    // Builds a line in fixed columns: title(1) is the number in four places, two blanks, the file
    // name padded to nine, the date and the size in eight places. That makes 37 characters, well
    // within the buffer.
    auto title = [](int number) {
      char line[64];
      std::snprintf(line, sizeof line, "%4d  %-9s96/02/20%8d title", number, "FILE.LZH", 100);
      return std::string(line);
    };
    world.Write(kLibrary5, CrLf({Sjis("番号   ファイル 登録日     サイズ タイトル"), title(1), title(2)}));
  }
  // The post list opens on the room asked for, selected when the room list has it.
  void ExpectPosts(int room, int selected) {
    // The arguments are captured by value because the callback runs after this function has
    // returned. The selected row counts within the post window's own room list, where room 2 is
    // row 1.
    ui.ExpectDialog<PostListDialog>([room, selected](PostListDialog& p) {
      EXPECT_EQ(p.RequestedRoom(), room);
      EXPECT_EQ(p.List(PostListDialog::kRooms).Current(), selected) << room;
      p.PressEscape();
    });
  }

  ScriptedServices ui;
  // Another name for the entry in the ForumWorld base, which is built before this reference is
  // bound. The dialog works on that same object.
  ForumEntry& forum = entry;
};

TEST_F(ForumEditTest, TheListNumbersRoomsAndLibrariesBySection) {
  Play([](D& d) {
    std::vector<std::pair<ListSection, long long>> got;
    for (const ForumListItem& item : d.ListItems()) got.push_back({item.kind, item.number});
    using S = ListSection;
    // Headers, the separator and the line of 0 carry no section and the number 0. Room 105 comes
    // from the library file, but counts as a room because a room header precedes it.
    EXPECT_EQ(got, (std::vector<std::pair<ListSection, long long>>{{S::None, 0},
                                                                   {S::Rooms, 1},
                                                                   {S::Rooms, 2},
                                                                   {S::Rooms, 3},
                                                                   {S::None, 0},
                                                                   {S::None, 0},
                                                                   {S::Libraries, 3},
                                                                   {S::Libraries, 5},
                                                                   {S::None, 0},
                                                                   {S::None, 0},
                                                                   {S::Rooms, 105}}));
    EXPECT_EQ(d.List(D::kList).Count(), 11);
    d.PressEscape();
  });
}

TEST_F(ForumEditTest, OpensWithTheCaptionTheStateAndTheHighlightsOfEveryField) {
  // The first two fields name rooms and the next two libraries, so the same 3 stands for row 3 in
  // rcItems and for row 6 in scaItems.
  forum.rcItems = "3:999";
  forum.mdItems = "105";
  forum.scaItems = "T3";
  forum.dowItems = "5:12,7";
  forum.patrolMode = kPatrolWeekDays;
  forum.weekDays = Sjis("月水:3");
  Play([](D& d) {
    EXPECT_EQ(d.Caption(), Sjis("星のフォーラム [FX]"));
    // The state text shows the days without the ":3" stored behind them.
    EXPECT_EQ(d.Static(D::kStateText).Text(), Sjis("月水 曜日に巡回"));
    EXPECT_EQ(d.Edit(D::kUnreadAdjust).Text(), "3:999");
    EXPECT_FALSE(d.Check(D::kRoomListRequest).Checked());
    // Room 3, libraries 3 and 5, room 105 (a room, not library 5).
    EXPECT_EQ(Selected(d), (std::vector<int>{3, 6, 7, 10}));
    d.PressEscape();
  });
}

TEST_F(ForumEditTest, FocusOnAFieldHighlightsWhatItNamesInItsSectionOnly) {
  forum.rcItems = "1-2";
  forum.rtnItems = "3";
  forum.dowItems = "5:1";
  Play([](D& d) {
    EXPECT_EQ(Selected(d), (std::vector<int>{1, 2, 3, 7}));
    // A focused room field replaces the highlights of the rooms alone: row 3, named by rtnItems,
    // goes, while library row 7 stays.
    d.FocusOn(D::kUnreadAdjust);
    EXPECT_EQ(Selected(d), (std::vector<int>{1, 2, 7}));
    d.Type(D::kTitleScan, "x 3:999");  // an item without digits names nothing
    // Now the libraries change and the rooms stay: library 3 is row 6 and takes the place of row
    // 7.
    d.FocusOn(D::kTitleScan);
    EXPECT_EQ(Selected(d), (std::vector<int>{1, 2, 6}));
    d.FocusOn(D::kPostCancel);  // empty: the rooms lose their highlights
    EXPECT_EQ(Selected(d), (std::vector<int>{6}));
    d.PressEscape();
  });
}

// The patrol window hands back the bare days 月水, and the edit window puts ":3" behind them for the
// entry. The state text follows as soon as the patrol window closes, before OK is pressed.
TEST_F(ForumEditTest, PatrolStateKeepsTheDaysWithTheDialogsMark) {
  ui.ExpectDialog<PatrolModeDialog>([](PatrolModeDialog& p) {
    EXPECT_EQ(p.mode, kPatrolPaused);
    p.Click(1056);  // 月
    p.Click(1058);  // 水
    p.Click(1083);  // する
    p.PressReturn();
  });
  EXPECT_EQ(Play([](D& d) {
              EXPECT_EQ(d.Static(D::kStateText).Text(), Sjis("休止中"));
              d.Click(D::kPatrolState);
              EXPECT_EQ(d.Static(D::kStateText).Text(), Sjis("月水 曜日に巡回"));
              d.PressReturn();
            }),
            ui::Result::Ok);
  EXPECT_EQ(forum.patrolMode, kPatrolWeekDays);
  EXPECT_EQ(forum.weekDays, Sjis("月水:3"));
}

TEST_F(ForumEditTest, ACancelledPatrolStateChangesNothing) {
  ui.ExpectDialog<PatrolModeDialog>([](PatrolModeDialog& p) { p.PressEscape(); });
  Play([](D& d) {
    d.Click(D::kPatrolState);
    EXPECT_EQ(d.Static(D::kStateText).Text(), Sjis("休止中"));
    // The outer window is left with OK, so the unchanged entry shows the effect of the inner
    // Cancel and not of an outer one.
    d.PressReturn();
  });
  EXPECT_EQ(forum.weekDays, "");
}

TEST_F(ForumEditTest, TheListRequestsStampOnlyOnOk) {
  Play([](D& d) {
    d.Click(D::kRoomListRequest);
    d.Click(D::kLibraryListRequest);
    d.PressEscape();
  });
  EXPECT_EQ(forum.mesLine, "P@:960220/14:MES");
  EXPECT_EQ(forum.libLine, "P@:960220/7:LIB");
  // The boxes ticked in the cancelled window are not remembered. Here the room box alone is
  // ticked, so the date in mesLine moves to 960301 with its "/14" kept, and libLine stays as it
  // was.
  Play([](D& d) {
    d.Click(D::kRoomListRequest);
    d.PressReturn();
  });
  EXPECT_EQ(forum.mesLine, "P@:960301/14:MES");
  EXPECT_EQ(forum.libLine, "P@:960220/7:LIB");
}

TEST_F(ForumEditTest, OkGivesTheEntryTheValuesAndCancelNone) {
  // Shared by both runs, which then differ just in the key that closes the window. No two fields
  // get the same text, so values that landed in the wrong field would be noticed.
  auto edit = [](D& d) {
    d.Type(D::kUnreadAdjust, "1");
    d.Type(D::kUnreadTitles, "2");
    d.Type(D::kUnreadDownload, "3");
    d.Type(D::kPostDownload, "4");
    d.Type(D::kPostCancel, "5");
    d.Type(D::kTitleScan, "T3");
    d.Type(D::kDownloads, "3:1");
    d.Click(D::kAnnouncementList);
    d.Type(D::kAnnouncements, "7");
    d.Click(D::kBoardList);
    d.Type(D::kBoardItems, "8");
  };
  Play([&](D& d) {
    edit(d);
    d.PressEscape();
  });
  EXPECT_EQ(forum.rcItems, "");
  EXPECT_EQ(forum.annOn, 0);
  Play([&](D& d) {
    edit(d);
    d.PressReturn();
  });
  EXPECT_EQ(forum.rcItems, "1");
  EXPECT_EQ(forum.rtnItems, "2");
  EXPECT_EQ(forum.mdnItems, "3");
  EXPECT_EQ(forum.mdItems, "4");
  EXPECT_EQ(forum.rdItems, "5");
  EXPECT_EQ(forum.scaItems, "T3");
  EXPECT_EQ(forum.dowItems, "3:1");
  EXPECT_EQ(forum.annOn, 1);
  EXPECT_EQ(forum.annItems, "7");
  EXPECT_EQ(forum.bulOn, 1);
  EXPECT_EQ(forum.bulItems, "8");
}

// Any other window, or a library's message, would be a question the user did not expect.
TEST_F(ForumEditTest, DoubleClickOpensTheRoomsPostsByKindAndNothingElse) {
  // The windows are answered in this order: row 2 asks for room 2, row 10 for room 105, and the
  // button at the end for room 1. The double clicks on the header, on the separator and without a
  // selected row must not use up any of them.
  ExpectPosts(2, 1);
  ExpectPosts(105, 0);  // not in the meeting-room list: its first room
  ExpectPosts(1, 0);
  Play([](D& d) {
    d.DoubleClick(D::kList);  // no item under the caret
    d.SelectItems(D::kList, {2});
    d.DoubleClick(D::kList);
    d.SelectItems(D::kList, {10});
    d.DoubleClick(D::kList);
    d.SelectItems(D::kList, {0});
    d.DoubleClick(D::kList);
    d.SelectItems(D::kList, {4});
    d.DoubleClick(D::kList);
    // The button opens the posts even though the selected row is the separator.
    d.Click(D::kPosts);
    d.PressEscape();
  });
}

TEST_F(ForumEditTest, TheAreaButtonsOpenTheForumsWindows) {
  std::vector<std::string> opened;
  // Serves two windows, since the sysop mail and the board both open a MessageListDialog and
  // differ in their caption. The expected dialogs must be queued in the order of the buttons
  // clicked below.
  auto messages = [&](MessageListDialog& m) {
    opened.push_back(m.Caption());
    m.PressEscape();
  };
  ui.ExpectDialog<MessageListDialog>(messages);
  ui.ExpectDialog<MessageListDialog>(messages);
  ui.ExpectDialog<UploadListDialog>([&](UploadListDialog& u) {
    opened.push_back(u.Caption());
    u.PressEscape();
  });
  Play([](D& d) {
    for (int id : {D::kSysopMail, D::kBulletinBoard, D::kUploads}) d.Click(id);
    d.PressEscape();
  });
  EXPECT_EQ(opened, (std::vector<std::string>{Sjis("星のフォーラム [FX] のシスオペ宛メール"),
                                              Sjis("星のフォーラム [FX] の掲示板"),
                                              Sjis("星のフォーラム [FX] にアップロード")}));
}

TEST_F(ForumEditTest, ALibraryShownTakesBackTheRequestsAndAPausedEntryPatrolsOnce) {
  WriteLibrary5();
  ui.ExpectDialog<L>([](L& l) {
    EXPECT_EQ(l.TitlePath(), kLibrary5);
    EXPECT_EQ(l.Caption(), "  5 lib five  2");
    // The library window receives the text as typed in the field, before any OK has stored it in
    // the entry.
    EXPECT_EQ(l.requestText, "3:1 typed");
    // Row 0 is the header of the title file, so row 2 is item 2. The download button adds it as
    // "5:2", library and item, behind the text already there, and leaving with Escape does not
    // take it back.
    l.SelectItems(L::kList, {2});  // item 2
    l.Click(L::kDownload);
    l.PressEscape();
  });
  Play([](D& d) {
    d.Type(D::kDownloads, "3:1 typed");
    d.SelectItems(D::kList, {7});
    d.DoubleClick(D::kList);
    EXPECT_EQ(d.Edit(D::kDownloads).Text(), "3:1 typed 5:2");
    // The added request also turns a paused entry into one that patrols once.
    EXPECT_EQ(d.Static(D::kStateText).Text(), Sjis("１回だけ巡回"));
    d.PressReturn();
  });
  EXPECT_EQ(forum.dowItems, "3:1 typed 5:2");
  EXPECT_EQ(forum.patrolMode, kPatrolOnce);
}

// Looking at a library is not enough to end the pause: with no request added, both the mode and
// the request text stay as they were.
TEST_F(ForumEditTest, ALibraryShownWithoutARequestKeepsThePause) {
  WriteLibrary5();
  forum.dowItems = "3:1";
  ui.ExpectDialog<L>([](L& l) {
    EXPECT_EQ(l.requestText, "3:1");
    l.PressEscape();
  });
  Play([](D& d) {
    d.SelectItems(D::kList, {7});
    d.DoubleClick(D::kList);
    d.PressReturn();
  });
  EXPECT_EQ(forum.patrolMode, kPatrolPaused);
  EXPECT_EQ(forum.dowItems, "3:1");
}

TEST_F(ForumEditTest, AnUnreadableLibraryIsToldAndChangesNothing) {
  WriteLibrary5();
  ui.ExpectMessage(Sjis("ライブラリのタイトル一覧を読めませんでした。\n") + kLibrary5, "  5 lib five  2",
                   ui::Buttons::Ok, ui::Answer::Ok);
  Play([](D& d) {
    d.SelectItems(D::kList, {7});
    // Armed inside the callback, when the window has already read its own lists, so that the
    // failing read is the one caused by the double click. It is cleared straight afterwards to let
    // later reads succeed.
    platform::faults::FailNth(platform::faults::Op::Read, 1);
    d.DoubleClick(D::kList);
    platform::faults::Clear();
    EXPECT_EQ(d.Edit(D::kTitleScan).Text(), "") << "no scan is offered";
    EXPECT_EQ(d.Static(D::kStateText).Text(), Sjis("休止中"));
    d.PressReturn();
  });
  EXPECT_EQ(forum.patrolMode, kPatrolPaused);
}

// No title file is written here. The range 3-6 in the registered scan covers library 5, so the
// user is told that the scan is still to come and is not offered another.
TEST_F(ForumEditTest, ALibraryWithoutTitlesThatIsRegisteredIsTold) {
  forum.scaItems = "T3-6";
  ui.ExpectMessage(Sjis("この書庫の探索は，登録されていますが\nまだ実行されていません"), "  5 lib five  2",
                   ui::Buttons::Ok, ui::Answer::Ok);
  Play([](D& d) {
    d.SelectItems(D::kList, {7});
    d.DoubleClick(D::kList);
    d.PressReturn();
  });
  EXPECT_EQ(forum.scaItems, "T3-6");
}

TEST_F(ForumEditTest, ALibraryNeverScannedIsOfferedAScan) {
  const std::string offer = Sjis(
      "この書庫はデータを探索されたことがありません\n現在探索の命令も登録されていません\nスキャンを追加しますか？");
  // Row 7 is double-clicked twice and row 6 once. "No" leaves the field and the pause alone, so
  // the same offer comes again; "Yes" adds "5:999" and sets the entry to patrol once. The next
  // library goes behind a blank, giving "5:999 3:999".
  ui.ExpectMessage(offer, "  5 lib five  2", ui::Buttons::YesNo, ui::Answer::No);
  ui.ExpectMessage(offer, "  5 lib five  2", ui::Buttons::YesNo, ui::Answer::Yes);
  ui.ExpectMessage(offer, "  3 lib three 4", ui::Buttons::YesNo, ui::Answer::Yes);
  Play([](D& d) {
    d.SelectItems(D::kList, {7});
    d.DoubleClick(D::kList);
    EXPECT_EQ(d.Edit(D::kTitleScan).Text(), "");
    EXPECT_EQ(d.Static(D::kStateText).Text(), Sjis("休止中"));
    d.DoubleClick(D::kList);
    EXPECT_EQ(d.Edit(D::kTitleScan).Text(), "5:999");
    EXPECT_EQ(d.Static(D::kStateText).Text(), Sjis("１回だけ巡回"));
    d.SelectItems(D::kList, {6});
    d.DoubleClick(D::kList);
    EXPECT_EQ(d.Edit(D::kTitleScan).Text(), "5:999 3:999");
    d.PressReturn();
  });
  EXPECT_EQ(forum.scaItems, "5:999 3:999");
  EXPECT_EQ(forum.patrolMode, kPatrolOnce);
}

TEST_F(ForumEditTest, AForumWithoutListFilesShowsAnEmptyList) {
  // The fixture's list files were written for FX, so none are found under this name.
  forum.name = "NONE";
  forum.mesOn = 0;
  Play([](D& d) {
    EXPECT_EQ(d.List(D::kList).Count(), 0);
    d.DoubleClick(D::kList);  // opens no window
    d.FocusOn(D::kUnreadAdjust);
    d.PressEscape();
  });
  // The "/14" of the fixture's line has become "/7" here, whereas a ticked list request keeps it.
  EXPECT_EQ(forum.mesLine, "P@:960301/7:MES");  // the list file's refresh stays after Cancel
}

}  // namespace
}  // namespace tesselin
