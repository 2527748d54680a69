#include "messages/message_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "messages/post_item.h"
#include "platform/codec.h"
#include "platform/faults.h"
#include "platform/file_error.h"
#include "support/case_folders.h"
#include "support/failing_calls.h"
#include "support/world.h"

namespace tesselin {
namespace {

using platform::Sjis;

using platform::faults::Op;
using testing::CrLf;
using testing::World;

constexpr const char* kFile = "C:\\V\\FORUM\\SAMPLE.SYM";

// Every name in the forum folder, sorted: a rewrite leaves no file of its own behind.
std::vector<std::string> FolderNames(World& world) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(world.Host("\\V\\FORUM"), ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A block of the simplest kind: a title, body lines and the terminator.
class Block : public MessageBlock {
 public:
  Block(std::string title, std::vector<std::string> body) : title_(std::move(title)), body_(std::move(body)) {}
  void WriteTo(BlockOutput& out) const override {
    out.WriteLine("SUB:" + title_);
    for (const std::string& line : body_) out.WriteLine(line);
    out.WriteLine("/POST");
  }
  std::string Bytes() const {
    std::string bytes = "SUB:" + title_ + "\r\n";
    for (const std::string& line : body_) bytes += line + "\r\n";
    return bytes + "/POST\r\n";
  }

 private:
  std::string title_;
  std::vector<std::string> body_;
};

// Every chunk handed to a parser.
class ChunkList : public BlockParser {
 public:
  void TakeChunk(std::string_view chunk) override { chunks.emplace_back(chunk); }
  std::vector<std::string> chunks;
};

// A post-like parser with one keyword of its own.
class PostParser : public TitledBlockParser {
 public:
  std::string reference;

 protected:
  bool TakeKeyword(std::string_view text) override {
    if (!text.starts_with("RE:")) return false;
    reference = text.substr(3);
    return true;
  }
};

std::string Long(char c, size_t n) { return std::string(n, c); }

// Three blocks with lines longer than 127 bytes, one with a double-byte character across the
// 127-byte chunk edge, a head line before a title and a line of exactly 127 bytes.
const Block kBlocks[] = {
    Block("first", {Long('a', 200), "", "short"}),
    Block("second", {Long('b', 127), Long('c', 126) + Sjis("あ") + Long('d', 10)}),
    Block("", {Sjis("日本語"), Long('e', 300)}),
};

std::string ThreeBlocks() { return kBlocks[0].Bytes() + kBlocks[1].Bytes() + kBlocks[2].Bytes(); }

TEST(MessageFile, OnlyTheUploadListHasABackupOfItsOwn) {
  EXPECT_EQ(MessageFile(kFile).WorkPath(), "");
  MessageFile uploads("C:\\F\\A.UPL", "C:\\F\\A.OLD", "NOTE:", "DATA:");
  EXPECT_EQ(uploads.WorkPath(), "C:\\F\\A.OLD");
}

TEST(MessageFile, ListsOneTitlePerBlock) {
  World world;
  MessageFile file(kFile);
  EXPECT_TRUE(file.ListTitles().empty());  // missing
  EXPECT_EQ(file.CountBlocks(), 0);
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> titles;
  } cases[] = {
      {"three blocks", ThreeBlocks(), {"first", "second", ""}},
      // A titled tail is an item; a title in a long line's second chunk counts as a title.
      {"titled tail",
       ThreeBlocks() + "TO:x\r\n" + Long('z', 127) + "SUB:in a chunk\r\n",
       {"first", "second", "", "in a chunk"}},
      {"untitled tail", ThreeBlocks() + "TO:x\r\nbody\r\n", {"first", "second", ""}},
      // Written by hand: a block without a title, a block with two.
      {"untitled block", CrLf({"SUB:a", "/POST", "no title", "/POST", "SUB:c", "/POST"}), {"a", "", "c"}},
      {"two titles", CrLf({"SUB:a", "SUB:again", "/POST", "SUB:b", "/POST"}), {"a", "b"}},
      {"empty titles", CrLf({"SUB:", "/POST", "/POST"}), {"", ""}},
  };
  for (const Case& c : cases) {
    world.Write("\\V\\FORUM\\SAMPLE.SYM", c.bytes);
    EXPECT_EQ(file.ListTitles(), c.titles) << c.name;
    EXPECT_EQ(file.CountBlocks(), static_cast<int>(c.titles.size())) << c.name;
  }
  // The upload list: "DATA:" titles, "NOTE:" ends.
  world.Write("\\F\\A.UPL", CrLf({"LIB:1", "DATA:up", "NOTE:n", "LIB:2", "NOTE:m", "DATA:cut"}));
  MessageFile uploads("C:\\F\\A.UPL", "C:\\F\\A.OLD", "NOTE:", "DATA:");
  EXPECT_EQ(uploads.ListTitles(), (std::vector<std::string>{"up", "", "cut"}));
  EXPECT_EQ(uploads.CountBlocks(), 3);
}

// A block of given lines.
class LinesBlock : public MessageBlock {
 public:
  explicit LinesBlock(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  void WriteTo(BlockOutput& out) const override {
    for (const std::string& line : lines_) out.WriteLine(line);
  }

 private:
  std::vector<std::string> lines_;
};

// Each case of tests/cases/message_file: rewrite.txt names a block of input/'s
// V/FORUM/SAMPLE.SYM by its number and gives its new lines (none: the block is deleted);
// the rewrite leaves the drive as expected/ has it.
TEST(MessageFile, RewritesTheBlockOfEveryCaseFolder) {
  for (const std::filesystem::path& folder : testing::CaseFolders("message_file")) {
    SCOPED_TRACE(folder.filename().string());
    World world;
    testing::CopyInput(folder, world);
    std::vector<std::string> rewrite = testing::CaseLines(folder, "rewrite.txt");
    ASSERT_FALSE(rewrite.empty());
    const int n = std::stoi(rewrite.front());
    const LinesBlock block({rewrite.begin() + 1, rewrite.end()});
    EXPECT_EQ(MessageFile(kFile).RewriteBlock(n, rewrite.size() > 1 ? &block : nullptr), RewriteResult::Rewritten);
    testing::ExpectOutput(folder, world);
  }
}

// A hand-made file whose second block has no title line and whose first has two (the
// hand-made cases of tests/cases/message_file): every item is its own block.
TEST(MessageFile, EachItemOfAHandMadeFileIsItsOwnBlock) {
  World world;
  testing::CopyInput(testing::CaseFolder("message_file", "hand-made-append"), world);
  MessageFile file(kFile);
  ASSERT_EQ(file.ListTitles(), (std::vector<std::string>{"one", "", "three"}));
  ChunkList read;
  ASSERT_TRUE(file.ReadBlock(1, read));
  EXPECT_EQ(read.chunks, (std::vector<std::string>{"/POST\n", "HEAD:x\n", "body 2\n"}));
  EXPECT_EQ(file.CountBlocks(), 3);
}

TEST(MessageFile, ReadBlockHandsOverTheChunksOfOneBlock) {
  World world;
  MessageFile file(kFile);
  ChunkList missing;
  EXPECT_FALSE(file.ReadBlock(0, missing));
  world.Write("\\V\\FORUM\\SAMPLE.SYM", ThreeBlocks());

  ChunkList first, second, none;
  EXPECT_TRUE(file.ReadBlock(0, first));
  EXPECT_EQ(first.chunks,
            (std::vector<std::string>{"SUB:first\n", Long('a', 127), Long('a', 73) + "\n", "\n", "short\n"}));
  EXPECT_TRUE(file.ReadBlock(1, second));
  EXPECT_EQ(second.chunks.front(), "/POST\n");  // the end of block 0 comes first
  EXPECT_EQ(second.chunks.size(), 6u);
  EXPECT_TRUE(file.ReadBlock(3, none));
  EXPECT_EQ(none.chunks, (std::vector<std::string>{"/POST\n"}));  // only the end of the last block
}

TEST(MessageFile, TitledParserTakesTitleKeywordsAndBodyAfterTheTitle) {
  World world;
  world.Write("\\V\\FORUM\\SAMPLE.SYM",
              CrLf({"SUB:one", "/POST", "HEAD:ignored", "SUB:two", "RE:123", "body", "", "RE:45", "more", "/POST"}));
  PostParser post;
  ASSERT_TRUE(MessageFile(kFile).ReadBlock(1, post));
  EXPECT_TRUE(post.titleSeen);
  EXPECT_EQ(post.title, "two");
  EXPECT_EQ(post.reference, "45");  // a keyword line in the body is read as the field
  EXPECT_EQ(post.bodyLines, (std::vector<std::string>{"body", "", "more"}));
}

TEST(MessageFile, ReplacesInsertsAndDeletesOneBlock) {
  const Block fresh("new", {"line"});
  struct Case {
    const char* name;
    int n;
    const Block* block;
    std::string after;
  } cases[] = {
      {"replace the middle", 1, &fresh, kBlocks[0].Bytes() + fresh.Bytes() + kBlocks[2].Bytes()},
      {"replace the first", 0, &fresh, fresh.Bytes() + kBlocks[1].Bytes() + kBlocks[2].Bytes()},
      {"append", 3, &fresh, ThreeBlocks() + fresh.Bytes()},
      {"delete the middle", 1, nullptr, kBlocks[0].Bytes() + kBlocks[2].Bytes()},
      {"delete the last", 2, nullptr, kBlocks[0].Bytes() + kBlocks[1].Bytes()},
  };
  for (const Case& c : cases) {
    World world;
    world.Write("\\V\\FORUM\\SAMPLE.SYM", ThreeBlocks());
    EXPECT_EQ(MessageFile(kFile).RewriteBlock(c.n, c.block), RewriteResult::Rewritten) << c.name;
    EXPECT_EQ(world.Read("\\V\\FORUM\\SAMPLE.SYM"), c.after) << c.name;
    EXPECT_EQ(FolderNames(world), std::vector<std::string>{"SAMPLE.SYM"}) << c.name;
  }
}

TEST(MessageFile, CreatesAMissingFileAndRemovesAnEmptiedOne) {
  World world;
  world.MakeDir("\\V\\FORUM");
  MessageFile file(kFile);
  const Block only("only", {});
  EXPECT_EQ(file.RewriteBlock(0, nullptr), RewriteResult::Failed);
  EXPECT_FALSE(world.Exists("\\V\\FORUM\\SAMPLE.SYM"));

  EXPECT_EQ(file.RewriteBlock(0, &only), RewriteResult::Created);
  EXPECT_EQ(world.Read("\\V\\FORUM\\SAMPLE.SYM"), only.Bytes());

  EXPECT_EQ(file.RewriteBlock(0, nullptr), RewriteResult::Rewritten);
  EXPECT_FALSE(world.Exists("\\V\\FORUM\\SAMPLE.SYM"));
  EXPECT_TRUE(FolderNames(world).empty());

  EXPECT_EQ(MessageFile("C:\\NOWHERE\\X.SYM").RewriteBlock(0, &only), RewriteResult::Failed);
}

TEST(MessageFile, LinesAfterTheLastTerminator) {
  const Block fresh("new", {});
  struct Case {
    const char* name;
    std::string tail;
    int n;
    const Block* block;
    std::string after;
    RewriteResult result;
  } cases[] = {
      // Lines without a title are part of the next block and go when it is written.
      {"untitled tail, append", "stray\r\n", 3, &fresh, ThreeBlocks() + fresh.Bytes(), RewriteResult::Rewritten},
      // A titled tail is listed as a block of its own: appending ends it first...
      {"titled tail, append", "SUB:cut\r\nbody", 4, &fresh,
       ThreeBlocks() + "SUB:cut\r\nbody\r\n/POST\r\n" + fresh.Bytes(), RewriteResult::Rewritten},
      // ...replacing it or deleting it drops it.
      {"titled tail, replace", "SUB:cut\r\n", 3, &fresh, ThreeBlocks() + fresh.Bytes(), RewriteResult::Rewritten},
      {"titled tail, delete", "SUB:cut\r\n", 3, nullptr, ThreeBlocks(), RewriteResult::Rewritten},
      // A block that is not there is neither written nor deleted.
      {"beyond the end", "", 4, &fresh, ThreeBlocks(), RewriteResult::Failed},
      {"delete beyond the end", "", 3, nullptr, ThreeBlocks(), RewriteResult::Failed},
      {"negative", "", -1, &fresh, ThreeBlocks(), RewriteResult::Failed},
  };
  for (const Case& c : cases) {
    World world;
    world.Write("\\V\\FORUM\\SAMPLE.SYM", ThreeBlocks() + c.tail);
    EXPECT_EQ(MessageFile(kFile).RewriteBlock(c.n, c.block), c.result) << c.name;
    std::string expected = c.result == RewriteResult::Failed ? ThreeBlocks() + c.tail : c.after;
    EXPECT_EQ(world.Read("\\V\\FORUM\\SAMPLE.SYM"), expected) << c.name;
    EXPECT_EQ(FolderNames(world), std::vector<std::string>{"SAMPLE.SYM"}) << c.name;
  }
}

TEST(MessageFile, ANewBlockStartsALineEvenAfterALastLineWithoutItsEnd) {
  World world;
  const Block fresh("new", {});
  world.Write("\\V\\FORUM\\SAMPLE.SYM", "SUB:a\r\n/POST");
  ASSERT_EQ(MessageFile(kFile).RewriteBlock(1, &fresh), RewriteResult::Rewritten);
  EXPECT_EQ(world.Read("\\V\\FORUM\\SAMPLE.SYM"), "SUB:a\r\n/POST\r\n" + fresh.Bytes());
}

// A single-line field at its limit is read back whole; one byte more and the line end
// arrives as a chunk of its own, which the reader takes as an empty body line.
TEST(MessageFile, AFieldAtItsLimitIsReadBackWhole) {
  EXPECT_EQ(MaxFieldBytes("SUB:"), 122u);
  EXPECT_EQ(MaxFieldBytes("DATA:"), 121u);
  EXPECT_EQ(MaxFieldBytes("KEY:"), 122u);
  for (size_t extra : {0u, 1u}) {
    World world;
    world.MakeDir("\\V\\FORUM");
    const std::string title = Long('t', MaxFieldBytes("SUB:") + extra);
    MessageFile file(kFile);
    const Block block(title, {"body"});
    ASSERT_EQ(file.RewriteBlock(0, &block), RewriteResult::Created);
    TitledBlockParser parser;
    ASSERT_TRUE(file.ReadBlock(0, parser));
    EXPECT_EQ(parser.title, title);
    EXPECT_EQ(file.ListTitles(), std::vector<std::string>{title});
    const std::vector<std::string> body = extra ? std::vector<std::string>{"", "body"}
                                                : std::vector<std::string>{"body"};
    EXPECT_EQ(parser.bodyLines, body);
  }
}

TEST(MessageFile, ABodyLineBeginningWithTheTerminatorAddsABlock) {
  World world;
  world.MakeDir("\\V\\FORUM");
  const Block risky("t", {"/POST script"});
  MessageFile file(kFile);
  ASSERT_EQ(file.RewriteBlock(0, &risky), RewriteResult::Created);
  EXPECT_EQ(file.CountBlocks(), 2);
}

TEST(MessageFile, AnExistingFileThatCannotBeReadIsLeftAlone) {
  World world;
  world.MakeDir("\\V\\FORUM\\SAMPLE.SYM");  // something there, but not a readable file
  const Block fresh("new", {});
  EXPECT_EQ(MessageFile(kFile).RewriteBlock(0, &fresh), RewriteResult::Refused);
  EXPECT_EQ(FolderNames(world), std::vector<std::string>{"SAMPLE.SYM"});
  EXPECT_TRUE(std::filesystem::is_directory(world.Host("\\V\\FORUM\\SAMPLE.SYM")));
}

// A FIFO at the message file's place is not waited on: nothing is read or written.
TEST(MessageFile, AFifoIsNeitherReadNorReplaced) {
  World world;
  world.MakeDir("\\V\\FORUM");
  ASSERT_EQ(::mkfifo(world.Host("\\V\\FORUM\\SAMPLE.SYM").c_str(), 0600), 0);
  MessageFile file(kFile);
  EXPECT_TRUE(file.ListTitles().empty());
  EXPECT_EQ(file.CountBlocks(), 0);
  const Block fresh("new", {});
  EXPECT_EQ(file.RewriteBlock(0, &fresh), RewriteResult::Refused);
  EXPECT_EQ(platform::LastFileError().kind, platform::FileError::Kind::NotRegular);
  EXPECT_EQ(file.RewriteBlockByChunks(0, &fresh), RewriteResult::Refused);
  EXPECT_EQ(file.RewriteBlock(0, nullptr), RewriteResult::Refused);
  EXPECT_EQ(FolderNames(world), std::vector<std::string>{"SAMPLE.SYM"});
}

// The work file of an earlier version was shared by every message file of the folder: its
// content may be any of theirs, so it is never read as a file's content. It is set aside once.
TEST(MessageFile, AnOldWorkFileIsNeverAnyFilesContent) {
  World world;
  world.Write("\\V\\FORUM\\tesselin.wrk", ThreeBlocks());
  world.Write("\\V\\FORUM\\TESSELIN.W01", "set aside before");
  MessageFile file(kFile);
  EXPECT_TRUE(file.ListTitles().empty());
  EXPECT_EQ(file.CountBlocks(), 0);
  TitledBlockParser parser;
  EXPECT_FALSE(file.ReadBlock(0, parser));
  EXPECT_TRUE(ListPostTexts(file).empty());
  const Block fresh("new", {});
  EXPECT_EQ(file.RewriteBlock(0, &fresh), RewriteResult::Created);
  EXPECT_EQ(world.Read("\\V\\FORUM\\SAMPLE.SYM"), fresh.Bytes());
  EXPECT_EQ(file.RewriteBlockByChunks(0, nullptr), RewriteResult::Rewritten);
  EXPECT_FALSE(world.Exists("\\V\\FORUM\\SAMPLE.SYM"));

  EXPECT_EQ(SetAsideOldWorkFile(kFile), "C:\\V\\FORUM\\TESSELIN.W02");
  EXPECT_EQ(world.Read("\\V\\FORUM\\TESSELIN.W02"), ThreeBlocks());
  EXPECT_EQ(world.Read("\\V\\FORUM\\TESSELIN.W01"), "set aside before");
  EXPECT_EQ(SetAsideOldWorkFile(kFile), "");  // once
  EXPECT_EQ(FolderNames(world), (std::vector<std::string>{"TESSELIN.W01", "TESSELIN.W02"}));
}

// The upload list's own backup of an earlier version names its file: without the list it is
// the list's previous content, which the lists show and the next rewrite gives its name
// back; beside a whole list it is nobody's content and goes.
TEST(MessageFile, AFilesOwnBackupIsGivenBackOrRemovedForThatFileOnly) {
  const std::string uploads = "C:\\V\\FORUM\\A.UPL", backup = "C:\\V\\FORUM\\A.OLD";
  const std::string one = "LIB:1\r\nDATA:one\r\nNOTE:n\r\n", two = "LIB:2\r\nDATA:two\r\nNOTE:n\r\n";
  {
    World world;
    world.Write("\\V\\FORUM\\A.OLD", one);
    world.Write("\\V\\FORUM\\B.OLD", two);
    MessageFile file(uploads, backup, "NOTE:", "DATA:");
    EXPECT_EQ(file.ListTitles(), std::vector<std::string>{"one"});
    EXPECT_EQ(file.RewriteBlock(0, nullptr), RewriteResult::Rewritten);
    EXPECT_EQ(FolderNames(world), std::vector<std::string>{"B.OLD"});
  }
  {
    World world;
    world.Write("\\V\\FORUM\\A.UPL", one);
    world.Write("\\V\\FORUM\\A.OLD", two);
    MessageFile file(uploads, backup, "NOTE:", "DATA:");
    EXPECT_EQ(file.ListTitles(), std::vector<std::string>{"one"});
    const Block fresh("new", {});
    ASSERT_EQ(file.RewriteBlockByChunks(2, &fresh), RewriteResult::Failed);  // no upload 2
    EXPECT_EQ(FolderNames(world), std::vector<std::string>{"A.UPL"});
    EXPECT_EQ(world.Read("\\V\\FORUM\\A.UPL"), one);
  }
  {
    World world;
    world.Write("\\V\\FORUM\\A.UPL", one);
    world.Write("\\V\\FORUM\\A.OLD", two);
    platform::faults::FailNth(Op::Delete, 1);
    EXPECT_EQ(MessageFile(uploads, backup, "NOTE:", "DATA:").RewriteBlock(0, nullptr), RewriteResult::FileError);
    platform::faults::Clear();
    EXPECT_EQ(world.Read("\\V\\FORUM\\A.UPL"), one);
    EXPECT_EQ(world.Read("\\V\\FORUM\\A.OLD"), two);
  }
}

TEST(MessageFile, KeepsTheSpellingAndPermissionsOfTheFileOnDisk) {
  World world;
  world.Write("\\V\\FORUM\\sample.sym", ThreeBlocks());
  ::chmod(world.Host("\\V\\FORUM\\sample.sym").c_str(), 0640);
  const Block fresh("new", {});
  ASSERT_EQ(MessageFile(kFile).RewriteBlock(0, &fresh), RewriteResult::Rewritten);
  ASSERT_TRUE(world.Exists("\\V\\FORUM\\sample.sym"));
  EXPECT_FALSE(std::filesystem::exists(world.Host("\\V\\FORUM\\SAMPLE.SYM")));
  struct stat st;
  ASSERT_EQ(::stat(world.Host("\\V\\FORUM\\sample.sym").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A read error part way through: the parser got a part of the block, and ReadBlock says
// that the block was not read.
TEST(MessageFile, AReadErrorPartWayFailsReadBlock) {
  World world;
  world.Write("\\V\\FORUM\\SAMPLE.SYM", ThreeBlocks());
  MessageFile file(kFile);
  for (int n : {0, 1, 2}) {
    SCOPED_TRACE("block " + std::to_string(n));
    testing::ForEachFailingCall(
        Op::Read,
        [&](testing::Failure& none) {
          ChunkList whole;
          none.Arm();
          ASSERT_TRUE(file.ReadBlock(n, whole));
          ASSERT_GT(platform::faults::Count(Op::Read), 1);
        },
        [&](testing::Failure& failure) {
          ChunkList part;
          failure.Arm();
          EXPECT_FALSE(file.ReadBlock(n, part));
        });
  }
  EXPECT_EQ(world.Read("\\V\\FORUM\\SAMPLE.SYM"), ThreeBlocks());
}

// Enough blocks to be copied in several pieces.
std::string ManyBlocks() {
  std::string bytes;
  while (bytes.size() < (9 << 20)) bytes += ThreeBlocks();
  return bytes;
}

// Fails the Nth write, rename or delete, for N = 1, 2, ... until the rewrite succeeds; every
// failure must leave the file exactly as it was, with no work file behind.
TEST(MessageFile, AFailedRewriteLeavesTheFileAsItWas) {
  const Block fresh("new", {"body", Long('n', 150)});
  const std::string many = ManyBlocks();
  struct Case {
    const char* name;
    std::string before;  // empty: no file
    int n;
    const Block* block;
    RewriteResult success;
  } cases[] = {
      {"replace", ThreeBlocks(), 1, &fresh, RewriteResult::Rewritten},
      {"append", ThreeBlocks(), 3, &fresh, RewriteResult::Rewritten},
      {"delete", ThreeBlocks(), 0, nullptr, RewriteResult::Rewritten},
      {"delete the only block", kBlocks[0].Bytes(), 0, nullptr, RewriteResult::Rewritten},
      {"create", "", 0, &fresh, RewriteResult::Created},
      {"replace in a large file", many, 20000, &fresh, RewriteResult::Rewritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Op op : {Op::Write, Op::Rename, Op::Delete, Op::Read}) {
      std::optional<World> world;  // a new one for every run
      RewriteResult result = RewriteResult::Failed;
      testing::ForEachFailure(
          op,
          [&](testing::Failure& failure) {
            world.emplace();
            world->MakeDir("\\V\\FORUM");
            if (!c.before.empty()) world->Write("\\V\\FORUM\\SAMPLE.SYM", c.before);
            failure.Arm();
            result = MessageFile(kFile).RewriteBlock(c.n, c.block);
            // No replacement file is left, whatever failed.
            const std::vector<std::string> names = FolderNames(*world);
            EXPECT_TRUE(names.empty() || names == std::vector<std::string>{"SAMPLE.SYM"});
            return !failure.Hit();
          },
          [&](const testing::Failure&) {
            EXPECT_EQ(result, RewriteResult::FileError);
            if (c.before.empty())
              EXPECT_FALSE(world->Exists("\\V\\FORUM\\SAMPLE.SYM"));
            else
              EXPECT_TRUE(world->Read("\\V\\FORUM\\SAMPLE.SYM") == c.before);
          },
          1000);
      EXPECT_EQ(result, c.success);
    }
  }
}

}  // namespace
}  // namespace tesselin
