#include "script/entry_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "script/patrol_script.h"
#include "script/script_world.h"

namespace tesselin {
namespace {

// Where a text is kept: in the word, in a load's arena, or in a string of its own.
enum class Store { Plain, Arena, SealedArena };

std::string Bytes(size_t n, char first = 'a') {
  std::string text(n, ' ');
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(first + i % 26);
  return text;
}

TEST(EntryText, HoldsEveryLengthWhereverItIsKept) {
  // 7 and 8 are the edge of the word, 254 and 255 that of the arena's one-byte length.
  for (Store store : {Store::Plain, Store::Arena, Store::SealedArena}) {
    ArenaRef arena = ArenaRef::Make();
    if (store == Store::SealedArena) arena.get()->Seal();
    TextArena* into = store == Store::Plain ? nullptr : arena.get();
    for (size_t n : {0, 1, 6, 7, 8, 100, 254, 255, 256, 70000}) {
      const std::string text = Bytes(n);
      EntryText whole, split;
      whole.AssignIn(into, text);
      split.AssignIn(into, std::string_view(text).substr(0, n / 2), std::string_view(text).substr(n / 2));
      EXPECT_EQ(whole.view(), text) << n;
      EXPECT_EQ(split.view(), text) << n;
      EXPECT_EQ(whole.size(), n);
      EXPECT_EQ(whole.empty(), n == 0);
    }
  }
}

TEST(EntryText, AppendsAcrossEveryEdge) {
  // Two texts grown in turn: only the one allocated last can grow where it stands.
  for (Store store : {Store::Plain, Store::Arena, Store::SealedArena}) {
    ArenaRef arena = ArenaRef::Make();
    if (store == Store::SealedArena) arena.get()->Seal();
    TextArena* into = store == Store::Plain ? nullptr : arena.get();
    EntryText first, second;
    std::string expectFirst, expectSecond;
    for (int round = 0; round < 300; ++round) {
      const std::string piece = Bytes(static_cast<size_t>(round % 5), static_cast<char>('A' + round % 20));
      first.AppendIn(into, piece, "-");
      expectFirst += piece + "-";
      if (round % 3 == 0) {
        second.AppendIn(into, piece);
        expectSecond += piece;
      }
      ASSERT_EQ(first.view(), expectFirst) << round;
      ASSERT_EQ(second.view(), expectSecond) << round;
    }
  }
}

TEST(EntryText, CopiesAndAssignmentsKeepTheirOwnBytes) {
  ArenaRef arena = ArenaRef::Make();
  for (size_t n : {3, 7, 40}) {
    EntryText kept;
    {
      ArenaRef local = ArenaRef::Make();
      EntryText read;
      read.AssignIn(local.get(), Bytes(n));
      EntryText copy(read);
      EntryText moved(std::move(read));
      kept = copy;
      EXPECT_EQ(moved.view(), Bytes(n));
    }  // the arena is gone: a copy never refers to it
    EXPECT_EQ(kept.view(), Bytes(n));

    // Assigning a part of the text to itself, or appending it.
    EntryText self;
    self.AssignIn(arena.get(), Bytes(n));
    self = self.substr(1);
    EXPECT_EQ(self.view(), Bytes(n).substr(1));
    self = std::string_view(self);
    EXPECT_EQ(self.view(), Bytes(n).substr(1));
    self += "!";
    EXPECT_EQ(self, Bytes(n).substr(1) + "!");
    self.clear();
    EXPECT_TRUE(self.empty());
  }
}

TEST(EntryText, ComparesAndJoinsLikeAString) {
  EntryText name = "FSTAR";
  EntryText other = std::string("FSTAR");
  EXPECT_TRUE(name == "FSTAR");
  EXPECT_TRUE(name == std::string("FSTAR"));
  EXPECT_TRUE(name == std::string_view("FSTAR"));
  EXPECT_TRUE(name == other);
  EXPECT_FALSE(name == "FSTA");
  EXPECT_LT(name, std::string_view("FSTB"));
  EXPECT_EQ(name + ".MES", "FSTAR.MES");
  EXPECT_EQ("C:\\" + name, "C:\\FSTAR");
  EXPECT_EQ(std::string("[") + name + ']', "[FSTAR]");
  const std::string converted = name;
  EXPECT_EQ(converted, "FSTAR");
}

TEST(ForumEntryCopy, KeepsEverySlot) {
  using E = ForumEntry;
  EntryText E::*const texts[] = {&E::mesLine,  &E::annItems, &E::bulItems, &E::rcItems, &E::rtnItems,
                                 &E::mdnItems, &E::mdItems,  &E::rdItems,  &E::libLine, &E::scaItems,
                                 &E::dowItems, &E::label,    &E::name,     &E::weekDays};
  int8_t E::*const kinds[] = {&E::isMail, &E::isHp, &E::isPatio, &E::isBbs};
  int16_t E::*const flags[] = {&E::changed, &E::mesOn, &E::annOn, &E::bulOn, &E::libOn, &E::patrolMode};
  ArenaRef arena = ArenaRef::Make();
  ForumEntry entry;
  entry.ReadWith(arena);
  int n = 0;
  for (auto text : texts) (entry.*text).AssignIn(entry.ReadArena(), "text number ", std::to_string(++n));
  for (auto kind : kinds) entry.*kind = static_cast<int8_t>(++n);
  for (auto flag : flags) entry.*flag = static_cast<int16_t>(++n);
  ForumEntry assigned;
  assigned = entry;
  const ForumEntry copied(entry);
  for (const ForumEntry* copy : {static_cast<const ForumEntry*>(&assigned), &copied}) {
    n = 0;
    for (auto text : texts) EXPECT_EQ(copy->*text, "text number " + std::to_string(++n));
    for (auto kind : kinds) EXPECT_EQ(copy->*kind, ++n);
    for (auto flag : flags) EXPECT_EQ(copy->*flag, ++n);
  }
}

// A script of a few forums, the first of them with long texts, one item line after another's.
constexpr const char* kScript =
    "*--------\r\n"
    "FORUM:FLONGNAME\r\n"
    "*/A label longer than the word of a text\r\n"
    "\tRC:12345678\r\n"
    "\tRTN:abcdefgh\r\n"
    "\tRC:2\r\n"
    "FORUM:FTWO\r\n"
    "*/Another label of some length\r\n"
    "\tRC:77777777\r\n"
    "*END----\r\n";

class LoadedScript : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Write(testing::kScriptPath, kScript);
    testing::ScriptWorld::Configure(script);
    ASSERT_TRUE(script.Load());
    ASSERT_EQ(script.EntryCount(), 2u);
  }
  testing::ScriptWorld world;
  PatrolScript script;
};

TEST_F(LoadedScript, TheReaderJoinsItemsOfInterleavedLines) {
  const ForumEntry& entry = *script.EntryAt(0);
  EXPECT_EQ(entry.name, "FLONGNAME");
  EXPECT_EQ(entry.label, "A label longer than the word of a text");
  EXPECT_EQ(entry.rcItems, "12345678 2");
  EXPECT_EQ(entry.rtnItems, "abcdefgh");
}

TEST_F(LoadedScript, ACopyOfAnEntryOutlivesItsScript) {
  auto copy = std::make_unique<ForumEntry>(*script.EntryAt(0));
  ForumEntry assigned;
  assigned = *script.EntryAt(1);
  script.Reset();  // the entries read are gone, and the script's hold on their texts
  EXPECT_EQ(copy->label, "A label longer than the word of a text");
  EXPECT_EQ(copy->rcItems, "12345678 2");
  EXPECT_EQ(assigned.label, "Another label of some length");
  ForumEntry moved(std::move(*copy));
  copy.reset();
  EXPECT_EQ(moved.name, "FLONGNAME");
}

TEST_F(LoadedScript, AChangeAfterTheLoadLeavesTheCopiesAsTheyAre) {
  // The items of the last entry read are the last text of the arena: a line taken after the
  // load must not grow them where they stand, where a copy (another thread's) reads them.
  ForumEntry& entry = *script.EntryAt(1);
  const ForumEntry copy = entry;
  std::thread reader([&copy] {
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(copy.rcItems, "77777777");
  });
  EXPECT_EQ(entry.ParseCommandLine("RC:8"), CommandFate::Taken);
  entry.label += " and more";
  reader.join();
  EXPECT_EQ(entry.rcItems, "77777777 8");
  EXPECT_EQ(entry.label, "Another label of some length and more");
  EXPECT_EQ(copy.rcItems, "77777777");
  EXPECT_EQ(copy.label, "Another label of some length");
}

TEST_F(LoadedScript, ASecondLoadGivesTheSameEntries) {
  const ForumEntry before = *script.EntryAt(0);
  ASSERT_TRUE(script.Load());
  const ForumEntry& again = *script.EntryAt(0);
  EXPECT_EQ(again.label, before.label);
  EXPECT_EQ(again.rcItems, before.rcItems);
  EXPECT_EQ(again.rtnItems, before.rtnItems);
}

}  // namespace
}  // namespace tesselin
