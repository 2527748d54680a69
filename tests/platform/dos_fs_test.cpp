/*
 * Asks for files by DOS path through Dos() after World has written them under their host spelling,
 * so a lookup has to bridge differences of case, separators and character encoding. World supplies
 * the folder behind drive C, and world.Host() gives the host path that a DOS path should resolve
 * to. Path arithmetic and wildcard matching are checked on text alone, then resolving, listing,
 * renaming and removing on real files. The last test builds drive maps from the environment and
 * from assignments.
 */
#include "platform/dos_fs.h"

#include <gtest/gtest.h>

#include "support/world.h"

namespace tesselin::platform {
namespace {

using testing::World;

TEST(DosPath, AbsoluteAppliesDriveCurrentDirectoryAndDots) {
  World world;
  world.MakeDir("\\V\\FORUM");
  // The folder is \V on disk but is entered as "c:\v". The cases that start from the current
  // directory expect "v", so the typed spelling is kept, while the drive letter comes out in upper
  // case.
  ASSERT_TRUE(Dos().ChangeDirectory("c:\\v"));
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"c:\\V\\X.DAT", "C:\\V\\X.DAT"},
      {"X.DAT", "C:\\v\\X.DAT"},
      {"\\A\\B", "C:\\A\\B"},
      {"..\\..\\..\\A", "C:\\A"},
      {"C:FORUM\\.\\N.SYM", "C:\\v\\FORUM\\N.SYM"},
      {"C:/V/FORUM/", "C:\\V\\FORUM"},
      {"C:\\", "C:\\"},
      // 0x5C as the second byte of a double-byte character is no separator.
      {"C:\\\x95\x5C\\A", "C:\\\x95\x5C\\A"},
  };
  // Steps above the root are dropped: from C:\v, three ".." and then A give C:\A. "C:FORUM"
  // without a backslash after the colon starts at the current directory, not at the root.
  for (const Case& c : cases) EXPECT_EQ(Dos().Absolute(c.in), c.out) << c.in;
}

TEST(DosPath, ResolvesWithoutRegardToCaseExactSpellingFirst) {
  World world;
  world.Write("\\Velk\\Forum\\fnet.sym", "x");
  world.Write("\\Velk\\Forum\\FNET.SYM", "y");
  // Both files match both requests once case is ignored, so the exact spelling must be tried first
  // for the file name even though the folders above it matched only by case folding.
  EXPECT_EQ(*Dos().Resolve("C:\\VELK\\FORUM\\FNET.SYM"), world.Host("\\Velk\\Forum\\FNET.SYM"));
  EXPECT_EQ(*Dos().Resolve("C:\\velk\\forum\\fnet.sym"), world.Host("\\Velk\\Forum\\fnet.sym"));
  // A new file keeps the spelling given, inside the folder as it is spelled on disk.
  EXPECT_EQ(*Dos().Resolve("C:\\VELK\\FORUM\\New.M1"), world.Host("\\Velk\\Forum\\New.M1"));
  // A letter without a drive gives no path at all, unlike the missing New.M1, which still resolves
  // to a place where it can be created.
  EXPECT_FALSE(Dos().Resolve("Q:\\X").has_value());
}

TEST(DosPath, JapaneseNamesMapToUtf8HostNames) {
  World world;
  // "表" is 0x95 0x5C in Shift-JIS.
  world.Write("\\\xE8\xA1\xA8\\a.txt", "x");
  EXPECT_TRUE(Dos().IsFile("C:\\\x95\x5C\\A.TXT"));
  auto found = Dos().Find("C:\\*.*");
  ASSERT_EQ(found.size(), 1u);
  // The UTF-8 host name comes back as its two Shift-JIS bytes, so a found name can be put straight
  // into another DOS path.
  EXPECT_EQ(found[0].name, "\x95\x5C");
  EXPECT_TRUE(found[0].isDirectory);
}

TEST(DosPath, WildcardsFollowDosRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"NAME.M*", "name.m12", true}, {"NAME.M*", "NAME.MES", true}, {"NAME.M*", "NAME.LIB", false},
      {"BBS.*", "BBS.1", true},      {"BBS.*", "BBS", true},        {"BBS.*", "BBSX.1", false},
      {"*.*", "README", true},       {"A?C", "abc", true},          {"A?C", "ac", false},
      {"*.TBL", "X.tbl", true},      {"*.TBL", "X.TBLX", false},
  };
  // "BBS.*" takes "BBS" because a name without a dot counts as having an empty extension, but not
  // "BBSX.1", since nothing before the dot stands for the X. A "?" needs a character, so "A?C"
  // refuses "ac".
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(DosPath, FindListsMatchingEntriesWithTheirKinds) {
  World world;
  world.Write("\\F\\FNET.M1", "");
  world.Write("\\F\\fnet.m22", "");
  world.Write("\\F\\FNET.SYM", "");
  world.MakeDir("\\F\\FNET.MDIR");
  auto found = Dos().Find("C:\\F\\FNET.M*");
  // The expected order is by byte value: "FNET.MDIR" comes before "fnet.m22" because upper-case
  // letters sort first. Ignoring case would swap them.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "FNET.M1");
  EXPECT_TRUE(found[0].isRegular);
  EXPECT_EQ(found[1].name, "FNET.MDIR");
  EXPECT_TRUE(found[1].isDirectory);
  EXPECT_EQ(found[2].name, "fnet.m22");
}

TEST(DosPath, LookupScopeListsEachFolderOnce) {
  World world;
  for (int i = 0; i < 50; ++i) world.Write("\\F\\file" + std::to_string(i) + ".txt", "");
  // The listing count is a running total, so only the difference between two readings means
  // anything.
  long before = Dos().ListingCount();
  {
    DosFileSystem::LookupScope scope(Dos());
    for (int i = 0; i < 50; ++i) {
      EXPECT_TRUE(Dos().IsFile("C:\\F\\FILE" + std::to_string(i) + ".TXT"));
      EXPECT_EQ(Dos().Find("C:\\F\\FILE" + std::to_string(i) + ".*").size(), 1u);
    }
    EXPECT_FALSE(Dos().IsFile("C:\\F\\MISSING.TXT"));
  }
  // One listing answers 101 questions: 50 lookups, 50 searches and the missing file.
  EXPECT_EQ(Dos().ListingCount() - before, 1);
  // A file that exists with the exact spelling needs no listing at all.
  before = Dos().ListingCount();
  EXPECT_TRUE(Dos().IsFile("C:\\F\\file7.txt"));
  EXPECT_EQ(Dos().ListingCount(), before);
}

TEST(DosPath, LookupScopeResolvesEachFolderOnceAndForgetsChanges) {
  World world;
  world.Write("\\Velk\\Forum\\A.SYM", "");
  {
    DosFileSystem::LookupScope scope(Dos());
    EXPECT_TRUE(Dos().IsFile("C:\\VELK\\FORUM\\A.SYM"));
    EXPECT_FALSE(Dos().IsFile("C:\\VELK\\FORUM\\B.SYM"));
    world.Write("\\Velk\\Forum\\b.sym", "");
    // The miss on B.SYM made the scope list this folder, so it must be told of the new file.
    // Forget takes the host path, not the DOS path.
    Dos().Forget(world.Host("\\Velk\\Forum"));
    EXPECT_TRUE(Dos().IsFile("C:\\VELK\\FORUM\\B.SYM"));
    // A folder that appears later is found too: missing folders are never remembered.
    EXPECT_FALSE(Dos().IsFile("C:\\NEW\\X.TXT"));
    world.Write("\\New\\x.txt", "");
    // The root is forgotten, not \New, because it is the root's listing that lacks the new folder.
    Dos().Forget(world.Host("\\"));
    EXPECT_TRUE(Dos().IsFile("C:\\new\\X.TXT"));
  }
}

TEST(DosPath, RenameNeverReplacesAndRemoveTakesFilesOnly) {
  World world;
  world.Write("\\A.TXT", "a");
  world.Write("\\B.TXT", "b");
  world.MakeDir("\\D");
  // The target differs from B.TXT in case only. A host rename would see no clash and leave two
  // files that are one name to DOS, so the target has to be looked up without regard to case.
  EXPECT_FALSE(Dos().Rename("C:\\A.TXT", "C:\\b.txt"));
  EXPECT_EQ(world.Read("\\B.TXT"), "b");
  EXPECT_TRUE(Dos().Rename("C:\\a.txt", "C:\\C.TXT"));
  EXPECT_EQ(world.Read("\\C.TXT"), "a");
  EXPECT_FALSE(Dos().Remove("C:\\D"));
  EXPECT_TRUE(Dos().Remove("C:\\c.txt"));
  EXPECT_FALSE(world.Exists("\\C.TXT"));
  EXPECT_FALSE(Dos().Remove("C:\\C.TXT"));
}

TEST(DosPath, NamesThatDifferOnlyByCaseAreAllListedAndTold) {
  World world;
  world.Write("\\D\\A.TXT", "upper");
  world.Write("\\D\\a.txt", "lower");
  world.Write("\\D\\B.TXT", "b");
  std::vector<FoundFile> found = Dos().Find("C:\\D\\*.TXT");
  ASSERT_EQ(found.size(), 3u);
  std::vector<AmbiguousName> ambiguous;
  Dos().WatchAmbiguousNames(&ambiguous);
  EXPECT_TRUE(Dos().IsFile("C:\\D\\A.TXT"));
  EXPECT_TRUE(Dos().IsFile("C:\\d\\a.txt"));
  EXPECT_TRUE(Dos().IsFile("C:\\D\\B.TXT"));
  // The watcher fills a local vector, so it is unhooked before that vector goes away.
  Dos().WatchAmbiguousNames(nullptr);
  // Both spellings are looked up, yet the pair is told once, and B.TXT, which has no twin, adds
  // nothing.
  ASSERT_EQ(ambiguous.size(), 1u);
  EXPECT_EQ(ambiguous[0].folder, world.Host("\\D"));
  EXPECT_EQ(ambiguous[0].names, (std::vector<std::string>{"A.TXT", "a.txt"}));
}

TEST(DriveMap, ReadsWineDosDevicesAndAssignments) {
  World world;
  auto prefix = world.Root() / "wine";
  std::filesystem::create_directories(prefix / "dosdevices");
  std::filesystem::create_directories(world.Root() / "drive_d");
  std::filesystem::create_symlink(world.Root() / "drive_d", prefix / "dosdevices" / "d:");
  ::setenv("WINEPREFIX", prefix.c_str(), 1);
  DriveMap map = DriveMap::FromEnvironment();
  // The root is the link inside dosdevices, not the folder it points to.
  EXPECT_EQ(*map.Root('d'), prefix / "dosdevices" / "d:");
  EXPECT_EQ(map.Source('D'), DriveSource::Wine);
  EXPECT_EQ(map.Root('C'), std::nullopt);  // Wine names a drive: no fallback for C

  // The fallback C = / only when nothing names a drive.
  ::setenv("WINEPREFIX", (world.Root() / "no-wine").c_str(), 1);
  map = DriveMap::FromEnvironment();
  ::unsetenv("WINEPREFIX");
  EXPECT_EQ(map.Letters(), std::vector<char>{'C'});
  EXPECT_EQ(*map.Root('C'), "/");
  EXPECT_EQ(map.Source('C'), DriveSource::Fallback);
  map.Set('D', "/srv");
  map.AddFallback();
  EXPECT_EQ(map.Source('D'), DriveSource::CommandLine);
  // The length 9 is needed: built from the literal alone, the string would end at the NUL and be
  // the valid "E=/tmp".
  EXPECT_FALSE(map.SetFromText(std::string("E=/tmp\0/x", 9)));  // a NUL would cut the folder
  EXPECT_TRUE(map.SetFromText("e=/tmp/x"));
  EXPECT_EQ(*map.Root('E'), "/tmp/x");
  EXPECT_FALSE(map.SetFromText("E/tmp"));
}

}  // namespace
}  // namespace tesselin::platform
