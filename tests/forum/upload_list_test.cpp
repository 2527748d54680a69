/*
 * Runs an upload list through files in a test world: a test writes list text, calls Load, Titles
 * or Rewrite, and compares the item or the bytes that result. Load and Rewrite address a block of
 * lines by an index from zero, which is also its place in Titles. Two further groups check the
 * number parser and the title and keys taken from a notes file.
 */
#include "forum/upload_list.h"

#include <gtest/gtest.h>

#include "platform/faults.h"
#include "support/failing_calls.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {

using platform::faults::Op;
using testing::CrLf;
using testing::Sjis;

constexpr const char* kList = "C:\\V\\FORUM\\FSTAR.UPL";
constexpr const char* kBackup = "C:\\V\\FORUM\\FSTAR.OLD";

// Keys and note file are fixed and match those in Block, so Block(n, t, b) is the text expected
// for Item(n, t, b). Change the two helpers together.
UploadItem Item(int16_t number, const char* title, const char* body = "A.LZH") {
  return {number, title, "KEYS", body, "A.DOC"};
}

std::string Block(int number, const std::string& title, const char* body = "A.LZH") {
  return CrLf({"LIB:" + std::to_string(number), "DATA:" + title, std::string("FILE:") + body, "TYPE:BIN", "KEY:KEYS",
               "NOTE:A.DOC"});
}

class UploadListTest : public ::testing::Test {
 protected:
  testing::World world;
  UploadList list{kList};
  void SetUp() override { world.MakeDir("C:\\V\\FORUM"); }
};

TEST_F(UploadListTest, TheBackupIsTheListWithOld) {
  EXPECT_EQ(list.ListPath(), kList);
  EXPECT_EQ(list.BackupPath(), kBackup);
}

TEST_F(UploadListTest, AFirstUploadCreatesTheListWithItsSixLines) {
  UploadItem item{12, Sjis("星図"), Sjis("北天 南天"), "STAR.LZH", "STAR.DOC"};
  EXPECT_EQ(list.Rewrite(0, &item), RewriteResult::Created);
  EXPECT_EQ(world.Read(kList), CrLf({"LIB:12", "DATA:" + Sjis("星図"), "FILE:STAR.LZH", "TYPE:BIN",
                                     "KEY:" + Sjis("北天 南天"), "NOTE:STAR.DOC"}));
  UploadItem loaded;
  EXPECT_TRUE(list.Load(0, loaded));
  EXPECT_EQ(loaded, item);
  EXPECT_EQ(list.Titles(), std::vector<std::string>{Sjis("星図")});
}

// An index equal to the number of blocks appends, as k = 3 does here; a smaller one replaces that
// block, or deletes it when the item is null. The other blocks must come through byte for byte.
TEST_F(UploadListTest, AppendsReplacesAndDeletesExactlyOneBlock) {
  const std::string longTitle(150, 'T');  // a line the reader gets in two chunks
  const std::string three = Block(1, "one") + Block(2, longTitle) + Block(3, "three");
  struct Case {
    int k;
    std::optional<UploadItem> item;
    std::string want;
  } cases[] = {
      {3, Item(4, "four"), three + Block(4, "four")},
      {1, Item(9, "nine", "B.LZH"), Block(1, "one") + Block(9, "nine", "B.LZH") + Block(3, "three")},
      {0, std::nullopt, Block(2, longTitle) + Block(3, "three")},
      {2, std::nullopt, Block(1, "one") + Block(2, longTitle)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    world.Write(kList, three);
    EXPECT_EQ(list.Rewrite(c.k, c.item ? &*c.item : nullptr), RewriteResult::Rewritten);
    EXPECT_EQ(world.Read(kList), c.want);
    EXPECT_FALSE(world.Exists(kBackup));
  }
}

// The last block takes the file with it, so no empty list stays behind.
TEST_F(UploadListTest, DeletingTheOnlyUploadLeavesNeitherListNorBackup) {
  world.Write(kList, Block(1, "one"));
  EXPECT_EQ(list.Rewrite(0, nullptr), RewriteResult::Rewritten);
  EXPECT_FALSE(world.Exists(kList));
  EXPECT_FALSE(world.Exists(kBackup));
  EXPECT_EQ(list.Rewrite(0, nullptr), RewriteResult::Failed) << "nothing to delete from";
}

// The number ends at the first character that cannot belong to it: " -7x" gives -7. The TYPE and
// EXTRA lines leave no trace in the item.
TEST_F(UploadListTest, LoadTakesTheFieldsOfBlockKOnly) {
  world.Write(kList,
              Block(1, "one") + CrLf({"LIB: -7x", "DATA:", "FILE:B.LZH", "TYPE:TXT", "KEY:", "EXTRA", "NOTE:B.DOC"}));
  UploadItem item;
  EXPECT_TRUE(list.Load(1, item));
  EXPECT_EQ(item, (UploadItem{-7, "", "", "B.LZH", "B.DOC"}));
  // item still holds block 1 here, so the next comparison shows that Load clears old values. An
  // index past the end still returns true, unlike a list that does not exist.
  EXPECT_TRUE(list.Load(5, item)) << "no block 5: an empty editor";
  EXPECT_EQ(item, UploadItem{});
  EXPECT_FALSE(UploadList("C:\\V\\FORUM\\NONE.UPL").Load(0, item));
}

// A block cut off before its NOTE line counts as an upload for both Titles and Load. Rewriting it
// completes the six lines, which adds TYPE:BIN and an empty KEY.
TEST_F(UploadListTest, AnUnendedUploadAtTheEndLoadsWithTheFieldsItHas) {
  world.Write(kList, Block(1, "one") + CrLf({"LIB:4", "DATA:cut", "FILE:C.LZH"}));
  ASSERT_EQ(list.Titles(), (std::vector<std::string>{"one", "cut"}));
  UploadItem item;
  EXPECT_TRUE(list.Load(1, item));
  EXPECT_EQ(item, (UploadItem{4, "cut", "", "C.LZH", ""}));
  item.noteFile = "C.DOC";
  EXPECT_EQ(list.Rewrite(1, &item), RewriteResult::Rewritten);
  EXPECT_EQ(world.Read(kList),
            Block(1, "one") + CrLf({"LIB:4", "DATA:cut", "FILE:C.LZH", "TYPE:BIN", "KEY:", "NOTE:C.DOC"}));
}

// Both methods must fall back to the backup together, or an index picked from the titles would not
// find its block.
TEST_F(UploadListTest, LoadReadsTheBackupTheTitlesComeFromWhenTheListIsGone) {
  world.Write(kBackup, Block(1, "one") + Block(2, "two"));
  ASSERT_EQ(list.Titles(), (std::vector<std::string>{"one", "two"}));
  UploadItem item;
  EXPECT_TRUE(list.Load(1, item));
  EXPECT_EQ(item, Item(2, "two"));
}

// Leading blanks and a sign are accepted, and text without digits gives 0. A value too large stops
// at the limit instead of wrapping: 99999999 becomes 32767.
TEST(UploadListNumber, ReadsAsTheListHoldsIt) {
  const struct {
    const char* text;
    int16_t want;
  } cases[] = {{"12", 12}, {"  7", 7}, {"+3", 3}, {"-2", -2}, {"5x", 5}, {"", 0}, {"x", 0}, {"99999999", INT16_MAX}};
  for (const auto& c : cases) EXPECT_EQ(ParseLibraryNumber(c.text), c.want) << c.text;
}

// A tag counts only at the start of a line and with its closing bracket, so the last case changes
// nothing. Blanks, tabs and full-width spaces after the tag are skipped. The title has two tags,
// and the later line wins whichever it uses.
TEST(NotesFill, TakesTheValueAfterEachTagAndTheLastMatchWins) {
  testing::World world;
  const std::string notes = "C:\\V\\FORUM\\N.DOC";
  const struct {
    std::vector<std::string> lines;
    const char* title;
    const char* keys;
  } cases[] = {
      {{Sjis("【検索キー】　 \tabc")}, "old", "abc"},
      {{Sjis("【検索  キー】星 月")}, "old", "星 月"},
      {{Sjis("【名　　称】 星図"), Sjis("【ソ フ ト名】\t星図ツール")}, "星図ツール", "old"},
      {{Sjis("【ソ フ ト名】A"), Sjis("【名　　称】B")}, "B", "old"},
      {{Sjis("【名　　称】")}, "", "old"},
      {{Sjis(" 【名　　称】X"), Sjis("名称 X"), Sjis("【検索キー")}, "old", "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    std::string text;
    for (const std::string& line : c.lines) text += line + "\r\n";
    world.Write(notes, text);
    UploadItem item{0, "old", "old", "", ""};
    FillFromNotesFile(notes, item);
    EXPECT_EQ(item.title, Sjis(c.title));
    EXPECT_EQ(item.keys, Sjis(c.keys));
  }
  UploadItem item{0, "old", "old", "", ""};
  FillFromNotesFile("C:\\V\\FORUM\\NONE.DOC", item);
  EXPECT_EQ(item.title, "old");
}

// The first 127 bytes of a long line are read as one piece; a double-byte character across
// that end is not cut in two, and the value fits the line the upload list reads back whole.
TEST(NotesFill, CutsALongValueAtACharacterBoundary) {
  testing::World world;
  const std::string notes = "C:\\V\\FORUM\\N.DOC";
  const std::string titleTag = Sjis("【名　　称】"), keyTag = Sjis("【検索キー】");
  // The extra ASCII byte shifts the character boundaries by one. A tag takes 12 bytes and leaves
  // 127 - 12 = 115: without the extra byte 57 characters fill 114, with it 1 + 114 fill all 115.
  for (size_t ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    std::string value = std::string(ascii, 'a');
    while (value.size() < 300) value += Sjis("星");
    world.Write(notes, CrLf({titleTag + value, keyTag + value}));
    UploadItem item;
    FillFromNotesFile(notes, item);
    for (const std::string* field : {&item.title, &item.keys}) {
      EXPECT_LE(field->size(), 127 - titleTag.size());
      EXPECT_GE(field->size(), 127 - titleTag.size() - 1);
      EXPECT_EQ(*field, value.substr(0, field->size())) << "whole characters from the start";
      EXPECT_EQ((field->size() - ascii) % 2, 0u) << "no half of a character at the end";
    }
  }
}

// The cases append, replace and delete. Whichever kind of call fails, the old bytes must be in
// place afterwards and no backup may remain.
TEST_F(UploadListTest, AFailedRewriteLeavesTheListAsItWas) {
  const std::string before = Block(1, "one") + Block(2, "two");
  const UploadItem item = Item(3, "three");
  struct Case {
    int k;
    const UploadItem* item;
  } cases[] = {{2, &item}, {0, &item}, {1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "k " << c.k);
    for (Op op : {Op::Write, Op::Rename, Op::Delete}) {
      RewriteResult result = RewriteResult::Failed;
      testing::ForEachFailure(
          op,
          [&](testing::Failure& failure) {
            world.Write(kList, before);
            // Armed only after the list is written, so that the failure strikes inside Rewrite and
            // not in the setup.
            failure.Arm();
            result = list.Rewrite(c.k, c.item);
            return !failure.Hit();
          },
          [&](const testing::Failure&) {
            EXPECT_NE(result, RewriteResult::Rewritten);
            EXPECT_EQ(world.Read(kList), before);
            EXPECT_FALSE(world.Exists(kBackup));
          });
      EXPECT_EQ(result, RewriteResult::Rewritten);
    }
  }
}

}  // namespace
}  // namespace tesselin
