// The main window with the program's own name editor and about window, played by the user.
#include "app/program_windows.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/about_dialog.h"
#include "app/load_report_message.h"
#include "app/name_edit_dialog.h"
#include "areas/hp_dialog.h"
#include "areas/patio_dialog.h"
#include "forum/forum_edit_dialog.h"
#include "forum/library_download_dialog.h"
#include "forum/message_list_dialog.h"
#include "forum/post_list_dialog.h"
#include "mail/mail_edit_dialog.h"
#include "mail/personal_mail_dialog.h"
#include "messages/message_edit_dialog.h"
#include "shell_fixture.h"
#include "support/list_items.h"

namespace tesselin {
namespace {
using testing::ListItems;
using testing::Sjis;

// Plays the main window on the fixture's script with the program's own windows behind its buttons.
// The dialogs a test expects are registered before Run, since they open, play and close inside a
// click made by the main window's callback.
class ProgramWindowsTest : public testing::ShellTest {
 protected:
  PatrolScript script;

  void SetUp() override {
    windows = ProgramWindows();
    ASSERT_TRUE(LoadScript(script, ui, env));
  }
  // Each call builds a fresh main window on the shared script, so what the play changed can still
  // be read from the script afterwards. The result tells how the main window ended.
  ui::Result Run(std::function<void(MainDialog&)> play) {
    MainDialog dialog(ui, script, windows, env);
    return ui.Play<MainDialog>(dialog, std::move(play));
  }
};

TEST_F(ProgramWindowsTest, RenamingAnHpEntryInTheNameEditor) {
  ui.ExpectDialog(NameEditDialog::kResource, [](ui::Dialog& d) {
    EXPECT_EQ(d.Edit(NameEditDialog::kName).Text(), "AREA1");
    EXPECT_EQ(d.Edit(NameEditDialog::kPassword).Text(), "SECRET");
    EXPECT_EQ(d.Edit(NameEditDialog::kDescription).Text(), "Home");
    EXPECT_TRUE(d.Radio(NameEditDialog::kHp).Checked());
    d.Type(NameEditDialog::kName, "OSAKA");
    d.Type(NameEditDialog::kPassword, "PW2");
    d.Click(ui::kIdOk);
  });
  Run([&](MainDialog& d) {
    d.Select(MainDialog::kList, 2);
    d.Click(MainDialog::kRename);
    // An HP entry keeps name and password in one string joined by a colon. The editor shows the
    // two parts in separate boxes, and its OK joins "OSAKA" and "PW2" again before the click on
    // Rename returns.
    EXPECT_EQ(script.EntryAt(2)->name, "OSAKA:PW2");
    d.Click(ui::kIdOk);
  });
}

TEST_F(ProgramWindowsTest, NewEntryThroughTheNameEditorAndItsChecks) {
  ui.ExpectDialog(NameEditDialog::kResource, [](ui::Dialog& d) {
    EXPECT_TRUE(d.Radio(NameEditDialog::kForum).Checked()) << "a new entry starts as a forum";
    EXPECT_EQ(d.Edit(NameEditDialog::kName).Text(), "");
    d.Type(NameEditDialog::kName, "F-TEST");
    d.Type(NameEditDialog::kDescription, "Test");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.Type(NameEditDialog::kName, "FTEST");
    d.Click(ui::kIdOk);
  });
  // The expectations stand in the order they come up: the first editor, the message "F-TEST"
  // raises inside it, then the editor of the second New.
  ui.ExpectMessage(Sjis("不正な文字が含まれています\n確認してください"), Sjis("名称"), ui::Buttons::Ok, ui::Answer::Ok);
  ui.ExpectDialog(NameEditDialog::kResource, [](ui::Dialog& d) { d.PressEscape(); });
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kNew);
    d.Click(MainDialog::kNew);  // cancelled
    // Only the confirmed New adds an entry, and it goes to the end: index 5 of 6. The list line
    // shows its description, not its name.
    EXPECT_EQ(script.EntryCount(), 6u);
    EXPECT_EQ(script.EntryAt(5)->name, "FTEST");
    EXPECT_EQ(d.EntryList().Text(5), Sjis("未× Test"));
    d.Click(ui::kIdOk);
  });
}

TEST_F(ProgramWindowsTest, TheAboutWindowFromTheSystemMenu) {
  ui.ExpectDialog(AboutDialog::kResource, [](ui::Dialog& d) {
    d.Type(AboutDialog::kLineLength, "64");
    d.Click(ui::kIdOk);
  });
  ui.ExpectDialog(AboutDialog::kResource, [](ui::Dialog& d) {
    d.Type(AboutDialog::kLineLength, "50");
    d.PressEscape();  // the length stays, and is still written
  });
  Run([&](MainDialog& d) {
    d.ChooseSystemMenuItem(MainDialog::kAbout);
    EXPECT_EQ(script.lineLength, 64);
    // Overwriting the setting with 1 proves the second window's write: otherwise a 64 left from
    // the first OK could satisfy the check at the end.
    WriteSettingInt(settings::kEdit, settings::kLen, 1);
    d.ChooseSystemMenuItem(MainDialog::kAbout);
    EXPECT_EQ(script.lineLength, 64);
    d.PressEscape();
  });
  // The fallback of -1 makes a missing setting fail as well. The 50 typed before Escape must reach
  // neither the script nor the settings.
  EXPECT_EQ(GetSettingInt(settings::kEdit, settings::kLen, -1), 64);
}

// A new HP entry gets its new-post file name only from the reader; the post written in its
// window must still be sent.
TEST_F(ProgramWindowsTest, ThePostOfANewHpEntryIsSentBySavingTheScript) {
  // The post of an HP entry goes to the PATIO folder too, under its password: PW7 gives
  // PATIO\PW7.NEW.
  world.MakeDir("C:\\V\\PATIO");
  ui.ExpectDialog(NameEditDialog::kResource, [](ui::Dialog& d) {
    d.Click(NameEditDialog::kHp);
    d.Type(NameEditDialog::kName, "HNEW");
    d.Type(NameEditDialog::kPassword, "PW7");
    d.Type(NameEditDialog::kDescription, "New home");
    d.Click(ui::kIdOk);
  });
  ui.ExpectDialog(HpDialog::kResource, [](ui::Dialog& d) {
    EXPECT_EQ(d.Caption(), "[ New home ] --- HNEW");
    d.Click(HpDialog::kNewPost);
    d.Click(ui::kIdOk);
  });
  // This window opens from the New Post click inside the HP window's callback, so the HP window is
  // still open and waits for it before its own OK.
  ui.ExpectDialog(MessageEditDialog::kResource, [](ui::Dialog& d) {
    EXPECT_EQ(d.Caption(), "[ New home ] --- HNEW");
    d.Type(MessageEditDialog::kTitle, "hello");
    d.Type(MessageEditDialog::kBody, "first post\r\n");
    d.Click(ui::kIdOk);
  });
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kNew);
    // A new entry is appended, so the last index is the one just made.
    d.Select(MainDialog::kList, static_cast<int>(script.EntryCount()) - 1);
    d.Click(MainDialog::kEditContent);
    d.Click(ui::kIdOk);
  });
  // The message window has already written the post here. Only the Save below adds the line to the
  // script that sends it, so the file and the script are checked separately.
  EXPECT_EQ(world.Read("C:\\V\\PATIO\\PW7.NEW"), testing::CrLf({"SUB:hello", "first post", "/POST"}));
  ASSERT_TRUE(script.Save());
  const std::string saved = world.Read(testing::kScriptPath);
  EXPECT_NE(saved.find("HP:HNEW:PW7\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\t@:WRI:PW7.NEW\r\n"), std::string::npos) << saved;
}

// The tests only read this folder. Whatever they write goes to the copy in the test's own world.
const std::filesystem::path kDemo = std::filesystem::path(TESSELIN_SOURCE_DIR) / "examples" / "demo";

// The demo data copied onto drive C, and its script loaded.
class ProgramWindowsDemoTest : public ::testing::Test {
 protected:
  // A probe script is loaded first to learn what the load will report, so the expected message is
  // computed from the demo data rather than spelled out. The real script is then loaded afresh
  // with that message scripted.
  void SetUp() override {
    std::filesystem::copy(kDemo, world.Root() / "c", std::filesystem::copy_options::recursive);
    env.tablePath = "C:\\V\\DEMO.TBL";
    env.writeSettings = false;
    // The demo holds lines a save drops: the load tells them first.
    PatrolScript probe;
    LoadReport report;
    ASSERT_TRUE(LoadEnvironment(probe, ui, env) && LoadReporting(probe, report));
    // With an empty report there would be no lines to tell, and the message scripted next would
    // have no cause.
    ASSERT_FALSE(report.Empty());
    ui.ExpectMessage(LoadReportText(probe, report), Sjis("データの読み込み"), ui::Buttons::Ok, ui::Answer::Ok);
    ASSERT_TRUE(LoadScript(script, ui, env));
  }

  testing::World world;
  testing::ScriptedServices ui;
  Environment env;
  PatrolScript script;
};

TEST_F(ProgramWindowsDemoTest, EditContentOpensThePersonalMailWindowOnTheDemosMailEntry) {
  // Taken from the source folder, not the copy, so the comparison at the end shows that opening
  // and cancelling the mail window left the file exactly as delivered.
  const std::string mailFile = testing::ReadHost(kDemo / "V" / "MAIL" / "MAIL.NEW");
  ASSERT_TRUE(script.EntryAt(0)->isMail);
  ui.ExpectDialog<PersonalMailDialog>([](PersonalMailDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("個人メール"));
    EXPECT_GT(d.List(PersonalMailDialog::kDestinations).Count(), 0);
    EXPECT_EQ(d.List(PersonalMailDialog::kMails).Text(0), Sjis("星図のお礼"));
    d.PressEscape();
  });
  MainDialog dialog(ui, script, ProgramWindows(), env);
  ui.Play<MainDialog>(dialog, [&](MainDialog& d) {
    EXPECT_EQ(d.EntryList().Text(0), Sjis("未？ 個人メール"));
    d.Select(MainDialog::kList, 0);
    d.Click(MainDialog::kEditContent);
    // The mail entry is marked as done even though its window ended with Escape. A patio window
    // left the same way does not mark its entry, as the next test shows.
    EXPECT_EQ(d.EntryList().Text(0), Sjis("済○ 個人メール")) << "the window was opened; there is mail to send";
    EXPECT_EQ(script.EntryAt(0)->patrolMode, kPatrolDaily);
    d.PressEscape();
  });
  EXPECT_EQ(world.Read("\\V\\MAIL\\MAIL.NEW"), mailFile);
}

TEST_F(ProgramWindowsDemoTest, EditContentOpensTheHpAndPatioWindowsOnTheDemosEntries) {
  // The entries are looked up by kind, so the test does not depend on their place in the demo
  // script. With several of a kind the last one is used, and -1 means none was found.
  int hp = -1, patio = -1;
  for (size_t i = 0; i < script.EntryCount(); ++i) {
    if (script.EntryAt(i)->isHp) hp = static_cast<int>(i);
    if (script.EntryAt(i)->isPatio) patio = static_cast<int>(i);
  }
  ASSERT_GE(hp, 0);
  ASSERT_GE(patio, 0);
  ui.ExpectDialog<HpDialog>([](HpDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("[ ＨＰ そらの庭 ] --- HSORA"));
    EXPECT_EQ(d.List(AreaDialog::kPosts).Text(0), Sjis("庭の花"));
    // Ordering the title list and confirming is a real change to the entry. It marks the HP line
    // as done and is why leaving asks a question at the end.
    d.Click(HpDialog::kTitleList);
    d.Click(ui::kIdOk);
  });
  ui.ExpectDialog<PatioDialog>([](PatioDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("[ ＰＡＴＩＯ 虹の広場 ] --- PNIJI"));
    EXPECT_EQ(d.List(AreaDialog::kPosts).Text(0), Sjis("虹の写真"));
    d.PressEscape();
  });
  MainDialog dialog(ui, script, ProgramWindows(), env);
  ui.Play<MainDialog>(dialog, [&](MainDialog& d) {
    d.Select(MainDialog::kList, hp);
    d.Click(MainDialog::kEditContent);
    EXPECT_EQ(d.EntryList().Text(hp), Sjis("済○ ＨＰ そらの庭"));
    d.Select(MainDialog::kList, patio);
    d.Click(MainDialog::kEditContent);
    EXPECT_EQ(d.EntryList().Text(patio), Sjis("未○ ＰＡＴＩＯ 虹の広場")) << "cancelled: not marked";
    EXPECT_EQ(script.EntryAt(hp)->mesOn, 0);
    // Yes agrees to lose the changes, so the main window closes without saving.
    ui.ExpectMessage(Sjis("内容は変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                     ui::Buttons::YesNoCancel, ui::Answer::Yes);
    d.PressEscape();
  });
}

TEST_F(ProgramWindowsDemoTest, EditContentOpensTheForumEditorAndItsLibraryOnADemoForum) {
  ForumEntry& star = *script.EntryAt(4);
  ASSERT_EQ(star.name, "FSTAR");
  ui.ExpectDialog<ForumEditDialog>([](ForumEditDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("星の会議室フォーラム [FSTAR]"));
    ASSERT_EQ(d.List(ForumEditDialog::kList).Count(), 8);
    EXPECT_EQ(d.ListItems()[6].kind, ListSection::Libraries);
    // Row 6 is the library, so the double click opens the download window scripted below. By the
    // next line that window has closed and its request stands in the box.
    d.SelectItems(ForumEditDialog::kList, {6});
    d.DoubleClick(ForumEditDialog::kList);
    EXPECT_EQ(d.Edit(ForumEditDialog::kDownloads).Text(), "1:2,3 1:4");
    d.PressReturn();
  });
  ui.ExpectDialog<LibraryDownloadDialog>([](LibraryDownloadDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("  1 星図データ                  24"));
    // The window gets only the part of the forum's requests that belongs to its library, here
    // items 2 and 3 of library 1.
    EXPECT_EQ(d.requestText, "1:2,3");
    // Every size of the demo's title file stands in its column: 4,410 + 5,110 + 14,296 bytes.
    d.SelectItems(LibraryDownloadDialog::kList, {3, 6, 12});
    EXPECT_EQ(d.Static(LibraryDownloadDialog::kBytes).Text(), "23,816");
    EXPECT_EQ(d.Static(LibraryDownloadDialog::kFiles).Text(), "3");
    d.SelectItems(LibraryDownloadDialog::kList, {4});
    // Download takes effect at once: the Escape after it does not withdraw the request, and
    // "1:2,3" comes back to the forum editor as "1:2,3 1:4".
    d.Click(LibraryDownloadDialog::kDownload);
    d.PressEscape();
  });
  ui.ExpectMessage(Sjis("内容は変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                   ui::Buttons::YesNoCancel, ui::Answer::Yes);
  MainDialog dialog(ui, script, ProgramWindows(), env);
  ui.Play<MainDialog>(dialog, [&](MainDialog& d) {
    d.Select(MainDialog::kList, 4);
    d.Click(MainDialog::kEditContent);
    // The forum editor was confirmed with Return, so the new request has reached the entry and
    // marked it changed, which causes the question on leaving.
    EXPECT_EQ(star.dowItems, "1:2,3 1:4");
    EXPECT_EQ(star.changed, 1);
    d.PressEscape();  // leaving without saving
  });
  // Read after leaving without saving: the star beside item 4 stands in the title file whether or
  // not the script is written.
  EXPECT_NE(world.Read("\\V\\SCAN\\FSTAR.L01").find("   4* ORION.LZH"), std::string::npos);
}

TEST_F(ProgramWindowsDemoTest, TheForumEditorOpensTheSysopMailBulletinBoardAndPostsOfItsForum) {
  ForumEntry& star = *script.EntryAt(4);
  ASSERT_EQ(star.name, "FSTAR");
  // Opens four windows in turn, each closed before the next click: sysop mail, bulletin board, the
  // post list by its button, and the post list by a double click on a room. The expectations below
  // follow that order.
  ui.ExpectDialog<ForumEditDialog>([](ForumEditDialog& d) {
    d.Click(ForumEditDialog::kSysopMail);
    d.Click(ForumEditDialog::kBulletinBoard);
    d.Click(ForumEditDialog::kPosts);
    // The list mixes rooms with other sections such as libraries, so a row is matched by kind and
    // number together. Number 3 alone could belong to another section.
    int room3 = -1;
    for (size_t i = 0; i < d.ListItems().size(); ++i)
      if (d.ListItems()[i].kind == ListSection::Rooms && d.ListItems()[i].number == 3) room3 = static_cast<int>(i);
    ASSERT_GE(room3, 0);
    d.SelectItems(ForumEditDialog::kList, {room3});
    d.DoubleClick(ForumEditDialog::kList);
    d.PressEscape();
  });
  ui.ExpectDialog<MessageListDialog>([](MessageListDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("星の会議室フォーラム [FSTAR] のシスオペ宛メール"));
    EXPECT_EQ(ListItems(d.List(MessageListDialog::kMessages)), std::vector<std::string>{Sjis("登録のお願い")});
    d.PressEscape();
  });
  ui.ExpectDialog<MessageListDialog>([](MessageListDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("星の会議室フォーラム [FSTAR] の掲示板"));
    EXPECT_EQ(d.List(MessageListDialog::kMessages).Count(), 0);
    d.PressEscape();
  });
  ui.ExpectDialog<PostListDialog>([](PostListDialog& d) {
    EXPECT_EQ(d.List(PostListDialog::kRooms).Current(), 0);  // room 1
    EXPECT_EQ(ListItems(d.List(PostListDialog::kPosts)), std::vector<std::string>{Sjis("はじめまして")});
    // The total covers the whole forum, not the selected room: one post in room 1 and the two in
    // room 3 that the next window shows.
    EXPECT_EQ(d.Static(PostListDialog::kTotal).Text(), "3");
    d.PressEscape();
  });
  ui.ExpectDialog<PostListDialog>([](PostListDialog& d) {
    // A double click opens the same window on the room clicked. The list counts from 0, so room 3
    // is index 2.
    EXPECT_EQ(d.List(PostListDialog::kRooms).Current(), 2);  // room 3
    EXPECT_EQ(ListItems(d.List(PostListDialog::kPosts)),
              (std::vector<std::string>{Sjis("今夜の観測"), Sjis("発言番号 1024 ヘのコメント")}));
    d.PressEscape();
  });
  MainDialog dialog(ui, script, ProgramWindows(), env);
  ui.Play<MainDialog>(dialog, [&](MainDialog& d) {
    d.Select(MainDialog::kList, 4);
    d.Click(MainDialog::kEditContent);
    // Nothing was added or confirmed, so no leaving question is scripted for this Escape.
    d.PressEscape();
  });
}

// A message prepared in a window is written at once, but its send line comes only from the
// save: leaving without saving asks, whatever the window that prepared it ended with.
TEST_F(ProgramWindowsDemoTest, AMessagePreparedInAWindowMakesLeavingWithoutSavingAsk) {
  ForumEntry& hana = *script.EntryAt(7);
  ASSERT_EQ(hana.name, "FHANA");
  const std::string leaveQuestion = Sjis("内容は変更されています\n変更を保存しなくてもいいですか？");
  ui.ExpectDialog<ForumEditDialog>([](ForumEditDialog& d) {
    d.Click(ForumEditDialog::kSysopMail);
    d.Click(ForumEditDialog::kStop);
  });
  ui.ExpectDialog<MessageListDialog>([](MessageListDialog& d) {
    d.Click(MessageListDialog::kAdd);
    d.PressEscape();
  });
  ui.ExpectDialog<MessageEditDialog>([](MessageEditDialog& d) {
    d.Type(MessageEditDialog::kTitle, "hello");
    d.Type(MessageEditDialog::kBody, "a line\r\n");
    d.Click(ui::kIdOk);
  });
  // No refuses to lose the changes, so the main window saves the script and ends with Ok although
  // Cancel was clicked.
  ui.ExpectMessage(leaveQuestion, Sjis("終了確認"), ui::Buttons::YesNoCancel, ui::Answer::No);
  MainDialog dialog(ui, script, ProgramWindows(), env);
  EXPECT_EQ(ui.Play<MainDialog>(dialog,
                                [&](MainDialog& d) {
                                  d.Select(MainDialog::kList, 7);
                                  d.Click(MainDialog::kEditContent);
                                  // With the entry's own flag still 0, the question cannot come
                                  // from that flag. The message just written has to be noticed in
                                  // another way.
                                  EXPECT_EQ(hana.changed, 0) << "the forum editor was cancelled";
                                  d.Click(ui::kIdCancel);
                                }),
            ui::Result::Ok);
  EXPECT_TRUE(world.Exists("\\V\\FORUM\\FHANA.SYM"));
  const std::string saved = world.Read("\\V\\DEMO.DAT");
  const size_t block = saved.find("FHANA\r\n");
  // The search for the send line starts at the forum's name, so one belonging to an earlier entry
  // cannot pass the test. Stopping here also keeps substr from throwing on npos.
  ASSERT_NE(block, std::string::npos);
  EXPECT_NE(saved.find("\t@:WRI\r\n", block), std::string::npos) << saved.substr(block);
}

// The counterpart of the test before it, with the answer Yes: the mail stays on disk, but the
// script is not written and the main window ends with Cancel.
TEST_F(ProgramWindowsDemoTest, AMailWrittenInThePersonalMailWindowMakesLeavingWithoutSavingAsk) {
  const std::string leaveQuestion = Sjis("内容は変更されています\n変更を保存しなくてもいいですか？");
  ui.ExpectDialog<PersonalMailDialog>([](PersonalMailDialog& d) {
    d.Click(PersonalMailDialog::kNewMail);
    d.PressEscape();
  });
  ui.ExpectDialog<MailEditDialog>([](MailEditDialog& d) {
    d.Type(MailEditDialog::kTitle, "thanks");
    d.Click(ui::kIdOk);
  });
  ui.ExpectMessage(leaveQuestion, Sjis("終了確認"), ui::Buttons::YesNoCancel, ui::Answer::Yes);
  // Read after the load and before the play, so the comparison at the end covers just what the
  // main window did.
  const std::string before = world.Read("\\V\\DEMO.DAT");
  MainDialog dialog(ui, script, ProgramWindows(), env);
  EXPECT_EQ(ui.Play<MainDialog>(dialog,
                                [&](MainDialog& d) {
                                  d.Select(MainDialog::kList, 0);
                                  d.Click(MainDialog::kEditContent);
                                  d.PressEscape();
                                }),
            ui::Result::Cancel);
  // The mail file gets the new mail from the mail editor's OK. Neither the Escape in the personal
  // mail window nor leaving without saving takes it back.
  EXPECT_NE(world.Read("\\V\\MAIL\\MAIL.NEW").find("SUB:thanks"), std::string::npos);
  EXPECT_EQ(world.Read("\\V\\DEMO.DAT"), before) << "Yes leaves without writing the script";
}

}  // namespace
}  // namespace tesselin
