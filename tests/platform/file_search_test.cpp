// The bounded search of the mapped drives for a first start.
#include "platform/file_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/dos_fs.h"
#include "support/world.h"

namespace tesselin::platform {
namespace {
namespace fs = std::filesystem;

class FileSearchTest : public ::testing::Test {
 protected:
  testing::World world;
  fs::path d = world.Root() / "d";

  FileSearchTest() {
    fs::create_directories(d);
    DriveMap drives;
    drives.Set('C', world.Root() / "c");
    drives.Set('D', d);
    Dos().SetDriveMap(drives);
  }
  static void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "A$=C:\\\r\n";
  }
};

TEST_F(FileSearchTest, FindsEveryDriveShallowFirstWithoutRegardToCase) {
  Touch(world.Root() / "c" / "velk" / "sub" / "old.tbl");
  Touch(world.Root() / "c" / "velk" / "Ab12.TBL");
  Touch(world.Root() / "c" / "velk" / "AB12.DAT");
  Touch(d / "ZZ.TBL");
  fs::create_directories(world.Root() / "c" / "FOLDER.TBL");  // a folder is no table
  EXPECT_EQ(FindOnDrives("*.TBL"),
            (std::vector<std::string>{"C:\\VELK\\AB12.TBL", "C:\\VELK\\SUB\\OLD.TBL", "D:\\ZZ.TBL"}));
  EXPECT_EQ(FindOnDrives("*.INI"), std::vector<std::string>{});
}

TEST_F(FileSearchTest, KeepsToItsBounds) {
  Touch(world.Root() / "c" / "1" / "2" / "3" / "4" / "FOUR.TBL");
  Touch(world.Root() / "c" / "1" / "2" / "3" / "4" / "5" / "FIVE.TBL");
  Touch(world.Root() / "c" / ".wine" / "HIDDEN.TBL");
  EXPECT_EQ(FindOnDrives("*.TBL"), std::vector<std::string>{"C:\\1\\2\\3\\4\\FOUR.TBL"});
  EXPECT_EQ(FindOnDrives("*.TBL", {.depth = 3}), std::vector<std::string>{});
  // Seven entries in all: the two of the root, one in each of 1, 2 and 3, two in 4.
  EXPECT_EQ(FindOnDrives("*.TBL", {.entries = 5}), std::vector<std::string>{});
  EXPECT_EQ(FindOnDrives("*.TBL", {.entries = 7}), std::vector<std::string>{"C:\\1\\2\\3\\4\\FOUR.TBL"});
  EXPECT_EQ(FindOnDrives("*.TBL", {.time = std::chrono::milliseconds(-1)}), std::vector<std::string>{});
}

TEST_F(FileSearchTest, EntersNoLinkedFolderAndGivesAFileOnce) {
  Touch(d / "V" / "ME.TBL");
  // Drive C reaches drive D's folder through a link, as Wine's drive Z reaches drive C.
  fs::create_directory_symlink(d, world.Root() / "c" / "link");
  fs::create_directory_symlink(world.Root() / "c", world.Root() / "c" / "loop");
  Touch(world.Root() / "c" / "A.TBL");
  fs::create_symlink(world.Root() / "c" / "A.TBL", world.Root() / "c" / "B.TBL");
  EXPECT_EQ(FindOnDrives("*.TBL"), (std::vector<std::string>{"C:\\A.TBL", "D:\\V\\ME.TBL"}));
  // A drive whose folder is gone is passed over.
  fs::remove_all(d);
  EXPECT_EQ(FindOnDrives("*.TBL"), std::vector<std::string>{"C:\\A.TBL"});
}

}  // namespace
}  // namespace tesselin::platform
