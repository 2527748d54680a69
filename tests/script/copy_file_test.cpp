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

TEST(CopyFile, CopiesAFile) {
  World world;
  world.Write("\\SRC\\A.TXT", "body\r\n");
  world.MakeDir("\\DST");
  ScriptedUi ui;
  EXPECT_TRUE(CopyFile("C:\\SRC\\A.TXT", "C:\\DST\\B.TXT", ui));
  EXPECT_EQ(world.Read("\\DST\\B.TXT"), "body\r\n");
}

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
    EXPECT_TRUE(CopyFile("C:\\SRC\\A.TXT", other, ui)) << other;
    platform::faults::Clear();
    EXPECT_EQ(world.Read("\\SRC\\A.TXT"), "body") << other;
  }
}

TEST(CopyFile, ShowsWhyACopyFailed) {
  World world;
  world.Write("\\SRC\\A.TXT", "body");
  {
    ScriptedUi ui;
    ui.ExpectMessage(Sjis("元のファイルを\n読み取りオープンできませんでした"), Sjis(kCaption), ui::Buttons::Ok, ui::Answer::Ok);
    EXPECT_FALSE(CopyFile("C:\\SRC\\NONE.TXT", "C:\\SRC\\B.TXT", ui));
  }
  {
    ScriptedUi ui;
    ui.ExpectMessage(Sjis("コピー先のファイルを\n新規作成できませんでした"), Sjis(kCaption), ui::Buttons::Ok, ui::Answer::Ok);
    EXPECT_FALSE(CopyFile("C:\\SRC\\A.TXT", "C:\\NOWHERE\\B.TXT", ui));
  }
  {
    world.Write("\\SRC\\B.TXT", "old");
    ScriptedUi ui;
    ui.ExpectMessage(Sjis("コピーの動作を失敗しました"), Sjis(kCaption), ui::Buttons::Ok, ui::Answer::Ok);
    platform::faults::FailNth(platform::faults::Op::Write, 1);
    EXPECT_FALSE(CopyFile("C:\\SRC\\A.TXT", "C:\\SRC\\B.TXT", ui));
    platform::faults::Clear();
    EXPECT_EQ(world.Read("\\SRC\\B.TXT"), "old");
  }
}

}  // namespace
}  // namespace tesselin
