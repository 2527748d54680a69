// The fast scan of message files against the chunk reader, and the rewrite that copies byte
// ranges against the rewrite chunk by chunk: the same chunks, titles and bytes.
#include "platform/chunk_scan.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <utility>

#include "messages/message_file.h"
#include "platform/faults.h"
#include "platform/text_file.h"
#include "support/child_process.h"
#include "support/world.h"

namespace tesselin {
namespace {

using platform::faults::Op;
using testing::World;

constexpr const char* kFile = "C:\\V\\FORUM\\SAMPLE.SYM";
constexpr const char* kCopy = "C:\\V\\FORUM\\COPY.SYM";

std::string Long(char c, size_t n) { return std::string(n, c); }

// Files that reach every rule: lines around the 127-byte chunk edge, keywords in a long
// line's later chunks, long terminator lines, tails with and without titles and line ends,
// and the bytes that text-mode reading changes (bare LF, lone CR, Ctrl-Z).
std::vector<std::string> Samples() {
  const std::string a = "SUB:a\r\nbody\r\n/POST\r\n";
  return {
      "",
      a,
      a + a + a,
      a + "SUB:tail\r\nbody",
      a + "SUB:tail\r\n",
      a + "stray\r\n",
      a + "stray",
      "SUB:only a tail",
      "/POST",
      "/POST\r\n/POST\r\n",
      "SUB:" + Long('t', 123) + "\r\n/POST\r\n" + a,
      "SUB:" + Long('t', 122) + "\r\nbody\r\n/POST\r\n" + a,
      "SUB:x\r\n" + Long('b', 127) + "/POST in a chunk\r\n" + a,
      "SUB:x\r\n" + Long('b', 254) + "SUB:late title\r\n/POST\r\n" + a,
      "SUB:x\r\n/POST" + Long('p', 130) + "\r\n" + a,  // a long terminator line
      "SUB:x\r\n/POST" + Long('p', 122) + "\r\n" + a,  // exactly 127 bytes
      "SUB:x\r\n/POST" + Long('p', 121) + "\r\n" + a,  // 126 bytes
      "SUB:x\r\n/POST" + Long('p', 249) + "\r\n" + a,  // 254 bytes
      "SUB:x\r\n/POST" + Long('p', 130),               // at the end of the file
      "NOHEAD\r\nno title\r\n/POST\r\nSUB:one\r\nSUB:two\r\n/POST\r\n",
      a + "SUB:bare\nLF\n/POST\n" + a,
      a + "SUB:lone\rCR\r\n/POST\r\n" + a,
      a + "SUB:end\r\n/POST\r\n\x1a" + a,
      a + "\r",
      "\r\n\r\n" + a,
      "SUB:\x82\xa0\r\n" + Long('\x82', 300) + "\r\n/POST\r\n",
  };
}

// Blocks of 60-byte lines, `megabytes` long.
std::string LargeFile(size_t megabytes) {
  std::string bytes;
  for (int b = 0; bytes.size() < megabytes << 20; ++b) {
    bytes += "SUB:block " + std::to_string(b) + "\r\n";
    for (int i = 0; i < 20; ++i) bytes += Long('x', 60) + "\r\n";
    bytes += "/POST\r\n";
  }
  return bytes;
}

struct Found {
  int keyword;
  std::string text;
  uint64_t offset = 0, end = 0;
  bool operator==(const Found&) const = default;
};

// The keyword chunks the chunk reader gives (without their places in the file).
std::vector<Found> ChunksOfTheReader(const char* dosPath) {
  std::vector<Found> expected;
  platform::ChunkReader reader;
  EXPECT_EQ(reader.Open(dosPath), platform::OpenResult::Ok);
  std::string_view chunk;
  while (reader.ReadChunkView(chunk)) {
    if (chunk.starts_with("/POST"))
      expected.push_back({0, std::string(ChunkText(chunk))});
    else if (chunk.starts_with("SUB:"))
      expected.push_back({1, std::string(ChunkText(chunk))});
  }
  return expected;
}

struct Scanned {
  std::vector<Found> found;
  ScanSummary summary;
};

// Scans the file the one way or the other; `each` is called with every chunk found.
Scanned ScanFile(const World& world, const char* dosPath, ScanReading reading,
                 const std::function<void(const ScannedChunk&)>& each = {},
                 ScanFor scanFor = ScanFor::ChunksAndPlainText) {
  Scanned scanned;
  int fd = ::open(world.Host(dosPath).c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  scanned.summary = ChunkScanner("/POST", "SUB:", reading, scanFor).Scan(fd, [&](const ScannedChunk& c) {
    scanned.found.push_back({c.keyword, std::string(c.text), c.offset, c.end});
    if (each) each(c);
  });
  ::close(fd);
  return scanned;
}

std::vector<Found> WithoutPlaces(std::vector<Found> found) {
  for (Found& f : found) f.offset = f.end = 0;
  return found;
}

constexpr ScanReading kBothWays[] = {ScanReading::MapWhenPossible, ScanReading::ByRead};

// Checks the scan of the file both ways against the chunk reader: the same chunks, in their
// places, and the summary the bytes call for.
void ExpectTheChunksOfTheReader(const World& world, const std::string& bytes) {
  const std::vector<Found> expected = ChunksOfTheReader(kFile);
  for (ScanReading reading : kBothWays) {
    Scanned scanned = ScanFile(world, kFile, reading, [&](const ScannedChunk& c) {
      // The chunk's place in the file: it starts with its text, and ends after it or its line
      // end (CR LF, or a bare LF).
      EXPECT_EQ(bytes.substr(c.offset, c.text.size()), c.text);
      const size_t after = c.offset + c.text.size();
      EXPECT_EQ(c.end, after + (c.endsLine ? (bytes[after] == '\r' ? 2 : 1) : 0));
    });
    const ScanSummary& summary = scanned.summary;
    EXPECT_EQ(WithoutPlaces(scanned.found), expected) << ::testing::PrintToString(bytes);
    bool plain = bytes.find('\x1a') == std::string::npos;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) plain = false;
      if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) plain = false;
    }
    EXPECT_EQ(summary.plainText, plain) << ::testing::PrintToString(bytes);
    EXPECT_FALSE(summary.readFailed);
    if (plain) {
      EXPECT_EQ(summary.size, bytes.size());
      EXPECT_EQ(summary.endsWithLineEnd, !bytes.empty() && bytes.back() == '\n');
    }
    // The same chunks when the line ends are not worked out.
    const Scanned chunksOnly = ScanFile(world, kFile, reading, {}, ScanFor::Chunks);
    EXPECT_EQ(chunksOnly.found, scanned.found);
    EXPECT_FALSE(chunksOnly.summary.plainText);
  }
}

TEST(ChunkScan, FindsTheChunksTheChunkReaderGives) {
  World world;
  std::mt19937 random(7);
  std::vector<std::string> files = Samples();
  // Random files of the bytes that matter, with lines of every length.
  const std::string alphabet[] = {"a", "\r\n", "\n", "\r", "SUB:", "/POST", Long('x', 60), "\x82\xa0"};
  for (int f = 0; f < 200; ++f) {
    std::string bytes;
    for (int piece = random() % 60; piece > 0; --piece) bytes += alphabet[random() % std::size(alphabet)];
    files.push_back(bytes);
  }
  for (const std::string& bytes : files) {
    world.Write(kFile, bytes);
    ExpectTheChunksOfTheReader(world, bytes);
  }
}

// Files of many buffers: keyword first bytes inside lines and at the ends of 64-byte steps,
// lines around the chunk edge and across buffer ends, bare LFs and lone CRs here and there,
// and a Ctrl-Z late in one of them.
TEST(ChunkScan, FindsTheChunksOfLargeFilesInEveryBuffer) {
  World world;
  std::mt19937 random(11);
  const std::string common[] = {"a",
                                "\r\n",
                                "\r\n",
                                "S",
                                "/",
                                "SUB:",
                                "/POST",
                                Long('x', 61),
                                Long('x', 126),
                                Long('x', 127),
                                Long('x', 300),
                                "\x82\xa0"};
  const std::string rare[] = {"\n", "\r", "\r\r\n", Long('y', 300000)};
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE("file " + std::to_string(f));
    std::string bytes;
    while (bytes.size() < (size_t{1} << 20) + 12345 * static_cast<size_t>(f)) {
      if (random() % 1000 == 0 && f != 0)
        bytes += rare[random() % std::size(rare)];
      else
        bytes += common[random() % std::size(common)];
    }
    if (f == 3) bytes.insert(bytes.size() - 1000, "\x1a");
    world.Write(kFile, bytes);
    ExpectTheChunksOfTheReader(world, bytes);
  }
}

// Title lines of every length across the ends of the buffers, each followed by a line that
// holds no keyword's first byte: the scan tells a title line open at the end of a buffer
// wherever it starts.
TEST(ChunkScan, FindsTheTitleLinesOpenAtTheEndOfABuffer) {
  World world;
  std::mt19937 random(5);
  std::string bytes;
  while (bytes.size() < (size_t{6} << 20))
    bytes += "SUB:" + Long('t', 60 + random() % 150) + "\r\n" + Long('x', random() % 130) + "\r\n";
  world.Write(kFile, bytes);
  ExpectTheChunksOfTheReader(world, bytes);
}

// A failed read, at every read of a file of several buffers: the mapped scan fails where
// the reads fail, with the same chunks found before.
TEST(ChunkScan, AMappedScanFailsAtTheReadsThatFail) {
  World world;
  world.Write(kFile, LargeFile(1) + "SUB:" + Long('t', 600000) + "\r\n/POST\r\n");
  platform::faults::Clear();
  ScanFile(world, kFile, ScanReading::ByRead);
  const long reads = platform::faults::Count(Op::Read);
  platform::faults::Clear();
  ScanFile(world, kFile, ScanReading::MapWhenPossible);
  ASSERT_EQ(platform::faults::Count(Op::Read), reads);
  ASSERT_GT(reads, 5);
  for (long n = 1; n <= reads; ++n) {
    SCOPED_TRACE("read " + std::to_string(n));
    platform::faults::FailNth(Op::Read, n);
    const Scanned byRead = ScanFile(world, kFile, ScanReading::ByRead);
    platform::faults::FailNth(Op::Read, n);
    const Scanned mapped = ScanFile(world, kFile, ScanReading::MapWhenPossible);
    platform::faults::Clear();
    EXPECT_TRUE(byRead.summary.readFailed);
    EXPECT_TRUE(mapped.summary.readFailed);
    EXPECT_FALSE(mapped.summary.plainText);
    EXPECT_EQ(mapped.found, byRead.found);
  }
}

// A file cut short or grown while a scan has it mapped: no signal ends the program. The
// pages cut off end the scan as a read error after the chunks found before; bytes added
// are read as the reads read them.
TEST(ChunkScan, AFileThatChangesWhileMappedIsScannedSafely) {
  const std::string bytes = LargeFile(6);  // mapped in pieces
  const std::vector<Found> whole = [&] {
    World world;
    world.Write(kFile, bytes);
    return ScanFile(world, kFile, ScanReading::ByRead).found;
  }();
  for (off_t cut : {off_t{0}, off_t{5000}, off_t{300000}, off_t{1500000}, off_t{5000000}}) {
    SCOPED_TRACE("cut to " + std::to_string(cut));
    World world;
    world.Write(kFile, bytes);
    bool done = false;
    const Scanned scanned = ScanFile(world, kFile, ScanReading::MapWhenPossible, [&](const ScannedChunk&) {
      if (!std::exchange(done, true)) {
        ASSERT_EQ(::truncate(world.Host(kFile).c_str(), cut), 0);
      }
    });
    EXPECT_TRUE(scanned.summary.readFailed);
    EXPECT_FALSE(scanned.summary.plainText);
    ASSERT_LE(scanned.found.size(), whole.size());
    EXPECT_TRUE(std::equal(scanned.found.begin(), scanned.found.end(), whole.begin()));
  }
  const std::string more = "SUB:added\r\nbody\r\n/POST\r\n";
  std::vector<Found> grown[2];
  for (ScanReading reading : kBothWays) {
    World world;
    world.Write(kFile, bytes);
    bool done = false;
    const Scanned scanned = ScanFile(world, kFile, reading, [&](const ScannedChunk&) {
      if (std::exchange(done, true)) return;
      std::ofstream(world.Host(kFile), std::ios::binary | std::ios::app) << more;
    });
    EXPECT_FALSE(scanned.summary.readFailed);
    EXPECT_EQ(scanned.summary.size, bytes.size() + more.size());
    grown[reading == ScanReading::ByRead] = scanned.found;
  }
  EXPECT_EQ(grown[0], grown[1]);
  ASSERT_EQ(grown[0].size(), whole.size() + 2);
  EXPECT_EQ(grown[0][whole.size()].text, "SUB:added");
}

// A SIGBUS that does not come from a scan's mapping ends the program as before.
TEST(ChunkScan, ALostPageElsewhereStillEndsTheProgram) {
  constexpr int kNotMade = 3, kSurvived = 4;
  World world;
  world.Write(kFile, LargeFile(1));
  world.Write(kCopy, LargeFile(1));
  const int status = testing::RunInChild([&] {
    ScanFile(world, kFile, ScanReading::MapWhenPossible);  // the scan's handler is in place
    const int fd = ::open(world.Host(kCopy).c_str(), O_RDONLY);
    void* map = ::mmap(nullptr, 1 << 20, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED || ::truncate(world.Host(kCopy).c_str(), 0) != 0) return kNotMade;
    (void)static_cast<const volatile char*>(map)[500000];  // SIGBUS
    return kSurvived;
  });
  // Killed, or ended by the sanitizer's report of the signal.
  EXPECT_TRUE(status == testing::kChildKilled || status == 1) << status;
}

TEST(ChunkScan, ALineLongerThanTheBufferIsTakenChunkByChunk) {
  World world;
  const std::string line = Long('x', (3 << 20) + 5);
  std::string bytes = "SUB:a\r\n" + line + "\r\n/POST\r\n";
  // Keywords at chunk starts deep inside the long line, across buffer refills.
  for (size_t at = 127 * 8000; at + 5 < line.size(); at += 127 * 9001) bytes.replace(7 + at, 5, "/POST");
  world.Write(kFile, bytes);
  MessageFile file(kFile);
  EXPECT_EQ(file.ListTitles(), file.ListTitlesByChunks());
  EXPECT_EQ(file.CountBlocks(), static_cast<int>(file.ListTitlesByChunks().size()));
  EXPECT_EQ(file.CountBlocks(), 3);  // two terminators found in the long line, one after it
}

class Fresh : public MessageBlock {
 public:
  void WriteTo(BlockOutput& out) const override {
    out.WriteLine("SUB:new");
    out.WriteLine("line");
    out.WriteLine("/POST");
  }
};

// A byte that makes a file other than plain CR LF text, put at the end of the first body
// line that ends after `at`; `where` is set to its offset.
enum class Bad { BareLf, LoneCr, CtrlZ };
std::string WithBadByte(std::string bytes, size_t at, Bad bad, size_t* where = nullptr) {
  size_t last = bytes.find("x\r\n", at);
  if (bad == Bad::BareLf) bytes.erase(++last, 1);  // the LF stands where its CR was
  if (bad == Bad::LoneCr) bytes[last] = '\r';
  if (bad == Bad::CtrlZ) bytes[last] = '\x1a';
  if (where) *where = last;
  return bytes;
}

// The number of the block that holds byte `at`: the terminators before it.
int BlockAt(const std::string& bytes, size_t at) {
  int n = 0;
  for (size_t t = bytes.find("/POST\r\n"); t != std::string::npos && t + 7 <= at; t = bytes.find("/POST\r\n", t + 1))
    ++n;
  return n;
}

TEST(ChunkScan, TellsHowFarItHasComeAndStopsWhenAsked) {
  World world;
  const std::string plain = LargeFile(2) + "SUB:" + Long('t', 3 << 20) + "\r\n/POST\r\n";  // and a very long line
  for (Bad bad : {Bad::BareLf, Bad::LoneCr}) {
    size_t badAt = 0;
    const std::string bytes = WithBadByte(plain, 1 << 20, bad, &badAt);
    world.Write(kFile, bytes);
    int fd = ::open(world.Host(kFile).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    uint64_t lastPassed = 0, lastChunkEnd = 0;
    int calls = 0;
    ScanSummary summary = ChunkScanner("/POST", "SUB:")
                              .Scan(
                                  fd, [&](const ScannedChunk& c) { lastChunkEnd = c.end; },
                                  [&](const ScanProgress& progress) {
                                    EXPECT_GT(progress.passed, lastPassed);
                                    lastPassed = progress.passed;
                                    EXPECT_LE(lastChunkEnd, progress.passed);
                                    // A line start, or a chunk start inside the long line.
                                    EXPECT_TRUE(bytes[progress.passed - 1] == '\n' ||
                                                bytes[progress.passed - 1] == 't');
                                    EXPECT_EQ(progress.plainText, progress.passed <= badAt) << progress.passed;
                                    return ++calls < 12;
                                  });
    ::close(fd);
    EXPECT_EQ(calls, 12);
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.size, lastPassed);
    EXPECT_LE(lastChunkEnd, lastPassed);  // nothing handed over after the stop
    EXPECT_FALSE(summary.plainText);
  }
  // A scan that is not stopped tells of the whole file, long line and all.
  world.Write(kFile, plain);
  int fd = ::open(world.Host(kFile).c_str(), O_RDONLY);
  uint64_t lastPassed = 0;
  ScanSummary summary = ChunkScanner("/POST", "SUB:")
                            .Scan(
                                fd, [](const ScannedChunk&) {},
                                [&](const ScanProgress& p) {
                                  EXPECT_TRUE(p.plainText);
                                  lastPassed = p.passed;
                                  return true;
                                });
  ::close(fd);
  EXPECT_FALSE(summary.stopped);
  EXPECT_TRUE(summary.plainText);
  EXPECT_EQ(summary.size, plain.size());
  EXPECT_GT(lastPassed, plain.size() - (1 << 20));
}

// The copy begins while the scan goes on; a byte found after that, which rules the copy out,
// turns the rewrite to the chunk rewrite, with the same result. A write that failed before
// that was found fails the rewrite.
TEST(ChunkScan, ABadByteFoundAfterTheCopyingBeganTurnsToTheChunkRewrite) {
  const Fresh fresh;
  const std::string plain = LargeFile(6);
  const size_t late = 5 << 20;  // past the first piece handed to the copier
  const int lastBlock = BlockAt(plain, plain.size()) - 1;
  constexpr int kAtBad = -1, kAfterBad = -2;  // the block that holds the bad byte, the next
  struct Case {
    const char* name;
    Bad bad;
    size_t at;
    int n;
    bool replace;
  } cases[] = {
      {"bare LF before the block replaced", Bad::BareLf, late, lastBlock, true},
      {"lone CR before the block deleted", Bad::LoneCr, late, lastBlock, false},
      {"Ctrl-Z before the block appended", Bad::CtrlZ, late, kAfterBad, true},
      {"bare LF after the block replaced", Bad::BareLf, late, 1, true},
      {"lone CR after the block deleted", Bad::LoneCr, late, 1, false},
      {"lone CR in the block replaced", Bad::LoneCr, late, kAtBad, true},
      {"Ctrl-Z in the block deleted", Bad::CtrlZ, late, kAtBad, false},
      {"bare LF in the last lines", Bad::BareLf, plain.size() - 200, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = WithBadByte(plain, c.at, c.bad);
    const int n = c.n >= 0 ? c.n : BlockAt(bytes, c.at) + (c.n == kAfterBad ? 1 : 0);
    const MessageBlock* block = c.replace ? &fresh : nullptr;
    World world;
    world.Write(kFile, bytes);
    world.Write(kCopy, bytes);
    EXPECT_EQ(MessageFile(kFile).RewriteBlock(n, block), MessageFile(kCopy).RewriteBlockByChunks(n, block));
    EXPECT_TRUE(world.Read(kFile) == world.Read(kCopy));
    EXPECT_FALSE(world.Exists("\\V\\FORUM\\TESSELIN.WRK"));

    world.Write(kFile, bytes);
    platform::faults::FailNth(Op::Write, 1);
    EXPECT_EQ(MessageFile(kFile).RewriteBlock(n, block), RewriteResult::FileError);
    platform::faults::Clear();
    EXPECT_TRUE(world.Read(kFile) == bytes);
    EXPECT_FALSE(world.Exists("\\V\\FORUM\\TESSELIN.WRK"));
  }
}

// Every replace, append and delete, both ways, on every sample: the same result and bytes.
TEST(ChunkScan, TheRangeRewriteWritesTheBytesOfTheChunkRewrite) {
  const Fresh fresh;
  for (const std::string& bytes : Samples()) {
    World world;
    world.Write(kFile, bytes);
    MessageFile file(kFile);
    EXPECT_EQ(file.ListTitles(), file.ListTitlesByChunks()) << ::testing::PrintToString(bytes);
    const int count = static_cast<int>(file.ListTitlesByChunks().size());
    EXPECT_EQ(file.CountBlocks(), count) << ::testing::PrintToString(bytes);
    for (int n = -1; n <= count + 1; ++n) {
      for (const MessageBlock* block :
           {static_cast<const MessageBlock*>(&fresh), static_cast<const MessageBlock*>(nullptr)}) {
        SCOPED_TRACE(::testing::PrintToString(bytes) + " n " + std::to_string(n) + (block ? " block" : " delete"));
        world.Write(kFile, bytes);
        world.Write(kCopy, bytes);
        RewriteResult byChunks = MessageFile(kCopy).RewriteBlockByChunks(n, block);
        RewriteResult byRanges = MessageFile(kFile).RewriteBlock(n, block);
        EXPECT_EQ(byRanges, byChunks);
        EXPECT_EQ(world.Exists(kFile), world.Exists(kCopy));
        EXPECT_EQ(world.Read(kFile), world.Read(kCopy));
      }
    }
  }
}

// In a folder where no work file can be made, both ways give the same answer, and the file
// stays as it was.
TEST(ChunkScan, WithoutAWorkFileBothRewritesGiveTheSameAnswer) {
  const Fresh fresh;
  const std::string one = "SUB:a\r\nbody\r\n/POST\r\n";
  World world;
  world.Write(kFile, one);
  world.Write(kCopy, one);
  ::chmod(world.Root().c_str(), 0755);
  ::chmod(world.Host("C:\\V").c_str(), 0755);
  ::chmod(world.Host("C:\\V\\FORUM").c_str(), 0755);  // not writable by nobody
  // The files are nobody's own, so that only the folder refuses.
  ASSERT_EQ(::chown(world.Host(kFile).c_str(), testing::NobodyUid(), static_cast<gid_t>(-1)), 0);
  ASSERT_EQ(::chown(world.Host(kCopy).c_str(), testing::NobodyUid(), static_cast<gid_t>(-1)), 0);
  ::chmod(world.Host(kFile).c_str(), 0644);
  ::chmod(world.Host(kCopy).c_str(), 0644);
  // As the user nobody, since the tests may run as root, who writes every folder.
  EXPECT_EQ(testing::RunInChild(
                [&] {
                  int failures = 0;
                  for (int n : {0, 1, 2}) {
                    for (const MessageBlock* block :
                         {static_cast<const MessageBlock*>(&fresh), static_cast<const MessageBlock*>(nullptr)}) {
                      RewriteResult byRanges = MessageFile(kFile).RewriteBlock(n, block);
                      RewriteResult byChunks = MessageFile(kCopy).RewriteBlockByChunks(n, block);
                      if (byRanges != byChunks) ++failures;
                      if (n == 0 && !block && byRanges != RewriteResult::FileError) ++failures;  // the file cannot go
                      if (n == 0 && block && byRanges != RewriteResult::Failed) ++failures;      // nor be rewritten
                    }
                  }
                  return failures;
                },
                true),
            0);
  EXPECT_EQ(world.Read(kFile), one);
  EXPECT_FALSE(world.Exists("\\V\\FORUM\\TESSELIN.WRK"));
}

}  // namespace
}  // namespace tesselin
