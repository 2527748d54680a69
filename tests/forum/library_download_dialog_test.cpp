/*
 * Plays a user at the library title window and checks what the window shows, the request text it
 * hands back and the bytes left in the title file. A test writes a title file, then Play or
 * OpenLibraryDownload loads it and runs the window, with a callback doing the selecting and
 * clicking. Closing is the step that writes changed lines back, so the file is checked after the
 * window has ended. Messages and child windows are announced to the scripted ui before the step
 * that brings them up. In a title line, column 4 carries '*' for a requested download and column 5
 * carries '@' for a mark.
 */
#include "forum/library_download_dialog.h"

#include <gtest/gtest.h>

#include "forum/library_data_dialog.h"
#include "platform/faults.h"
#include "support/failing_calls.h"
#include "support/forum_world.h"
#include "support/list_items.h"
#include "support/scripted_ui.h"

namespace tesselin {
namespace {

using D = LibraryDownloadDialog;
using testing::CrLf;
using testing::ScriptedServices;
using testing::Sjis;
namespace faults = platform::faults;

// Number from 0, flag at 4, mark at 5, date at 15, size from 23, then the title.
std::string Title(int number, long long size, const char* title = "title") {
  // The size field is at least eight wide but grows with the number: 2,000,000,000 takes ten
  // characters and moves the title two columns to the right. The longest line built here, with a
  // title of 150 letters, still fits the buffer; snprintf would cut a line at 255 bytes.
  char line[256];
  std::snprintf(line, sizeof line, "%4d  %-9s96/02/20%8lld %s", number, "FILE.LZH", size, title);
  return line;
}

// The path goes in unconverted between the two Shift_JIS parts, so the result can be compared byte
// for byte with the message of the window.
std::string WriteFailedMessage(const std::string& path) {
  return Sjis("ライブラリのタイトル一覧を書き込めませんでした。\n") + path +
         Sjis(
             "\n\nウィンドウを開いたままにして、あとでもう一度書き込みますか？\n"
             "「いいえ」で閉じると、マークとダウンロードの印は失われます。");
}

// Fixture for the forum FX. After WriteLibrary2 the list indexes stand for these lines: 0 is the
// header, 1 is item 3, 2 is item 7, 3 is item 12, 4 is item 20 and 5 is item 21.
class LibraryDownloadTest : public ::testing::Test, protected testing::ForumWorld {
 protected:
  LibraryDownloadTest() : ForumWorld("FX", "") {}
  // The title file of library 2 (".L02"): a header, items 3, 7, 12, 20, and an empty line.
  std::string WriteLibrary2() {
    // The empty string puts a blank line in the middle of the file. Loading drops it and writing
    // back does not restore it, so comparing with the returned bytes tells a rewritten file from
    // an untouched one, even when no title line changed.
    std::string bytes = CrLf({Sjis("番号   ファイル 登録日     サイズ タイトル"), Title(3, 100), Title(7, 999),
                              Title(12, 1), "", Title(20, 2'000'000'000),
                              Title(21, 2'000'000'000, std::string(150, 'L').c_str())});
    world.Write(kPath, bytes);
    return bytes;
  }
  // Plays the window on library 2 with the request text; the request text comes back.
  std::string Play(const std::string& requests, std::function<void(D&)> play, bool* requested = nullptr) {
    // Each call loads a new dialog from the file as it stands, so marks made in one call reach the
    // next one only through the file. Caption and request text are set by hand here, in place of
    // OpenLibraryDownload.
    D dialog(ui, script, entry, 2);
    // EXPECT rather than ASSERT, because an ASSERT macro returns without a value and cannot be
    // used in a function that returns a string.
    EXPECT_EQ(dialog.Load(), TitleRead::Ok);
    dialog.title = "  2 LIBRARY";
    dialog.requestText = requests;
    ui.Play<D>(dialog, play);
    if (requested) *requested = dialog.downloadRequested;
    return dialog.requestText;
  }

  static constexpr const char* kPath = "C:\\V\\SCAN\\FX.L02";
  ScriptedServices ui;
};

TEST_F(LibraryDownloadTest, OpensWithTheLinesWholeAndZeroCounters) {
  WriteLibrary2();
  Play("", [](D& d) {
    EXPECT_EQ(d.Caption(), "  2 LIBRARY");
    ASSERT_EQ(d.List(D::kList).Count(), 6);  // the empty line is not shown
    // The long title has 150 letters where the default "title" has 5, hence 145 more bytes. The
    // line is held whole, not cut to a display width.
    EXPECT_EQ(d.List(D::kList).Text(5).size(), Title(21, 2'000'000'000).size() + 145);
    EXPECT_EQ(d.Static(D::kBytes).Text(), "0");
    EXPECT_EQ(d.Static(D::kFiles).Text(), "0");
    d.PressEscape();
  });
}

// Both spellings of library 5 exist and differ in size, 10 against 20, so the contents show which
// file was read and which was written.
TEST_F(LibraryDownloadTest, TheTwoDigitFileIsUsedAndWrittenBack) {
  world.Write("\\V\\SCAN\\FX.L05", CrLf({Title(1, 10)}));
  world.Write("\\V\\SCAN\\FX.L5", CrLf({Title(1, 20)}));
  // Built by hand because Play is tied to library 2.
  D dialog(ui, script, entry, 5);
  ASSERT_EQ(dialog.Load(), TitleRead::Ok);
  EXPECT_EQ(dialog.TitlePath(), "C:\\V\\SCAN\\FX.L05");
  ui.Play<D>(dialog, [](D& d) {
    d.SelectItems(D::kList, {0});
    d.Click(D::kMarkAdd);
    d.PressReturn();
  });
  // Return closes the window and writes back just as Escape does. A single byte differs from the
  // line that was loaded: the blank in column 5 has become '@'.
  EXPECT_EQ(world.Read("\\V\\SCAN\\FX.L05"), CrLf({"   1 @FILE.LZH 96/02/20      10 title"}));
  EXPECT_EQ(world.Read("\\V\\SCAN\\FX.L5"), CrLf({Title(1, 20)}));
}

TEST_F(LibraryDownloadTest, RequestsRunFromTheLastSelectedAndASecondPressContinuesTheGroup) {
  WriteLibrary2();
  bool requested = false;
  std::string text = Play(
      "",
      [](D& d) {
        d.SelectItems(D::kList, {0, 1, 2, 3});  // the header, 3, 7, 12
        d.Click(D::kDownload);
        // Items are taken from the bottom of the selection upwards, 12 then 7 then 3. The selected
        // header has no item number and adds nothing.
        EXPECT_EQ(d.requestText, "2:12,7,3");
        EXPECT_EQ(d.List(D::kList).SelectedIndices(), (std::vector<int>{0, 1, 2, 3}));
        // Selecting again replaces the former selection, so the second press adds item 20 alone.
        // It joins the open "2:" group with a comma instead of starting another group.
        d.SelectItems(D::kList, {4});
        d.Click(D::kDownload);
        d.PressEscape();
      },
      &requested);
  EXPECT_EQ(text, "2:12,7,3,20");
  EXPECT_TRUE(requested);
  const std::string written = world.Read(kPath);
  EXPECT_NE(written.find("   3* FILE"), std::string::npos);
  EXPECT_NE(written.find("  20* FILE"), std::string::npos);
  // Item 21 was not selected, so both its flag and its mark column stay blank.
  EXPECT_NE(written.find("  21  FILE"), std::string::npos);
  EXPECT_EQ(written.find("\r\n\r\n"), std::string::npos);  // the empty line is gone
}

TEST_F(LibraryDownloadTest, AFirstRequestStartsAGroupAfterTheGivenText) {
  WriteLibrary2();
  bool requested = true;
  // The text given belongs to library 1, so the request for library 2 is set apart by a blank as a
  // group of its own.
  EXPECT_EQ(Play(
                "1:4",
                [](D& d) {
                  d.SelectItems(D::kList, {3});
                  d.Click(D::kDownload);
                  d.PressEscape();
                },
                &requested),
            "1:4 2:12");
  EXPECT_TRUE(requested);
  // The variable still holds true from the run before, and this run has to turn it to false: text
  // that was already there does not count as a request made in this window.
  EXPECT_EQ(Play(
                "1:4", [](D& d) { d.PressEscape(); }, &requested),
            "1:4");
  EXPECT_FALSE(requested);
}

// The whole opening, as the forum editor asks for it: the caption and the requests given,
// the requests taken back, and whether one was made.
TEST_F(LibraryDownloadTest, OpeningShowsTheWindowAndTakesBackTheRequests) {
  WriteLibrary2();
  ui.ExpectDialog<D>([](D& d) {
    EXPECT_EQ(d.TitlePath(), kPath);
    EXPECT_EQ(d.Caption(), "  2 LIBRARY");
    EXPECT_EQ(d.requestText, "1:4");
    EXPECT_EQ(d.List(D::kList).Count(), 6);
    d.PressEscape();
  });
  std::string requests = "1:4";
  // Shown means the window ran without a new request. The string is passed in and out, so it must
  // come back unchanged here and grown by " 2:12" after the second opening.
  EXPECT_EQ(OpenLibraryDownload(ui, script, entry, 2, "  2 LIBRARY", requests), LibraryWindow::Shown);
  EXPECT_EQ(requests, "1:4");
  ui.ExpectDialog<D>([](D& d) {
    d.SelectItems(D::kList, {3});
    d.Click(D::kDownload);
    d.PressEscape();
  });
  EXPECT_EQ(OpenLibraryDownload(ui, script, entry, 2, "  2 LIBRARY", requests), LibraryWindow::Requested);
  EXPECT_EQ(requests, "1:4 2:12");
}

TEST_F(LibraryDownloadTest, OpeningALibraryWithoutATitleFileShowsNothing) {
  // No title file is written and no dialog or message is announced, so the result code is the one
  // sign the caller gets.
  std::string requests = "1:4";
  EXPECT_EQ(OpenLibraryDownload(ui, script, entry, 2, "  2 LIBRARY", requests), LibraryWindow::NoTitleFile);
  EXPECT_EQ(requests, "1:4");
}

TEST_F(LibraryDownloadTest, AnUnreadableTitleFileIsToldUnderTheCaptionAndShowsNothing) {
  const std::string bytes = WriteLibrary2();
  ui.ExpectMessage(Sjis("ライブラリのタイトル一覧を読めませんでした。\n") + kPath, "  2 LIBRARY", ui::Buttons::Ok,
                   ui::Answer::Ok);
  std::string requests = "1:4";
  // Armed after the file is written and cleared before it is compared, so the failure is confined
  // to the opening.
  faults::FailNth(faults::Op::Read, 1);
  EXPECT_EQ(OpenLibraryDownload(ui, script, entry, 2, "  2 LIBRARY", requests), LibraryWindow::Unreadable);
  faults::Clear();
  EXPECT_EQ(requests, "1:4");
  EXPECT_EQ(world.Read(kPath), bytes);
}

TEST_F(LibraryDownloadTest, CountersGroupTheSelectedBytesAndCountEverySelectedLine) {
  WriteLibrary2();
  Play("", [](D& d) {
    // 999 + 1 makes 1000, the smallest sum that needs a separator. The counters follow the
    // selection itself; no button is pressed.
    d.SelectItems(D::kList, {2, 3});  // 999 and 1 bytes
    EXPECT_EQ(d.Static(D::kBytes).Text(), "1,000");
    EXPECT_EQ(d.Static(D::kFiles).Text(), "2");
    // The header adds 0 bytes and the two items 2,000,000,000 each. The sum is above
    // 2,147,483,647, the largest signed 32-bit value, so the total has to be kept in a wider type.
    d.SelectItems(D::kList, {0, 4, 5});  // the header counts as a file; 4 GB do not overflow
    EXPECT_EQ(d.Static(D::kBytes).Text(), "4,000,000,000");
    EXPECT_EQ(d.Static(D::kFiles).Text(), "3");
    d.PressEscape();
  });
}

// Pressing the mark button counts as a change even with nothing selected. The one difference in
// the file is the blank line, which is gone after the rewrite.
TEST_F(LibraryDownloadTest, MarkingNothingStillRewritesTheFileOnClosing) {
  WriteLibrary2();
  Play("", [](D& d) {
    d.Click(D::kMarkAdd);
    d.PressEscape();
  });
  EXPECT_EQ(world.Read(kPath),
            CrLf({Sjis("番号   ファイル 登録日     サイズ タイトル"), Title(3, 100), Title(7, 999), Title(12, 1),
                  Title(20, 2'000'000'000), Title(21, 2'000'000'000, std::string(150, 'L').c_str())}));
}

TEST_F(LibraryDownloadTest, MarksGoOnAndOffTheSelectedItemsOnly) {
  WriteLibrary2();
  Play("", [](D& d) {
    // The header is selected along with items 3 and 7 and must come through unchanged, since it
    // has no item number. The mark is then taken off item 3 alone, so item 7 must still carry it
    // in the file.
    d.SelectItems(D::kList, {0, 1, 2});
    d.Click(D::kMarkAdd);
    EXPECT_EQ(d.List(D::kList).Text(0), Sjis("番号   ファイル 登録日     サイズ タイトル"));
    EXPECT_EQ(d.List(D::kList).Text(1).substr(0, 6), "   3 @");
    d.SelectItems(D::kList, {0, 1});
    d.Click(D::kMarkDelete);
    d.PressEscape();
  });
  const std::string written = world.Read(kPath);
  EXPECT_NE(written.find("   3  FILE"), std::string::npos);
  EXPECT_NE(written.find("   7 @FILE"), std::string::npos);
}

TEST_F(LibraryDownloadTest, ASearchAddsToTheSelectionAndLeavesTheFileUntouched) {
  const std::string bytes = WriteLibrary2();
  // The two search windows are announced in the order in which the two clicks open them.
  ui.ExpectDialog<LibraryDataDialog>([](LibraryDataDialog& search) {
    EXPECT_EQ(search.Caption(), Sjis("ライブラリデータの検索"));
    EXPECT_EQ(search.Edit(LibraryDataDialog::kText).Text(), "");
    search.Type(LibraryDataDialog::kText, "LLLL");
    search.PressReturn();
  });
  ui.ExpectDialog<LibraryDataDialog>([](LibraryDataDialog& search) { search.PressReturn(); });  // empty: every line
  Play("", [](D& d) {
    d.SelectItems(D::kList, {1});
    d.Click(D::kSearch);
    EXPECT_EQ(d.List(D::kList).SelectedIndices(), (std::vector<int>{1, 5}));
    EXPECT_EQ(d.Static(D::kFiles).Text(), "2");
    d.Click(D::kSearch);
    EXPECT_EQ(d.List(D::kList).SelectedIndices().size(), 6u);
    d.PressEscape();
  });
  // Searching changes the selection but no line, so closing writes nothing and even the blank line
  // is still in the file.
  EXPECT_EQ(world.Read(kPath), bytes);
}

TEST_F(LibraryDownloadTest, EditReplacesTheFocusedLine) {
  WriteLibrary2();
  ui.ExpectDialog<LibraryDataDialog>([](LibraryDataDialog& edit) {
    EXPECT_EQ(edit.Caption(), Sjis("ライブラリデータの編集"));
    EXPECT_EQ(edit.Edit(LibraryDataDialog::kText).Text(), Title(7, 999));
    edit.Type(LibraryDataDialog::kText, "   7  edited");
    edit.PressReturn();
  });
  Play("", [](D& d) {
    // Selecting the line also gives it the focus, and the focused line is the one that Edit opens.
    d.SelectItems(D::kList, {2});
    d.Click(D::kEdit);
    EXPECT_EQ(d.List(D::kList).Text(2), "   7  edited");
    EXPECT_TRUE(d.List(D::kList).Selected(2));
    // The new text has 12 bytes and the size field starts at column 23, so the former 999 no
    // longer counts.
    EXPECT_EQ(d.Static(D::kBytes).Text(), "0");  // the edited line is too short for a size
    d.PressEscape();
  });
  EXPECT_NE(world.Read(kPath).find("\r\n   7  edited\r\n"), std::string::npos);
}

TEST_F(LibraryDownloadTest, EditWithNoFocusedItemDoesNothing) {
  // An empty file loads as Ok with no lines, unlike a missing one. No edit window is announced, so
  // the click on Edit must not open one.
  world.Write(kPath, CrLf({}));
  Play("", [](D& d) {
    EXPECT_EQ(d.List(D::kList).Count(), 0);
    d.Click(D::kEdit);
    d.Click(D::kDownload);
    d.Click(D::kMarkAdd);
    d.PressEscape();
  });
  EXPECT_EQ(world.Read(kPath), "");
}

TEST_F(LibraryDownloadTest, AFailedWriteBackOffersToStayOpenOrToGiveUp) {
  const std::string bytes = WriteLibrary2();
  auto requestItem12 = [](D& d) {
    d.SelectItems(D::kList, {3});
    d.Click(D::kDownload);
  };
  // Arm comes after the request and right before Escape, so the calls that may fail are those made
  // by closing, not those made by loading the file.
  auto close = [&](testing::Failure& none) {
    Play("", [&](D& d) {
      requestItem12(d);
      none.Arm();
      d.PressEscape();
    });
  };
  // Runs with one call made to fail and plays both answers to the question. The file is reset
  // before each half, because the successful close in the first half has flagged item 12.
  auto failToClose = [&](testing::Failure& failure) {
    // Kept open: the file is as it was, and the next close writes it.
    world.Write(kPath, bytes);
    ui.ExpectMessage(WriteFailedMessage(kPath), "  2 LIBRARY", ui::Buttons::YesNo, ui::Answer::Yes);
    std::string text = Play("", [&](D& d) {
      requestItem12(d);
      failure.Arm();
      d.PressEscape();
      faults::Clear();
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(world.Read(kPath), bytes);
      // With the fault cleared, a second close succeeds without another question. The request text
      // still reads "2:12", so staying open did not add the request twice.
      d.Click(D::kClose);
      EXPECT_TRUE(d.Ended());
    });
    EXPECT_NE(world.Read(kPath).find("  12* FILE"), std::string::npos);
    EXPECT_EQ(text, "2:12");

    // Given up: the file stays as it was; the request still goes back.
    world.Write(kPath, bytes);
    ui.ExpectMessage(WriteFailedMessage(kPath), "  2 LIBRARY", ui::Buttons::YesNo, ui::Answer::No);
    bool requested = false;
    text = Play(
        "",
        [&](D& d) {
          requestItem12(d);
          failure.Arm();
          d.PressEscape();
          faults::Clear();
          EXPECT_TRUE(d.Ended());
        },
        &requested);
    EXPECT_EQ(world.Read(kPath), bytes);
    EXPECT_EQ(text, "2:12");
    EXPECT_TRUE(requested);
  };
  // A write-back can fail while writing the bytes or while renaming the file, and the window has
  // to treat both alike.
  for (faults::Op op : {faults::Op::Write, faults::Op::Rename}) testing::ForEachFailingCall(op, close, failToClose);
}

// Velkarin's list after a Ctrl-Z is hidden from the window; writing the marks back would
// drop it, so closing asks first. No closes with the file as it was (the requests go back
// all the same).
TEST_F(LibraryDownloadTest, WritingBackOverACtrlZAsksFirst) {
  const std::string file = CrLf({Title(3, 100), Title(7, 999)}) + "\x1a" + CrLf({Title(12, 1)});
  const std::string question = std::string(kPath) + Sjis(" の 3 行目にファイルの終わりの印 (Ctrl-Z) があります。\n") +
                               Sjis("書き込むと、その後ろの ") + std::to_string(Title(12, 1).size() + 2) +
                               Sjis(
                                   " バイトは失われます。\n書き込みますか？\n「いいえ」で閉じると、マークとダウンロード"
                                   "の印はファイルに残りません。");
  for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    SCOPED_TRACE(answer == ui::Answer::Yes ? "yes" : "no");
    world.Write(kPath, file);
    ui.ExpectMessage(question, "  2 LIBRARY", ui::Buttons::YesNo, answer);
    std::string requests = Play("", [](D& d) {
      ASSERT_EQ(d.List(D::kList).Count(), 2);
      d.SelectItems(D::kList, {1});
      d.Click(D::kDownload);
      d.PressEscape();
      EXPECT_TRUE(d.Ended());
    });
    // Checked in each round, so that a question left out for one answer is not hidden by the other
    // round.
    ui.Verify();
    EXPECT_EQ(requests, "2:7");
    std::string marked = Title(7, 999);
    marked[4] = '*';
    // After Yes the file ends with item 7: the Ctrl-Z and what followed it are gone.
    EXPECT_EQ(world.Read(kPath), answer == ui::Answer::Yes ? CrLf({Title(3, 100), marked}) : file);
  }
  world.Write(kPath, file);
  Play("", [](D& d) { d.PressEscape(); });  // nothing to write: nothing asked
  EXPECT_EQ(world.Read(kPath), file);
}

// The patrol rewrote the title file while the window was open: it is not written over. Read
// again, the user's marks and flags go to the items of the same numbers; items that are
// gone take nothing, and the download requests stay as they were made.
TEST_F(LibraryDownloadTest, ATitleFileRewrittenMeanwhileIsReadAgainWithTheUsersMarks) {
  // Puts one character at a fixed column: 4 for the download flag, 5 for the mark.
  auto marked = [](std::string line, size_t at, char mark) {
    line[at] = mark;
    return line;
  };
  // The new file has other titles, another order and no item 3, so neither the old index nor the
  // old text can lead to the right line, only the item number.
  const std::string patrol = CrLf({Title(7, 999, "seven"), Title(5, 50, "five"), Title(12, 1, "twelve")});
  // Item 7 was marked, item 12 marked and requested, and item 5 is new. The titles come from the
  // new file; just columns 4 and 5 are carried over.
  const std::vector<std::string> merged = {marked(Title(7, 999, "seven"), 5, '@'), Title(5, 50, "five"),
                                           marked(marked(Title(12, 1, "twelve"), 5, '@'), 4, '*')};
  for (bool reread : {true, false}) {
    SCOPED_TRACE(reread ? "read again" : "closed");
    WriteLibrary2();
    std::string requests = Play("", [&](D& d) {
      d.SelectItems(D::kList, {2, 3});  // items 7 and 12
      d.Click(D::kMarkAdd);
      d.SelectItems(D::kList, {1, 3});  // items 3 and 12
      d.Click(D::kDownload);
      world.Write(kPath, patrol);
      ui.ExpectMessage(D::RereadQuestion(kPath), "  2 LIBRARY", ui::Buttons::YesNo,
                       reread ? ui::Answer::Yes : ui::Answer::No);
      d.PressEscape();
      if (!reread) return;
      ASSERT_FALSE(d.Ended());
      EXPECT_EQ(testing::ListItems(d.List(D::kList)), merged);
      // Reading again makes the new file the one the window knows, so this close writes without a
      // further question.
      d.PressEscape();
    });
    // Item 3 is gone from the new file, yet its request stays, because the request text is kept
    // apart from the lines.
    EXPECT_EQ(requests, "2:12,3");
    EXPECT_EQ(world.Read(kPath), reread ? CrLf({merged[0], merged[1], merged[2]}) : patrol);
  }
}

}  // namespace
}  // namespace tesselin
