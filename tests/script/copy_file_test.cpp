/*
 * Runs CopyFile against a small file tree built for the test, with message boxes answered from a
 * script, and checks the CopyResult and, where a target exists, the text left in it. Messages are
 * queued in a ScriptedUi before the call. Write faults are armed only after the tree is built and
 * cleared before files are read back.
 */
#include "script/copy_file.h"

#include <gtest/gtest.h>

#include "platform/dos_fs.h"
#include "platform/faults.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {

using testing::ScriptedUi;
using testing::Sjis;
using testing::World;

constexpr const char* kCaption = "ファイルコピー";

// The copy asks and tells through what the window hands it; here the scripted messages.
ui::MessageFunction MessagesOf(ui::Ui& ui) {
  // The returned function holds the ui by reference, so the ui must outlive every call made
  // through it.
  return [&ui](const std::string& text, const std::string& caption, ui::Buttons buttons, ui::Icon icon) {
    return ui.MessageBox(text, caption, buttons, icon);
  };
}

TEST(CopyFile, CopiesAFile) {
  World world;
  world.Write("\\SRC\\A.TXT", "body\r\n");
  world.MakeDir("\\DST");
  ScriptedUi ui;
  EXPECT_TRUE(CopyFile("C:\\SRC\\A.TXT", "C:\\DST\\B.TXT", "FOO", MessagesOf(ui)) == CopyResult::Copied);
  EXPECT_EQ(world.Read("\\DST\\B.TXT"), "body\r\n");
}

// Five spellings of one file: the same path, lower case, a path through dots, a name relative to
// the current folder and another drive. Each must be recognised as the source itself, which gives
// Copied without a question or a write.
TEST(CopyFile, CopiesNothingOntoItself) {
  World world;
  world.Write("\\SRC\\A.TXT", "body");
  platform::DriveMap drives;
  drives.Set('C', world.Root() / "c");
  drives.Set('D', world.Root() / "c" / "SRC");  // a second drive onto the same folder
  platform::Dos().SetDriveMap(drives);
  platform::Dos().ChangeDirectory("C:\\SRC");
  for (const char* other : {"C:\\SRC\\A.TXT", "c:\\src\\a.txt", "C:\\SRC\\.\\X\\..\\A.TXT", "A.TXT", "D:\\A.TXT"}) {
    ScriptedUi ui;
    platform::faults::FailNth(platform::faults::Op::Write, 1);  // any write would show
    EXPECT_EQ(CopyFile("C:\\SRC\\A.TXT", other, "FOO", MessagesOf(ui)), CopyResult::Copied) << other;
    // The expected run makes no write, so the fault is still armed here and must be dropped before
    // the next round.
    platform::faults::Clear();
    EXPECT_EQ(world.Read("\\SRC\\A.TXT"), "body") << other;
  }
}

TEST(CopyFile, ShowsWhyACopyFailed) {
  World world;
  world.Write("\\SRC\\A.TXT", "body");
  {
    ScriptedUi ui;
    ui.ExpectMessage(Sjis("元のファイルを\n読み取りオープンできませんでした"), Sjis(kCaption), ui::Buttons::Ok,
                     ui::Answer::Ok);
    EXPECT_EQ(CopyFile("C:\\SRC\\NONE.TXT", "C:\\SRC\\B.TXT", "FOO", MessagesOf(ui)), CopyResult::Failed);
  }
  {
    ScriptedUi ui;
    ui.ExpectMessage(Sjis("コピー先のファイルを\n新規作成できませんでした"), Sjis(kCaption), ui::Buttons::Ok,
                     ui::Answer::Ok);
    EXPECT_EQ(CopyFile("C:\\SRC\\A.TXT", "C:\\NOWHERE\\B.TXT", "FOO", MessagesOf(ui)), CopyResult::Failed);
  }
  {
    world.Write("\\SRC\\B.TXT", "old");
    ScriptedUi ui;
    ui.ExpectMessage(ReplaceQuestion("C:\\SRC\\B.TXT"), Sjis(kCaption), ui::Buttons::YesNo, ui::Answer::Yes);
    ui.ExpectMessage(Sjis("コピーの動作を失敗しました"), Sjis(kCaption), ui::Buttons::Ok, ui::Answer::Ok);
    platform::faults::FailNth(platform::faults::Op::Write, 1);
    EXPECT_EQ(CopyFile("C:\\SRC\\A.TXT", "C:\\SRC\\B.TXT", "FOO", MessagesOf(ui)), CopyResult::Failed);
    platform::faults::Clear();
    // Answering Yes does not cost the old file: it must still hold its text when the write fails.
    EXPECT_EQ(world.Read("\\SRC\\B.TXT"), "old");
  }
}

TEST(CopyFile, AsksBeforeReplacingAnotherFile) {
  for (ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
    World world;
    world.Write("\\SRC\\A.TXT", "new");
    // The file on disk is b.txt while the target is passed as B.TXT: it must be found whatever the
    // case, and the question repeats the path as passed.
    world.Write("\\F\\b.txt", "old");
    ScriptedUi ui;
    ui.ExpectMessage(Sjis("「C:\\F\\B.TXT」は既にあります\n置き換えますか？"), Sjis(kCaption), ui::Buttons::YesNo,
                     answer);
    CopyResult result = CopyFile("C:\\SRC\\A.TXT", "C:\\F\\B.TXT", "FOO", MessagesOf(ui));
    EXPECT_EQ(result, answer == ui::Answer::Yes ? CopyResult::Copied : CopyResult::Kept);
    EXPECT_EQ(world.Read("\\F\\b.txt"), answer == ui::Answer::Yes ? "new" : "old");
  }
}

// The work file and the entry's own prepared files are never replaced, in any letter case,
// whether they exist or not; other entries' files and look-alike names are only asked about.
TEST(CopyFile, NeverReplacesTheWorkFileOrTheEntrysPreparedFiles) {
  for (const char* target :
       {"TESSELIN.WRK", "tesselin.wrk", "FOO.SYM", "foo.bul", "FOO.UPL", "FOO.OLD", "FOO.M1", "Foo.m01", "FOO.M99"}) {
    World world;
    world.Write("\\SRC\\A.TXT", "attachment");
    world.Write(std::string("\\F\\") + target, "prepared");
    ScriptedUi ui;
    ui.ExpectMessage(RefusedTargetMessage(std::string("C:\\F\\") + target), Sjis(kCaption), ui::Buttons::Ok,
                     ui::Answer::Ok);
    // The entry name is passed in lower case too. A refusal offers only Ok and counts as Kept, not
    // Failed.
    EXPECT_EQ(CopyFile("C:\\SRC\\A.TXT", std::string("C:\\F\\") + target, "foo", MessagesOf(ui)), CopyResult::Kept)
        << target;
    EXPECT_EQ(world.Read(std::string("\\F\\") + target), "prepared") << target;
  }
  EXPECT_TRUE(IsRefusedCopyTarget("C:\\F\\FOO.M12", "FOO"));  // missing, still refused
  // FOO.MAP and FOO.M have no digits after the M, FOOD.SYM only begins like the entry's name, and
  // FOO has no extension.
  for (const char* allowed : {"BAR.SYM", "FOO.TXT", "FOO.MAP", "FOO.M", "FOOD.SYM", "FOO", "TESSELIN.W01"})
    EXPECT_FALSE(IsRefusedCopyTarget(std::string("C:\\F\\") + allowed, "FOO")) << allowed;
}

}  // namespace
}  // namespace tesselin
