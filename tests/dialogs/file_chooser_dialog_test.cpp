/*
 * Runs the file chooser on a tree of DOS drives kept in a host folder, with callbacks that act as
 * the user while the window is open. A test sets the start path, pattern or mode, checks the
 * folder and file lists inside the callback, and reads the chosen path once the window has closed.
 * The drive map and the current drive are held by platform::Dos(), outside the dialog, so they are
 * set before the window opens and can be read after it. The last tests go through
 * ChooseFileInWindow, which creates the dialog itself from a request, so their callbacks are
 * queued beforehand.
 */
#include "dialogs/file_chooser_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos_fs.h"
#include "support/list_items.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {

using testing::ListItems;
using testing::ScriptedServices;
using testing::Sjis;
using testing::World;

using enum FileChooserDialog::Id;

// A drive C with a data folder in lower case, and a drive D.
class FileChooserTest : public ::testing::Test {
 protected:
  // The names on disk are in lower or mixed case, so a listing in capitals or a path in capitals
  // that still resolves shows that case is ignored.
  FileChooserTest() {
    world_.Write("C:\\data\\readme.txt", "r");
    world_.Write("C:\\data\\Velk.tbl", "t");
    world_.Write("C:\\data\\sub\\inner.tbl", "i");
    world_.MakeDir("C:\\data\\Other.dir");
    std::filesystem::create_directories(world_.Root() / "drive-d");
    // The map in force is read, extended and set again, so that adding D keeps the drives already
    // there.
    platform::DriveMap drives = platform::Dos().Drives();
    drives.Set('D', world_.Root() / "drive-d");
    platform::Dos().SetDriveMap(drives);
  }

  // Declared before ui_, so it is built first and destroyed last.
  World world_;
  ScriptedServices ui_;
};

TEST_F(FileChooserTest, ListsSubfoldersDrivesAndMatchingFilesInCapitals) {
  FileChooserDialog chooser(ui_);
  chooser.path = "c:\\data\\";
  chooser.pattern = "*.TBL";
  ui_.Play<FileChooserDialog>(chooser, [](FileChooserDialog& d) {
    // The order is the parent, the subfolders by name, then the drives. The pattern filters files
    // and not folders: OTHER.DIR is listed under "*.TBL", while README.TXT is missing from the
    // file list.
    EXPECT_EQ(ListItems(d.List(kDirList)),
              (std::vector<std::string>{"[..]", "[OTHER.DIR]", "[SUB]", "[-C-]", "[-D-]"}));
    EXPECT_EQ(ListItems(d.List(kFileList)), (std::vector<std::string>{"VELK.TBL"}));
    // The drive letter is raised to a capital and the closing backslash dropped, but the folder
    // keeps the case the caller gave; a start at "C:\\DATA\\" shows "C:\\DATA".
    EXPECT_EQ(d.Static(kCurrentDir).Text(), "C:\\data");
    EXPECT_EQ(d.Caption(), Sjis("ファイルの選択"));
    // Entering a subfolder keeps the caller's pattern.
    d.Select(kDirList, 2);
    d.DoubleClick(kDirList);
    EXPECT_EQ(ListItems(d.List(kDirList)), (std::vector<std::string>{"[..]", "[-C-]", "[-D-]"}));
    EXPECT_EQ(ListItems(d.List(kFileList)), (std::vector<std::string>{"INNER.TBL"}));
    // The parent folder, then drive D.
    d.Select(kDirList, 0);
    d.DoubleClick(kDirList);
    EXPECT_EQ(ListItems(d.List(kFileList)), (std::vector<std::string>{"VELK.TBL"}));
    // Looked up by its text, because the row of a drive moves with the number of subfolders listed
    // above it.
    d.Select(kDirList, d.List(kDirList).Find("[-D-]"));
    d.DoubleClick(kDirList);
    // A root keeps its backslash, unlike other folders, and its list has no [..] row.
    EXPECT_EQ(d.Static(kCurrentDir).Text(), "D:\\");
    EXPECT_EQ(ListItems(d.List(kDirList)), (std::vector<std::string>{"[-C-]", "[-D-]"}));
    d.PressEscape();
  });
  // The last listed folder stays the program's current one, even after Cancel.
  EXPECT_EQ(platform::Dos().CurrentDrive(), 'D');
}

// OK without a selected file brings up a message and leaves the window open; with one selected it
// ends the window and puts the full path into chooser.path.
TEST_F(FileChooserTest, FileModeGivesTheFullPathInCapitals) {
  FileChooserDialog chooser(ui_);
  chooser.path = "c:\\data\\";
  chooser.caption = Sjis("VELK.TBL を変更");
  // Queued before Play, since the message comes up while the callback is running. Its title is the
  // default caption even though the caller set another one for the window.
  ui_.ExpectMessage(Sjis("ファイルは選択されていません"), Sjis("ファイルの選択"), ui::Buttons::Ok, ui::Answer::Ok);
  EXPECT_EQ(ui_.Play<FileChooserDialog>(chooser,
                                        [](FileChooserDialog& d) {
                                          EXPECT_EQ(d.Caption(), Sjis("VELK.TBL を変更"));
                                          d.Click(ui::kIdOk);  // nothing selected yet
                                          EXPECT_FALSE(d.Ended());
                                          // No pattern was given, so a .TXT file is listed as
                                          // well.
                                          d.Select(kFileList, d.List(kFileList).Find("README.TXT"));
                                          d.Click(ui::kIdOk);
                                        }),
            ui::Result::Ok);
  EXPECT_EQ(chooser.path, "C:\\DATA\\README.TXT");
  EXPECT_TRUE(platform::Dos().IsFile(chooser.path)) << "resolved without regard to case";
}

// In directory mode Return ends the window with no file chosen and gives the folder shown. The
// path ends in a backslash, which the text of kCurrentDir leaves out.
TEST_F(FileChooserTest, DirectoryModeGivesTheFolderWithABackslash) {
  FileChooserDialog chooser(ui_);
  chooser.path = "C:\\DATA\\";
  chooser.directoryMode = 1;
  ui_.Play<FileChooserDialog>(chooser, [](FileChooserDialog& d) { d.PressReturn(); });
  EXPECT_EQ(chooser.path, "C:\\DATA\\");
}

TEST_F(FileChooserTest, TheKeyboardEntersFoldersGoesUpAndChoosesAFile) {
  FileChooserDialog chooser(ui_);
  chooser.path = "C:\\DATA\\";
  chooser.pattern = "*.TBL";
  ui_.Play<FileChooserDialog>(chooser, [](FileChooserDialog& d) {
    // The Return below goes to the focused list, so a wrong focus would make the following checks
    // pointless. A failed ASSERT leaves this lambda and not the whole test.
    ASSERT_EQ(d.FocusedId(), kDirList);
    d.Select(kDirList, d.List(kDirList).Find("[SUB]"));
    EXPECT_TRUE(d.PressReturn());
    EXPECT_FALSE(d.Ended()) << "Return on a folder enters it";
    EXPECT_EQ(d.Static(kCurrentDir).Text(), "C:\\DATA\\SUB");
    EXPECT_EQ(ListItems(d.List(kFileList)), (std::vector<std::string>{"INNER.TBL"}));

    // Backspace goes up from either list, and the folder left is the one selected.
    d.FocusOn(kFileList);
    EXPECT_TRUE(d.PressBackspace());
    EXPECT_EQ(d.Static(kCurrentDir).Text(), "C:\\DATA");
    EXPECT_EQ(d.List(kDirList).Current(), d.List(kDirList).Find("[SUB]"));
    d.FocusOn(kDirList);
    EXPECT_TRUE(d.PressBackspace());
    EXPECT_EQ(d.Static(kCurrentDir).Text(), "C:\\");
    EXPECT_EQ(d.List(kDirList).Current(), d.List(kDirList).Find("[DATA]"));
    // At the root the key still counts as handled, though the folder does not change.
    EXPECT_TRUE(d.PressBackspace());
    EXPECT_EQ(d.Static(kCurrentDir).Text(), "C:\\") << "the root has no parent";

    // Going up left [DATA] selected and the focus is still on the folder list, so this Return
    // needs no Select first.
    EXPECT_TRUE(d.PressReturn());  // into DATA again, then SUB
    d.Select(kDirList, d.List(kDirList).Find("[SUB]"));
    EXPECT_TRUE(d.PressReturn());
    // Return on a file chooses it.
    d.FocusOn(kFileList);
    d.Select(kFileList, 0);
    EXPECT_TRUE(d.PressReturn());
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(chooser.path, "C:\\DATA\\SUB\\INNER.TBL");
}

// The double click ends the window by itself: no OK is clicked, and the path is set all the same.
TEST_F(FileChooserTest, DoubleClickOnAFileConfirms) {
  FileChooserDialog chooser(ui_);
  chooser.path = "C:\\DATA\\SUB\\";
  ui_.Play<FileChooserDialog>(chooser, [](FileChooserDialog& d) {
    d.Select(kFileList, 0);
    d.DoubleClick(kFileList);
  });
  EXPECT_EQ(chooser.path, "C:\\DATA\\SUB\\INNER.TBL");
}

TEST_F(FileChooserTest, AMissingStartFolderStartsAtTheRootOfTheCurrentDrive) {
  // A matching file in the root tells the fallback's listing apart from that of C:\DATA, which
  // holds VELK.TBL.
  world_.Write("C:\\ROOT.TBL", "x");
  FileChooserDialog chooser(ui_);
  chooser.path = "C:\\NOWHERE\\";
  chooser.pattern = "*.TBL";
  ui_.Play<FileChooserDialog>(chooser, [](FileChooserDialog& d) {
    EXPECT_EQ(d.Static(kCurrentDir).Text(), "C:\\");
    EXPECT_EQ(d.List(kDirList).Text(0), "[DATA]") << "no parent above the root";
    EXPECT_EQ(ListItems(d.List(kFileList)), (std::vector<std::string>{"ROOT.TBL"}));
    d.PressEscape();
  });
}

TEST_F(FileChooserTest, OnlyRegularFilesAreListedAndHiddenOnesNot) {
  // The link leads to a device and not to a regular file, so it stays out of the list although its
  // name ends in .txt. It is made through the host's file system, hence the translated path.
  std::filesystem::create_symlink("/dev/null", world_.Host("C:\\data\\null.txt"));
  world_.Write("C:\\data\\.hidden", "h");
  // A leading dot hides folders as well as files.
  world_.MakeDir("C:\\data\\.cache");
  FileChooserDialog chooser(ui_);
  chooser.path = "C:\\DATA\\";
  ui_.Play<FileChooserDialog>(chooser, [](FileChooserDialog& d) {
    EXPECT_EQ(ListItems(d.List(kFileList)), (std::vector<std::string>{"README.TXT", "VELK.TBL"}));
    EXPECT_EQ(d.List(kDirList).Find("[.CACHE]"), -1);
    d.PressEscape();
  });
}

TEST_F(FileChooserTest, AnswersTheTableFilesRequest) {
  ui::FileChooserRequest request;
  request.startDir = "C:\\DATA\\";
  request.pattern = "*.TBL";
  // ChooseFileInWindow opens its own dialog, so the callback has to be queued before the call. The
  // function returns the chosen path, or nullopt when the window is cancelled.
  ui_.ExpectDialog<FileChooserDialog>([](FileChooserDialog& d) {
    d.Select(kFileList, 0);
    d.PressReturn();
  });
  EXPECT_EQ(ChooseFileInWindow(ui_, request), "C:\\DATA\\VELK.TBL");
  ui_.ExpectDialog<FileChooserDialog>([](FileChooserDialog& d) { d.PressEscape(); });
  EXPECT_EQ(ChooseFileInWindow(ui_, request), std::nullopt);
}

}  // namespace
}  // namespace tesselin

namespace tesselin {
namespace {

using enum FileChooserDialog::Id;

// The tables lie in two folders, so that offered files can come from more places than the one
// folder the window shows.
class OfferedFilesTest : public ::testing::Test {
 protected:
  OfferedFilesTest() {
    world_.Write("C:\\velk\\ab12.tbl", "t");
    world_.Write("C:\\velk\\readme.tbl", "r");
    world_.Write("C:\\old\\cd34.tbl", "o");
  }
  // Opens the chooser in the folder of the first offered file: for C:\OLD\CD34.TBL followed by
  // C:\VELK\AB12.TBL that is C:\OLD. The list must not be empty, because front() is read without a
  // check.
  std::optional<std::string> Choose(std::vector<std::string> offered, std::function<void(FileChooserDialog&)> play) {
    // Filled by position, so the values must follow the order of the request's fields.
    ui::FileChooserRequest request{"", platform::SplitDosPath(offered.front()).first, "*.TBL", false, offered};
    ui_.ExpectDialog<FileChooserDialog>(play);
    return ChooseFileInWindow(ui_, request);
  }

  testing::World world_;
  testing::ScriptedServices ui_;
};

// A single offered file gives the ordinary listing of its folder with that file already selected,
// so Return takes it without a Select.
TEST_F(OfferedFilesTest, OneFoundFileIsSelectedInItsFolder) {
  EXPECT_EQ(
      Choose({"C:\\VELK\\AB12.TBL"},
             [](FileChooserDialog& d) {
               EXPECT_EQ(d.Static(kCurrentDir).Text(), "C:\\VELK");
               EXPECT_EQ(testing::ListItems(d.List(kFileList)), (std::vector<std::string>{"AB12.TBL", "README.TBL"}));
               EXPECT_EQ(d.List(kFileList).Current(), 0);
               d.PressReturn();
             }),
      "C:\\VELK\\AB12.TBL");
}

TEST_F(OfferedFilesTest, SeveralAreListedByTheirPathsUntilAFolderIsEntered) {
  const std::vector<std::string> found = {"C:\\OLD\\CD34.TBL", "C:\\VELK\\AB12.TBL"};
  EXPECT_EQ(Choose(found,
                   [&](FileChooserDialog& d) {
                     EXPECT_EQ(d.Static(kCurrentDir).Text(), "C:\\OLD");
                     // With several files offered, the list holds their full paths whatever folder
                     // is shown, and none is selected at first. The row chosen below is returned
                     // as it stands and not joined to C:\OLD.
                     EXPECT_EQ(testing::ListItems(d.List(kFileList)), found);
                     EXPECT_EQ(d.List(kFileList).Current(), -1);
                     d.Select(kFileList, 1);
                     d.DoubleClick(kFileList);
                   }),
            "C:\\VELK\\AB12.TBL");
  EXPECT_EQ(Choose(found,
                   [](FileChooserDialog& d) {
                     // Changing the folder replaces the offered paths with the folder's own
                     // matching files. The root has none, and in VELK a file that was not offered
                     // can be chosen.
                     d.Select(kDirList, d.List(kDirList).Find("[..]"));
                     d.DoubleClick(kDirList);
                     EXPECT_EQ(d.Static(kCurrentDir).Text(), "C:\\");
                     EXPECT_EQ(d.List(kFileList).Count(), 0);
                     d.Select(kDirList, d.List(kDirList).Find("[VELK]"));
                     d.DoubleClick(kDirList);
                     d.Select(kFileList, d.List(kFileList).Find("README.TBL"));
                     d.PressReturn();
                   }),
            "C:\\VELK\\README.TBL");
}

}  // namespace
}  // namespace tesselin
