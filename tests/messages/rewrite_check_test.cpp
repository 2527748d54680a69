#include "messages/rewrite_check.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {

using testing::CrLf;
using testing::Sjis;
using testing::World;

constexpr const char* kFile = "C:\\V\\FORUM\\FSTAR.SYM";

std::vector<long> SplitLinesOf(const RewriteLosses& losses) {
  std::vector<long> lines;
  for (const platform::SplitLine& split : losses.splitLines) lines.push_back(split.line);
  return lines;
}

// Only the replaced block's long lines are cut: the other blocks are copied as they stand.
TEST(RewriteCheck, NamesTheLongLinesOfTheReplacedBlockOnly) {
  World world;
  const std::string x(200, 'x'), y(300, 'y');
  world.Write(kFile, CrLf({"SUB:a", x, "/POST", "SUB:b", "one", y, "/POST" + x, "tail", "/POST", "SUB:d", "/POST"}));
  MessageFile file(kFile);
  const struct {
    int replaced;
    std::vector<long> lines;
  } cases[] = {
      {0, {2}}, {1, {6, 7}},  // its terminator's long line ends block 1 ...
      {2, {7}},               // ... and the rest of that line is block 2's
      {3, {}},  {-1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replaced);
    RewriteLosses losses = FindRewriteLosses(file, c.replaced);
    EXPECT_EQ(SplitLinesOf(losses), c.lines);
    EXPECT_FALSE(losses.endMark.HidesBytes());
  }
  EXPECT_EQ(FindRewriteLosses(file, 1).splitLines[0].bytes, 300);
}

// The upload list ends its blocks with "NOTE:" lines: the same count of blocks.
TEST(RewriteCheck, CountsTheBlocksByTheFilesOwnTerminator) {
  World world;
  const std::string list = "C:\\V\\FORUM\\FSTAR.UPL";
  world.Write(list, CrLf({"LIB:1", "DATA:a", "NOTE:A.DOC", "LIB:2", "DATA:" + std::string(150, 'b'), "NOTE:B.DOC"}));
  MessageFile uploads(list, "C:\\V\\FORUM\\FSTAR.OLD", "NOTE:", "DATA:");
  EXPECT_EQ(SplitLinesOf(FindRewriteLosses(uploads, 1)), std::vector<long>{5});
  EXPECT_EQ(SplitLinesOf(FindRewriteLosses(uploads, 0)), std::vector<long>{});
}

// An earlier version's work file is never any file's content: its Ctrl-Z is not the missing
// message file's, and the message file is read when it is there.
TEST(RewriteCheck, AnOldWorkFileIsNotReadForTheMessageFile) {
  World world;
  world.Write("C:\\V\\FORUM\\TESSELIN.WRK", CrLf({"SUB:a", "/POST", "x\x1ay", "/POST"}));
  EXPECT_FALSE(FindRewriteLosses(MessageFile(kFile), -1).Any());
  world.Write(kFile, CrLf({"SUB:a", "/POST", "x\x1ay", "/POST"}));
  RewriteLosses losses = FindRewriteLosses(MessageFile(kFile), -1);
  EXPECT_EQ(losses.endMark.line, 3);
  EXPECT_EQ(losses.endMark.bytes, 10);
  EXPECT_TRUE(losses.Any());
}

TEST(RewriteCheck, TheQuestionNamesWhatIsLostAndOnlyYesWrites) {
  World world;
  std::string file = CrLf({"SUB:a", "/POST"});
  for (int i = 0; i < 7; ++i) file += std::string(130 + i, 'z') + "\r\n";
  world.Write(kFile, file +
                         "/POST\r\n\x1a"
                         "12345");
  const std::string question =
      std::string(kFile) + Sjis(" の 11 行目にファイルの終わりの印 (Ctrl-Z) があります。\n書き込むと、その後ろの 5 ") +
      Sjis("バイトは失われます。\n") + kFile + Sjis(" のこのメッセージには、1 行として読めない長い行があります。\n") +
      Sjis("3 行目 (130 バイト)\n4 行目 (131 バイト)\n5 行目 (132 バイト)\n6 行目 (133 バイト)\n") +
      Sjis("7 行目 (134 バイト)\nほかに 2 行\n書き込むと、これらの行はいくつかの行に分かれます。\n") +
      Sjis("このまま書き込みますか？");
  MessageFile messages(kFile);
  EXPECT_EQ(RewriteLossQuestion(kFile, FindRewriteLosses(messages, 1)), question);
  for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    testing::ScriptedUi ui;
    ui.ExpectMessage(question, RewriteLossCaption(), ui::Buttons::YesNo, answer);
    EXPECT_EQ(AcceptRewrite(ui, messages, 1, kFile), answer == ui::Answer::Yes);
    ui.Verify();
  }
  testing::ScriptedUi silent;
  world.Write(kFile, CrLf({"SUB:a", "/POST"}));
  EXPECT_TRUE(AcceptRewrite(silent, messages, 0, kFile)) << "nothing lost, nothing asked";
}

}  // namespace
}  // namespace tesselin
