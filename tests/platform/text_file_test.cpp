#include "platform/text_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <random>

#include "platform/dos_fs.h"
#include "platform/faults.h"
#include "support/world.h"

namespace tesselin::platform {
namespace {

using testing::World;

std::vector<std::string> Chunks(const World& world, std::string_view bytes) {
  world.Write("\\IN.TXT", bytes);
  ChunkReader reader;
  EXPECT_EQ(reader.Open("C:\\IN.TXT"), OpenResult::Ok);
  std::vector<std::string> chunks;
  std::string chunk;
  while (reader.ReadChunk(chunk)) chunks.push_back(chunk);
  return chunks;
}

TEST(ChunkReader, ReadsTextModeChunksOfAtMost127Bytes) {
  World world;
  struct Case {
    std::string in;
    std::vector<std::string> out;
  } cases[] = {
      {"A\r\nB\n", {"A\n", "B\n"}},
      {"A\rB\r\n", {"A\rB\n"}},  // a lone CR stays
      {"last", {"last"}},
      {std::string(200, 'x') + "\r\n", {std::string(127, 'x'), std::string(73, 'x') + "\n"}},
      {std::string(127, 'x') + "\r\n", {std::string(127, 'x'), "\n"}},
      {"A\r\n\x1a" "after", {"A\n"}},  // Ctrl-Z ends a text file
      {std::string("N\0L\r\n", 5), {std::string("N\0L\n", 4)}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Chunks(world, c.in), c.out) << c.in;
}

TEST(ChunkReader, CrLfAcrossTheBufferEdgeIsOneLineFeed) {
  World world;
  std::string big;
  while (big.size() < 64 * 1024 - 1) big += std::string(99, 'a') + "\r\n";
  big.resize(64 * 1024 - 1);
  big += "\r\nz";
  auto chunks = Chunks(world, big);
  ASSERT_GE(chunks.size(), 2u);
  EXPECT_EQ(chunks[chunks.size() - 2].back(), '\n');
  EXPECT_EQ(chunks.back(), "z");
  for (const auto& c : chunks) EXPECT_EQ(c.find('\r'), std::string::npos);
}

// Reading the rest in bulk gives the same text as reading it chunk by chunk, wherever the
// bulk read starts: CR LF across the buffer edge, lone CRs and LFs, and Ctrl-Z included.
TEST(ChunkReader, BulkReadGivesWhatTheChunksGive) {
  World world;
  std::mt19937 random(7);
  const char alphabet[] = {'a', 'b', '\r', '\n', '\r', '\n', 'c', '\x1a'};
  for (size_t size : {0ul, 1ul, 200ul, 65535ul, 65536ul, 65537ul, 200000ul}) {
    for (int round = 0; round < 4; ++round) {
      std::string bytes(size, 'x');
      for (char& c : bytes) c = alphabet[random() % (round == 0 ? 7 : 8)];
      if (size > 65536) bytes[65535] = '\r', bytes[65536] = '\n';
      world.Write("\\IN.TXT", bytes);
      std::string expected, chunk;
      ChunkReader whole;
      ASSERT_EQ(whole.Open("C:\\IN.TXT"), OpenResult::Ok);
      while (whole.ReadChunk(chunk)) expected += chunk;
      for (int chunksFirst : {0, 1, 5}) {
        ChunkReader reader;
        ASSERT_EQ(reader.Open("C:\\IN.TXT"), OpenResult::Ok);
        std::string got;
        for (int k = 0; k < chunksFirst && reader.ReadChunk(chunk); ++k) got += chunk;
        while (reader.ReadBulk(chunk)) got += chunk;
        EXPECT_EQ(got, expected) << size << " " << round << " " << chunksFirst;
      }
    }
  }
}

TEST(ChunkReader, TellsMissingFromUnreadable) {
  World world;
  world.MakeDir("\\DIR");
  ChunkReader reader;
  EXPECT_EQ(reader.Open("C:\\NONE.TXT"), OpenResult::Missing);
  EXPECT_EQ(reader.Open("C:\\DIR"), OpenResult::Unreadable);
  world.Write("\\LOCKED.TXT", "x");
  ::chmod(world.Host("\\LOCKED.TXT").c_str(), 0);
  if (::geteuid() != 0) {
    EXPECT_EQ(reader.Open("C:\\LOCKED.TXT"), OpenResult::Unreadable);
  }
}

TEST(ChunkReader, ReadLineSkipsEmptyChunks) {
  World world;
  world.Write("\\IN.TXT", "A\r\n\r\n\nB");
  ChunkReader reader;
  ASSERT_EQ(reader.Open("C:\\in.txt"), OpenResult::Ok);
  std::string line;
  std::vector<std::string> lines;
  while (reader.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"A", "B"}));
}

TEST(TextWriter, WritesCrLfAndReportsInjectedFailures) {
  World world;
  TextWriter writer;
  ASSERT_TRUE(writer.Open("C:\\OUT.TXT", WriteMode::Truncate));
  EXPECT_TRUE(writer.Write("A\nB"));
  EXPECT_TRUE(writer.WriteLine(""));
  EXPECT_TRUE(writer.WriteBytes("\n"));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(world.Read("\\OUT.TXT"), "A\r\nB\r\n\n");

  ASSERT_TRUE(writer.Open("C:\\OUT.TXT", WriteMode::Append));
  faults::FailNth(faults::Op::Write, 2);
  EXPECT_TRUE(writer.Write("C"));
  EXPECT_FALSE(writer.Write("D"));
  EXPECT_FALSE(writer.Write("E"));
  EXPECT_FALSE(writer.Close());
  EXPECT_FALSE(writer.Open("C:\\OUT.TXT", WriteMode::CreateNew));
}

TEST(FileReplacement, OldFileStaysUntilTheNewOneIsComplete) {
  World world;
  world.Write("\\S.DAT", "old");
  ::chmod(world.Host("\\S.DAT").c_str(), 0640);
  for (long n = 1;; ++n) {
    faults::Clear();
    faults::FailNth(faults::Op::Write, n);
    bool ok;
    {
      FileReplacement file;
      ok = file.Begin("C:\\s.dat") && file.WriteLine("new") && file.WriteLine("text") && file.Commit();
    }
    if (ok) break;
    EXPECT_EQ(world.Read("\\S.DAT"), "old") << n;
    EXPECT_EQ(Dos().Find("C:\\*.*").size(), 1u) << "temporary file left at write " << n;
  }
  faults::Clear();
  faults::FailNth(faults::Op::Rename, 1);
  {
    FileReplacement file;
    EXPECT_TRUE(file.Begin("C:\\S.DAT") && file.Write("x"));
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(world.Read("\\S.DAT"), "new\r\ntext\r\n");
  EXPECT_EQ(Dos().Find("C:\\*.*").size(), 1u);
  struct stat st;
  ::stat(world.Host("\\S.DAT").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(FileReplacement, WritesThroughSymbolicLinksAndRefusesFolders) {
  World world;
  world.Write("\\REAL\\S.DAT", "old");
  std::filesystem::create_symlink(world.Host("\\REAL\\S.DAT"), world.Host("\\LINK.DAT"));
  FileReplacement file;
  ASSERT_TRUE(file.Begin("C:\\LINK.DAT"));
  ASSERT_TRUE(file.Write("new") && file.Commit());
  EXPECT_TRUE(std::filesystem::is_symlink(world.Host("\\LINK.DAT")));
  EXPECT_EQ(world.Read("\\REAL\\S.DAT"), "new");
  world.MakeDir("\\DIR.DAT");
  EXPECT_FALSE(file.Begin("C:\\DIR.DAT"));
}

}  // namespace
}  // namespace tesselin::platform
