// The items fields of every window that makes command lines: the longest item each allows
// comes back the same after a save and a load; one byte more is refused in its field.
#include <gtest/gtest.h>

#include "app/program_windows.h"
#include "app/top_menu_dialog.h"
#include "areas/bbs_dialog.h"
#include "areas/hp_dialog.h"
#include "areas/patio_dialog.h"
#include "forum/forum_edit_dialog.h"
#include "script/block_writer.h"
#include "shell_fixture.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {
using testing::Sjis;
using E = ForumEntry;

// One items field: the window (by resource), the entry it edits (none: the top menu), the
// control, the line's keyword and suffix, and where the model keeps it.
struct Field {
  int resource;
  int entry;
  int id;
  const char* keyword;
  const char* suffix;
  EntryText E::*items;  // none: the script's newsItems
};

constexpr int kForum = 0, kHp = 1, kPatio = 2, kBbs = 3, kNoEntry = -1;

const Field kFields[] = {
    {ForumEditDialog::kResource, kForum, ForumEditDialog::kUnreadAdjust, "RC:", "\n", &E::rcItems},
    {ForumEditDialog::kResource, kForum, ForumEditDialog::kUnreadTitles, "RTN:", "\n", &E::rtnItems},
    {ForumEditDialog::kResource, kForum, ForumEditDialog::kUnreadDownload, "MDN:", ":BPL\n", &E::mdnItems},
    {ForumEditDialog::kResource, kForum, ForumEditDialog::kPostDownload, "MD:", ":BPL\n", &E::mdItems},
    {ForumEditDialog::kResource, kForum, ForumEditDialog::kPostCancel, "RD:", "\n", &E::rdItems},
    {ForumEditDialog::kResource, kForum, ForumEditDialog::kTitleScan, "SCA:", "\n", &E::scaItems},
    {ForumEditDialog::kResource, kForum, ForumEditDialog::kDownloads, "DOW:", "\n", &E::dowItems},
    {ForumEditDialog::kResource, kForum, ForumEditDialog::kAnnouncements, "ANN:", "\n", &E::annItems},
    {ForumEditDialog::kResource, kForum, ForumEditDialog::kBoardItems, "BUL:", "\n", &E::bulItems},
    {HpDialog::kResource, kHp, HpDialog::kDeletePosts, "DEL:", "\n", &E::rdItems},
    {HpDialog::kResource, kHp, HpDialog::kOpening, "OPME:", "\n", &E::rtnItems},
    {PatioDialog::kResource, kPatio, PatioDialog::kDeletePosts, "DEL:1:", "\n", &E::rdItems},
    {PatioDialog::kResource, kPatio, PatioDialog::kReadCount, "RC:1:", "\n", &E::rcItems},
    {BbsDialog::kResource, kBbs, BbsDialog::kScanNew, "SCANEW:", "\n", &E::annItems},
    {BbsDialog::kResource, kBbs, BbsDialog::kScanId, "SCAID:", "\n", &E::bulItems},
    {BbsDialog::kResource, kBbs, BbsDialog::kScanKey, "SCAKEY:", "\n", &E::rcItems},
    {BbsDialog::kResource, kBbs, BbsDialog::kScanTitles, "SCA:", "\n", &E::rtnItems},
    {BbsDialog::kResource, kBbs, BbsDialog::kRead, "REA:", "\n", &E::mdnItems},
    {BbsDialog::kResource, kBbs, BbsDialog::kDeleteDocuments, "DEL:", "\n", &E::rdItems},
    {TopMenuDialog::kResource, kNoEntry, TopMenuDialog::kNewsItems, "NEW:", "\n", nullptr},
};

size_t Longest(const Field& field) { return LongestItem(field.keyword, field.suffix, field.entry != kNoEntry); }

// Two items of the longest length the field allows, of a digit of its own.
std::string LongestInput(const Field& field, size_t extra = 0) {
  const char digit = static_cast<char>('1' + (&field - kFields) % 9);
  return std::string(Longest(field) + extra, digit) + " @:" + std::string(Longest(field) - 2, digit);
}

class LongestItemsTest : public testing::ShellTest {
 protected:
  PatrolScript script;

  void SetUp() override {
    // Every entry paused: each of its lines has "**" in front.
    world.WriteLines(testing::kScriptPath,
                     {"*-------", "TT:FORUM:FONE", "*/First", "*-------", "TT:HP:AREA1:SECRET", "*/Home", "*-------",
                      "TT:PATIO:PLAZA:KEY", "*/Plaza", "*-------", "TT:BBS", "*/Board", "*END----"});
    windows = ProgramWindows();
    ASSERT_TRUE(LoadScript(script, ui, env));
  }

  // Opens the window of the field from the main window; play types and ends it.
  void Open(MainDialog& main, const Field& field, std::function<void(ui::Dialog&)> play) {
    ui.ExpectDialog(field.resource, std::move(play));
    if (field.entry == kNoEntry) {
      main.Click(MainDialog::kTopMenu);
    } else {
      main.Select(MainDialog::kList, field.entry);
      main.Click(MainDialog::kEditContent);
    }
  }

  // By name: a save writes the entries grouped by kind.
  static std::string_view Stored(const PatrolScript& s, const Field& field) {
    static const char* const names[] = {"FONE", "AREA1:SECRET", "PLAZA:KEY", "BBS"};
    if (!field.items) return s.newsItems;
    return s.FindEntry(names[field.entry])->*field.items;
  }
};

TEST_F(LongestItemsTest, TheLongestInputOfEveryWindowIsTheSameAfterSaveAndLoad) {
  MainDialog main(ui, script, windows, env);
  ui.Play<MainDialog>(main, [&](MainDialog& d) {
    for (const Field& window : kFields) {
      if (&window != kFields && window.resource == (&window - 1)->resource) continue;
      Open(d, window, [&](ui::Dialog& w) {
        for (const Field& field : kFields)
          if (field.resource == window.resource) {
            EXPECT_TRUE(w.Type(field.id, LongestInput(field)));
          }
        w.Click(ui::kIdOk);
        EXPECT_TRUE(w.Ended()) << window.resource;
      });
    }
    d.Click(ui::kIdOk);
  });
  const std::string written = world.Read(testing::kScriptPath);
  for (size_t at = 0, end; at < written.size(); at = end + 2) {
    end = written.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LT(end - at, platform::ChunkReader::kChunk) << written.substr(at, end - at);
  }

  PatrolScript again;
  std::vector<ChangedLine> changes;
  ASSERT_TRUE(LoadEnvironment(again, ui, env));
  ASSERT_TRUE(again.Load(nullptr, &changes));
  EXPECT_TRUE(changes.empty());
  ASSERT_EQ(again.EntryCount(), 4u);
  for (const Field& field : kFields) EXPECT_EQ(Stored(again, field), LongestInput(field)) << field.keyword;
}

TEST_F(LongestItemsTest, OneByteMoreIsRefusedInItsFieldWithTheLengthMessage) {
  MainDialog main(ui, script, windows, env);
  ui.Play<MainDialog>(main, [&](MainDialog& d) {
    for (const Field& field : kFields) {
      Open(d, field, [&](ui::Dialog& w) {
        EXPECT_TRUE(w.Type(field.id, LongestInput(field, 1)));
        ui.ExpectMessage(ui::MaxBytesMessage(Longest(field)), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
        w.Click(ui::kIdOk);
        EXPECT_FALSE(w.Ended()) << field.keyword;
        EXPECT_EQ(w.FocusedId(), field.id) << field.keyword;
        EXPECT_EQ(w.Edit(field.id).Text(), LongestInput(field, 1)) << "what the user typed stays";
        w.Click(ui::kIdCancel);
      });
      EXPECT_EQ(Stored(script, field), "") << field.keyword;
    }
    d.PressEscape();
  });
}

}  // namespace
}  // namespace tesselin
