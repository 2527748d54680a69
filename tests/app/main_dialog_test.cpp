/*
 * Plays the program's main window with scripted input and checks what it does to the script in
 * memory, the list lines, the settings and the files of the test disk. The fixture loads one
 * script, and each Run opens a fresh window over it, so edits and the modified mark carry over
 * from one Run to the next in the same test. Message boxes, sub-windows and chooser answers are
 * queued before the click that needs them, so the order of the queueing lines matters. The reload
 * tests add a second table and script and switch between the two, with and without failures. The
 * last test checks the list helpers alone, on a small window of its own.
 */
#include "app/main_dialog.h"

#include <gtest/gtest.h>

#include "app/entry_list.h"
#include "app/recovery_dialog.h"
#include "app/recovery_file.h"
#include "platform/faults.h"
#include "shell_fixture.h"
#include "support/list_items.h"
#include "table/path_settings_dialog.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {
using testing::CrLf;
using testing::kScriptPath;
using testing::ListItems;
using testing::Sjis;
using ui::Answer;
using ui::Buttons;

// The tests count on the five entries of the standard script and their indexes: 0 FONE (First), 1
// FTWO (Second), 2 AREA1:SECRET (Home), 3 BBS (Board), 4 MAIL (Mail). Adding or moving one in the
// shared script changes nearly every index below.
class MainDialogTest : public testing::ShellTest {
 protected:
  PatrolScript script;

  // A failed load here is a fatal failure in SetUp, so the test body does not run on an empty
  // script.
  void SetUp() override { ASSERT_TRUE(LoadScript(script, ui, env)); }

  // The play has to end the window itself, with OK, Cancel or Escape; the result tells which way
  // it was left.
  ui::Result Run(std::function<void(MainDialog&)> play) {
    MainDialog dialog(ui, script, windows, env);
    return ui.Play<MainDialog>(dialog, std::move(play));
  }
  // Plays the window, leaves it with "保存終了" and saves, as the start-up does then.
  void RunAndSave(std::function<void(MainDialog&)> play) {
    // The play must leave the window open, because the OK click comes after it. The result is
    // checked too, so a question that held the window back would show up here.
    EXPECT_EQ(Run([&](MainDialog& d) {
                play(d);
                d.Click(ui::kIdOk);
              }),
              ui::Result::Ok);
    EXPECT_TRUE(script.Save());
  }
  // The question asks whether it is all right not to save, so the answers run against habit: Yes
  // drops the edits, No saves and leaves, Cancel stays in the window.
  void ExpectChangedQuestion(Answer answer) {
    ui.ExpectMessage(Sjis("内容は変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                     Buttons::YesNoCancel, answer);
  }
};

TEST_F(MainDialogTest, OpensWithTitleListAndSystemMenu) {
  Run([](MainDialog& d) {
    EXPECT_EQ(d.Caption(), "Tesselin for AB123");
    // The first mark of a line is 未 until the entry's content has been edited, then 済. The second
    // is ○ for a daily entry and × for a paused one; a mail entry not yet opened shows ？.
    EXPECT_EQ(ListItems(d.EntryList()),
              (std::vector<std::string>{Sjis("未○ First"), Sjis("未○ Second"), Sjis("未○ Home"), Sjis("未○ Board"),
                                        Sjis("未？ Mail")}));
    EXPECT_EQ(d.EntryList().Current(), 0);
    EXPECT_TRUE(d.CentredOnScreen()) << "no stored position";
    std::vector<int> ids;
    for (const auto& item : d.SystemMenuItems()) ids.push_back(item.id);
    // Separators have the id 0, here at places 0 and 4, so the texts are checked at 1, 2, 3 and 5.
    EXPECT_EQ(ids, (std::vector<int>{0, 16, 17, 18, 0, 19}));
    EXPECT_EQ(d.SystemMenuItems()[0].text, "") << "a separator";
    EXPECT_EQ(d.SystemMenuItems()[1].text, Sjis("Tesselin for Velkarin について..."));
    EXPECT_EQ(d.SystemMenuItems()[2].text, Sjis("ヘルプ目次..."));
    EXPECT_EQ(d.SystemMenuItems()[3].text, Sjis("キーで検索..."));
    EXPECT_EQ(d.SystemMenuItems()[5].text, Sjis("ヘルプの使い方..."));
    EXPECT_TRUE(d.GetLayout().minimizeBox);
    d.PressEscape();
  });
}

TEST_F(MainDialogTest, StoredPositionIsUsedAndLeavingStoresTheNewOne) {
  // kSet goes together with kLeft and kTop: leaving writes all three, and a minimised window
  // writes none of them.
  WriteSettingInt(settings::kWindow, settings::kSet, 1);
  WriteSettingInt(settings::kWindow, settings::kLeft, 40);
  WriteSettingInt(settings::kWindow, settings::kTop, 30);
  Run([](MainDialog& d) {
    EXPECT_FALSE(d.CentredOnScreen());
    EXPECT_EQ(d.Position(), (ui::Point{40, 30}));
    // Moved away from the stored 40,30, so the 120 and 90 read back below can come from nothing
    // but leaving the window. Escape stores the position just as OK does.
    d.HostMoved({120, 90});
    d.PressEscape();
  });
  EXPECT_EQ(GetSettingInt(settings::kWindow, settings::kLeft, -1), 120);
  EXPECT_EQ(GetSettingInt(settings::kWindow, settings::kTop, -1), 90);
  EXPECT_EQ(GetSettingInt(settings::kWindow, settings::kSet, -1), 1);
}

TEST_F(MainDialogTest, MinimisedWindowKeepsTheStoredPosition) {
  // Of the three settings just kLeft is written beforehand. After the run it still holds 5 instead
  // of 300, and the other two give the default -1, which shows that nothing was stored.
  WriteSettingInt(settings::kWindow, settings::kLeft, 5);
  Run([](MainDialog& d) {
    d.HostMoved({300, 200});
    d.HostMinimized(true);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(GetSettingInt(settings::kWindow, settings::kLeft, -1), 5);
  EXPECT_EQ(GetSettingInt(settings::kWindow, settings::kTop, -1), -1);
  EXPECT_EQ(GetSettingInt(settings::kWindow, settings::kSet, -1), -1);
}

// Leaving, the user is not held up by a box: the failure goes to standard error.
TEST_F(MainDialogTest, APositionThatCannotBeStoredIsToldOnStandardError) {
  world.BlockSettings();
  ::testing::internal::CaptureStderr();
  // The result is still Cancel: the failed write does not change how the window ends.
  EXPECT_EQ(Run([](MainDialog& d) {
              d.HostMoved({120, 90});
              d.PressEscape();
            }),
            ui::Result::Cancel);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "tesselin: the settings could not be written to " + SettingsPath().string() + "\n");
}

TEST_F(MainDialogTest, MovingUpAndDown) {
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kUp);  // item 0 cannot go up
    EXPECT_EQ(Names(script)[0], "FONE");
    // A move that is refused must not mark the script as modified, or the user would be asked
    // about saving for nothing.
    EXPECT_FALSE(script.IsModified());

    // The entry changes places with its neighbour and the selection goes with it: FONE moves from
    // 0 to 1 and 1 is selected, so a further click would carry the same entry on.
    d.Click(MainDialog::kDown);
    EXPECT_EQ(Names(script), (std::vector<std::string>{"FTWO", "FONE", "AREA1:SECRET", "BBS", "MAIL"}));
    EXPECT_EQ(d.EntryList().Current(), 1);
    EXPECT_EQ(d.EntryList().Text(1), Sjis("未○ First"));
    EXPECT_EQ(d.EntryList().Text(0), Sjis("未○ Second"));
    EXPECT_TRUE(script.IsModified());

    d.Select(MainDialog::kList, 4);
    d.Click(MainDialog::kDown);  // the last stays last
    EXPECT_EQ(Names(script)[4], "MAIL");
    EXPECT_EQ(d.EntryList().Current(), 4);
    // MAIL goes from 4 to 3 and BBS takes its place at 4; the mark ？ moves along with its line.
    d.Click(MainDialog::kUp);
    EXPECT_EQ(Names(script), (std::vector<std::string>{"FTWO", "FONE", "AREA1:SECRET", "MAIL", "BBS"}));
    EXPECT_EQ(d.EntryList().Current(), 3);
    EXPECT_EQ(d.EntryList().Text(3), Sjis("未？ Mail"));

    // Index -1 clears the selection. Both moves must then do nothing, so MAIL is still at 3.
    d.Select(MainDialog::kList, -1);
    d.Click(MainDialog::kUp);
    d.Click(MainDialog::kDown);
    EXPECT_EQ(Names(script)[3], "MAIL");
    ExpectChangedQuestion(Answer::Yes);
    d.PressEscape();
  });
}

TEST_F(MainDialogTest, DeletingAsksAndSelectsTheItemBefore) {
  const std::string caption = Sjis("フォーラムの削除");
  RunAndSave([&](MainDialog& d) {
    d.Select(MainDialog::kList, 2);
    // The question names the entry by its label, Home, and not by its name AREA1:SECRET, which
    // holds a password.
    ui.ExpectMessage(Sjis("Homeを\n削除してよろしいですか？"), caption, Buttons::YesNo, Answer::No);
    d.Click(MainDialog::kDelete);
    EXPECT_EQ(script.EntryCount(), 5u);
    EXPECT_FALSE(script.IsModified());

    ui.ExpectMessage(Sjis("Homeを\n削除してよろしいですか？"), caption, Buttons::YesNo, Answer::Yes);
    d.Click(MainDialog::kDelete);
    EXPECT_EQ(Names(script), (std::vector<std::string>{"FONE", "FTWO", "BBS", "MAIL"}));
    EXPECT_EQ(d.EntryList().Count(), 4);
    // Item 2 was deleted, so item 1 before it becomes the selected one.
    EXPECT_EQ(d.EntryList().Current(), 1);

    // Item 0 has none before it: the selection stays at 0, which is now the entry that was at 1.
    d.Select(MainDialog::kList, 0);
    ui.ExpectMessage(Sjis("Firstを\n削除してよろしいですか？"), caption, Buttons::YesNo, Answer::Yes);
    d.Click(MainDialog::kDelete);
    EXPECT_EQ(d.EntryList().Current(), 0);
    EXPECT_EQ(d.EntryList().Text(0), Sjis("未○ Second"));
  });
  // Looked for in the file after the save: a deleted entry must leave no line of its own behind.
  EXPECT_EQ(world.Read(kScriptPath).find("FONE"), std::string::npos);
  EXPECT_EQ(world.Read(kScriptPath).find("AREA1"), std::string::npos);
}

TEST_F(MainDialogTest, DeletingTheOnlyEntryThenAddingOne) {
  world.WriteLines(kScriptPath, {"*-------", "FORUM:FONE", "*/First", "*END----"});
  // SetUp has already loaded the five standard entries. They are dropped here, so the script holds
  // just the one entry of the file written above.
  script.DeleteAllEntries();
  script.Reset();
  ASSERT_TRUE(LoadScript(script, ui, env));
  AnswerName({"FNEW", "", "New one"});
  RunAndSave([&](MainDialog& d) {
    ui.ExpectMessage(Sjis("Firstを\n削除してよろしいですか？"), Sjis("フォーラムの削除"), Buttons::YesNo, Answer::Yes);
    d.Click(MainDialog::kDelete);
    EXPECT_EQ(script.EntryCount(), 0u);
    EXPECT_EQ(d.EntryList().Count(), 0);
    d.Click(MainDialog::kDelete);  // nothing selected: nothing happens
    // With nothing selected the rename must not open the name editor: it would use up the one
    // queued answer, and the new entry below would be left without it.
    d.Click(MainDialog::kRename);
    d.Click(MainDialog::kEditContent);
    d.Click(MainDialog::kNew);
    EXPECT_EQ(Names(script), (std::vector<std::string>{"FNEW"}));
    EXPECT_EQ(d.EntryList().Current(), 0);
    // A new entry starts paused, hence the ×, and unseen.
    EXPECT_EQ(d.EntryList().Text(0), Sjis("未× New one"));
  });
  EXPECT_NE(world.Read(kScriptPath).find("FNEW"), std::string::npos);
}

TEST_F(MainDialogTest, NewEntriesOfEachKind) {
  // The fields are name, password, description and then the three kind flags for HP, patio and
  // BBS. With all flags false, as in this first one, the entry is a forum.
  AnswerName({"FNEW", "", "Forum"});
  AnswerName({"TOKYO", "PASS", "Area", true, false, false});
  AnswerName({"PAT2", "PW", "Patio", false, true, false});
  AnswerName({"", "", "Board two", false, false, true});
  Run([&](MainDialog& d) {
    // The answers are taken in the order they were queued and each new entry goes to the end, so
    // the four land at 5 to 8 and the last is selected.
    for (int i = 0; i < 4; ++i) d.Click(MainDialog::kNew);
    ASSERT_EQ(script.EntryCount(), 9u);
    EXPECT_EQ(d.EntryList().Current(), 8);
    const ForumEntry& forum = *script.EntryAt(5);
    EXPECT_EQ(forum.name, "FNEW");
    EXPECT_TRUE(forum.IsForum());
    const ForumEntry& hp = *script.EntryAt(6);
    // The name and the password are joined with a colon into the one name field of the entry; the
    // patio entry does the same.
    EXPECT_EQ(hp.name, "TOKYO:PASS");
    EXPECT_TRUE(hp.isHp);
    EXPECT_TRUE(hp.annItems.empty()) << "nothing else of the new entry is set";
    EXPECT_EQ(script.EntryAt(7)->name, "PAT2:PW");
    EXPECT_TRUE(script.EntryAt(7)->isPatio);
    const ForumEntry& bbs = *script.EntryAt(8);
    EXPECT_TRUE(bbs.isBbs);
    // A BBS entry takes no name from the editor: it keeps the one a fresh ForumEntry has, and just
    // its label comes from the user.
    EXPECT_EQ(bbs.name, ForumEntry().name);
    EXPECT_EQ(bbs.label, "Board two");
    EXPECT_EQ(d.EntryList().Text(8), Sjis("未× Board two"));
    EXPECT_TRUE(script.IsModified());
    // For a new entry the editor has to open blank and without a kind, not with the values of the
    // entry that is selected.
    for (const NameAnswer& shown : namesShown) {
      EXPECT_EQ(shown.name + shown.password + shown.description, "");
      EXPECT_FALSE(shown.isHp || shown.isPatio || shown.isBbs);
    }
    ExpectChangedQuestion(Answer::Yes);
    d.PressEscape();
  });
}

TEST_F(MainDialogTest, CancelledNameEditorChangesNothing) {
  // Returning false is Cancel in the name editor. The name is changed first, so the test would
  // notice typed text that gets through in spite of the Cancel. This answer serves the new entry,
  // the next one the rename.
  nameAnswers.push_back([](NameAnswer& a) {
    a.name = "X";
    return false;
  });
  nameAnswers.push_back([](NameAnswer& a) {
    a.name = "Y";
    return false;
  });
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kNew);
    d.Click(MainDialog::kRename);
    EXPECT_EQ(Names(script)[0], "FONE");
    EXPECT_EQ(script.EntryCount(), 5u);
    d.PressEscape();  // nothing changed: no question
  });
}

TEST_F(MainDialogTest, MailboxBecomesThePersonalMailEntry) {
  // No kind flag is set: the name MAILBOX alone makes this a mail entry.
  AnswerName({"MAILBOX", "", "Box"});
  int mailOpened = 0;
  windows.editMail = [&](ui::Services&, ForumEntry& entry, PatrolScript& s) {
    EXPECT_EQ(entry.name, "MAILBOX");
    EXPECT_EQ(&s, &script);
    ++mailOpened;
    // The mail window is left with Cancel on purpose. Unlike an HP entry, whose Cancel leaves it
    // unseen, a mail entry counts as seen as soon as its window was opened.
    return ui::Result::Cancel;
  };
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kNew);
    const ForumEntry& entry = *script.EntryAt(5);
    EXPECT_TRUE(entry.isMail);
    EXPECT_EQ(d.EntryList().Text(5), Sjis("未？ Box"));
    d.PressReturn();  // the content command is the default button
    EXPECT_EQ(mailOpened, 1);
    // annOn is what opening sets for mail, and the line turns from 未？ to 済×.
    EXPECT_TRUE(entry.annOn);
    EXPECT_EQ(d.EntryList().Text(5), Sjis("済× Box"));
    EXPECT_EQ(d.EntryList().Current(), 5);
    ExpectChangedQuestion(Answer::Yes);
    d.PressEscape();
  });
}

TEST_F(MainDialogTest, DuplicateNamesWarnButGoOn) {
  AnswerName({"FONE", "", "Same name"});  // renaming FONE to its own name
  AnswerName({"FONE", "", "Again"});
  AnswerName({"FONE", "", "Third"});  // renaming FTWO to FONE
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kRename);  // no warning: the entry itself does not count
    EXPECT_EQ(script.EntryAt(0)->label, "Same name");

    // The box has no other button than OK, and the caption is the name in question. It is a
    // warning, so the second FONE is added all the same.
    ui.ExpectMessage(Sjis("同じ名前があります"), "FONE", Buttons::Ok, Answer::Ok);
    d.Click(MainDialog::kNew);
    EXPECT_EQ(Names(script), (std::vector<std::string>{"FONE", "FTWO", "AREA1:SECRET", "BBS", "MAIL", "FONE"}));

    d.Select(MainDialog::kList, 1);
    // FTWO gets a name that other entries have, so the warning comes here, while FONE renamed to
    // FONE above gave none.
    ui.ExpectMessage(Sjis("同じ名前があります"), "FONE", Buttons::Ok, Answer::Ok);
    d.Click(MainDialog::kRename);
    EXPECT_EQ(script.EntryAt(1)->name, "FONE");
    ExpectChangedQuestion(Answer::Yes);
    d.PressEscape();
  });
}

TEST_F(MainDialogTest, RenamingAnHpEntrySplitsAndJoinsNameAndPassword) {
  AnswerName({"OSAKA", "NEWPW", "Osaka", true, false, false});
  RunAndSave([&](MainDialog& d) {
    d.Select(MainDialog::kList, 2);
    d.Click(MainDialog::kRename);
    ASSERT_EQ(namesShown.size(), 1u);
    // The stored AREA1:SECRET is taken apart for the editor and the answer is joined again on the
    // way back, giving OSAKA:NEWPW.
    EXPECT_EQ(namesShown[0].name, "AREA1");
    EXPECT_EQ(namesShown[0].password, "SECRET");
    EXPECT_EQ(namesShown[0].description, "Home");
    EXPECT_TRUE(namesShown[0].isHp);
    const ForumEntry& entry = *script.EntryAt(2);
    EXPECT_EQ(entry.name, "OSAKA:NEWPW");
    EXPECT_EQ(entry.label, "Osaka");
    EXPECT_EQ(d.EntryList().Text(2), Sjis("未○ Osaka"));
    EXPECT_EQ(d.EntryList().Current(), 2);
    EXPECT_TRUE(script.IsModified());
  });
  // The label has to follow directly on the line after the name, so both are searched for as one
  // piece with their line ends.
  EXPECT_NE(world.Read(kScriptPath).find("HP:OSAKA:NEWPW\r\n*/Osaka\r\n"), std::string::npos);
}

TEST_F(MainDialogTest, AreaNamesSplitAtTheFirstSeparator) {
  // Both a blank and a colon separate name from password. The first one counts, here the blank, so
  // the colon further on stays part of the password PW:X.
  script.EntryAt(2)->name = "AREA1 PW:X";
  AnswerName({"AREA1", "PW:X", "Home", true, false, false});
  Run([&](MainDialog& d) {
    d.Select(MainDialog::kList, 2);
    d.Click(MainDialog::kRename);
    EXPECT_EQ(namesShown[0].name, "AREA1");
    EXPECT_EQ(namesShown[0].password, "PW:X");
    // The answer is just what the editor was given, yet the stored name changes: joining puts a
    // colon where the blank was.
    EXPECT_EQ(script.EntryAt(2)->name, "AREA1:PW:X");
    d.Click(ui::kIdOk);
  });
}

TEST_F(MainDialogTest, RenamingTheBbsChangesOnlyItsLabelAndKind) {
  // The typed name must have no effect as long as the kind is BBS: the entry goes on being called
  // BBS.
  AnswerName({"IGNORED", "", "Board renamed", false, false, true});
  AnswerName({"FBBS", "", "Now a forum"});
  Run([&](MainDialog& d) {
    d.Select(MainDialog::kList, 3);
    d.Click(MainDialog::kRename);
    EXPECT_EQ(namesShown[0].name, "");
    EXPECT_EQ(namesShown[0].password, "");
    EXPECT_TRUE(namesShown[0].isBbs);
    EXPECT_EQ(script.EntryAt(3)->name, "BBS");
    EXPECT_EQ(script.EntryAt(3)->label, "Board renamed");
    EXPECT_TRUE(script.EntryAt(3)->isBbs);

    // The second answer has no kind flag, which turns the BBS entry into a forum; from then on the
    // typed name counts. The selection is still on item 3 after the first rename.
    d.Click(MainDialog::kRename);
    EXPECT_EQ(script.EntryAt(3)->name, "FBBS");
    EXPECT_TRUE(script.EntryAt(3)->IsForum());
    ExpectChangedQuestion(Answer::Yes);
    d.PressEscape();
  });
}

TEST_F(MainDialogTest, TheMailEntryGivenAnotherKindIsWrittenOnceAsThatKind) {
  AnswerName({"MAIL", "", "Still mail"});  // the forum kind keeps the mail entry
  AnswerName({"H2", "PW", "Area two", true, false, false});
  RunAndSave([&](MainDialog& d) {
    d.Select(MainDialog::kList, 4);
    d.Click(MainDialog::kRename);
    EXPECT_TRUE(script.EntryAt(4)->isMail);
    d.Click(MainDialog::kRename);
    // Choosing the HP kind has to clear isMail as well as set isHp, so that the entry has one kind
    // when it is saved.
    const ForumEntry& entry = *script.EntryAt(4);
    EXPECT_FALSE(entry.isMail);
    EXPECT_TRUE(entry.isHp);
    EXPECT_EQ(entry.name, "H2:PW");
  });
  // An entry with two kinds could be written under both. So the new name must be found once and
  // not a second time, and the old name MAIL not at all.
  std::string saved = world.Read(kScriptPath);
  size_t first = saved.find("H2:PW");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(saved.find("H2:PW", first + 1), std::string::npos) << saved;
  EXPECT_EQ(saved.find("MAIL"), std::string::npos) << saved;
}

TEST_F(MainDialogTest, ContentEditorsByKind) {
  std::vector<std::string> opened;
  // Makes an editor that notes its kind and the entry it got, then ends with the given result.
  // kind and result are captured by value because the returned function is called after this one
  // has returned; opened is a reference to the list of the test.
  auto editor = [&](const char* kind, ui::Result result) {
    return [&opened, kind, result](ui::Services&, ForumEntry& entry, PatrolScript&) {
      opened.push_back(std::string(kind) + ":" + entry.name);
      return result;
    };
  };
  windows.editForum = editor("forum", ui::Result::Ok);
  windows.editHp = editor("hp", ui::Result::Cancel);
  // No BBS editor: the BBS entry opens nothing.
  Run([&](MainDialog& d) {
    // A double click on the list does the same as the content command. The editor returns Ok, so
    // the entry is marked as changed and its line goes to 済.
    d.DoubleClick(MainDialog::kList);
    EXPECT_TRUE(script.EntryAt(0)->changed);
    EXPECT_EQ(d.EntryList().Text(0), Sjis("済○ First"));
    d.Select(MainDialog::kList, 2);
    d.Click(MainDialog::kEditContent);
    // The HP editor returned Cancel, so neither the mark nor the line of the entry changes.
    EXPECT_FALSE(script.EntryAt(2)->changed);
    EXPECT_EQ(d.EntryList().Text(2), Sjis("未○ Home"));
    d.Select(MainDialog::kList, 3);
    d.Click(MainDialog::kEditContent);
    d.Select(MainDialog::kList, 4);
    d.Click(MainDialog::kEditContent);  // no mail window yet: the entry stays unseen
    EXPECT_EQ(d.EntryList().Text(4), Sjis("未？ Mail"));
    ExpectChangedQuestion(Answer::Yes);
    d.PressEscape();
  });
  // Four entries were opened but two editors ran: the BBS and the mail entry have none set and
  // pass without an error.
  EXPECT_EQ(opened, (std::vector<std::string>{"forum:FONE", "hp:AREA1:SECRET"}));
}

TEST_F(MainDialogTest, TopMenuCopiesBackOnlyOnOk) {
  bool confirm = false;
  windows.topMenu = [&](ui::Services&, TopMenuValues& values, PatrolScript& s) {
    EXPECT_EQ(&s, &script);
    // The values are changed in both rounds, whatever is returned. The window must therefore work
    // on a copy and take it over into the script on true alone.
    values.bill = 1;
    values.newsItems = "1 2";
    return confirm;
  };
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kTopMenu);
    EXPECT_EQ(script.bill, 0);
    EXPECT_FALSE(script.IsModified());
    // confirm is captured by reference, so the same window function now answers OK.
    confirm = true;
    d.Click(MainDialog::kTopMenu);
    EXPECT_EQ(script.bill, 1);
    EXPECT_EQ(script.newsItems, "1 2");
    EXPECT_TRUE(script.IsModified());
    d.Click(ui::kIdOk);
  });
}

TEST_F(MainDialogTest, LeavingWithoutSaving) {
  // Kept to show in the end that the file did change, which the answer No must have brought about.
  const std::string before = world.Read(kScriptPath);
  // Nothing changed: Escape closes at once.
  EXPECT_EQ(Run([](MainDialog& d) { d.PressEscape(); }), ui::Result::Cancel);
  // Changed: Cancel keeps the window, No writes the script and leaves, Yes leaves without.
  EXPECT_EQ(Run([&](MainDialog& d) {
              d.Click(MainDialog::kDown);
              ExpectChangedQuestion(Answer::Cancel);
              d.Click(ui::kIdCancel);
              EXPECT_FALSE(d.Ended());
              ExpectChangedQuestion(Answer::No);
              d.PressEscape();
            }),
            ui::Result::Ok);
  // No edit is made in this run, yet the question is queued: the script is still marked as
  // modified from the run before.
  EXPECT_EQ(Run([&](MainDialog& d) {
              ExpectChangedQuestion(Answer::Yes);
              d.PressEscape();
            }),
            ui::Result::Cancel);
  EXPECT_NE(world.Read(kScriptPath), before) << "No to leaving without saving writes the script";
}

// Another program's edit of the script, seen by its time and size or, within one tick of
// the clock, by its bytes: "保存終了" tells it and writes over it only on Yes.
TEST_F(MainDialogTest, AScriptChangedOnDiskIsWrittenOverOnlyWhenTheUserSaysSo) {
  const std::string question = std::string(kScriptPath) +
                               Sjis(" は\n読み込んだ後にほかのプログラムで変更されています\n\n上書きしますか？\n") +
                               Sjis("(いいえ: ディスクの内容を残し、画面に戻ります)");
  auto expectQuestion = [&](Answer answer) {
    ui.ExpectMessage(question, Sjis("データの保存"), Buttons::YesNo, answer);
  };
  for (bool keepTime : {false, true}) {
    SCOPED_TRACE(keepTime ? "same time" : "new time");
    // Loaded anew in each round, before the file is edited, so that the copy on disk is always
    // newer than the one in memory.
    ASSERT_TRUE(LoadScript(script, ui, env));
    // FTW2 is as long as FTWO, so with the time kept neither size nor time gives the edit away and
    // the bytes have to be compared. The other round changes both the time and the length, from 4
    // bytes to 11.
    world.EditInPlace(kScriptPath, "FTWO", keepTime ? "FTW2" : "FTWO-EDITED", keepTime);
    const std::string edited = world.Read(kScriptPath);
    EXPECT_EQ(Run([&](MainDialog& d) {
                d.Click(MainDialog::kDown);
                expectQuestion(Answer::No);
                d.Click(ui::kIdOk);
                EXPECT_FALSE(d.Ended());
                EXPECT_EQ(world.Read(kScriptPath), edited);
                // Asked again at the next save, also through the exit question.
                ExpectChangedQuestion(Answer::No);
                expectQuestion(Answer::No);
                d.PressEscape();
                EXPECT_FALSE(d.Ended());
                EXPECT_EQ(world.Read(kScriptPath), edited);
                expectQuestion(Answer::Yes);
                d.Click(ui::kIdOk);
              }),
              ui::Result::Ok);
    const std::string saved = world.Read(kScriptPath);
    // value_or gives an empty text if the script cannot be turned into one; the comparison then
    // fails instead of reading an empty optional.
    EXPECT_EQ(saved, ContentOf(script).value_or("")) << "the model was written";
    EXPECT_EQ(saved.find(keepTime ? "FTW2" : "FTWO-EDITED"), std::string::npos);
    // What the program wrote itself is no other program's change.
    EXPECT_EQ(Run([](MainDialog& d) { d.Click(ui::kIdOk); }), ui::Result::Ok);
  }
}

TEST_F(MainDialogTest, HelpCommandsAndTheirFailure) {
  const std::string failed = Sjis("ﾍﾙﾌﾟの起動に失敗しました。");
  Run([&](MainDialog& d) {
    ui.ExpectHelp(ui::HelpCommand::Contents, 0);
    d.ChooseSystemMenuItem(MainDialog::kHelpContents);
    ui.ExpectHelp(ui::HelpCommand::Search, 0);
    d.ChooseSystemMenuItem(MainDialog::kHelpSearch);
    // The false makes the start of the help fail, and the message must follow. The calls without
    // it succeed and show no box.
    ui.ExpectHelp(ui::HelpCommand::HelpOnHelp, 0, false);
    ui.ExpectMessage(failed, "TESSELIN", Buttons::Ok, Answer::Ok);
    d.ChooseSystemMenuItem(MainDialog::kHelpOnHelp);
    // The context number is a base plus the number of the window: 0x20000 + 102 is 0x20066, the
    // value given as one number further down.
    ui.ExpectHelp(ui::HelpCommand::Context, 0x20000 + 102);
    d.PressHelp();
    ui.ExpectHelp(ui::HelpCommand::Context, 0x20066, false);
    ui.ExpectMessage(failed, "TESSELIN", Buttons::Ok, Answer::Ok);
    d.PressHelp();
    d.PressEscape();
  });
}

TEST_F(MainDialogTest, AboutWindowGivesTheLineLength) {
  // The about window is given the current length, 72, and its return value is the new one.
  windows.about = [](ui::Services&, int length, PatrolScript&) {
    EXPECT_EQ(length, 72);
    return 64;
  };
  Run([&](MainDialog& d) {
    d.ChooseSystemMenuItem(MainDialog::kAbout);
    // No question is queued: a new line length is kept in the settings and does not mark the
    // script as modified.
    d.PressEscape();
  });
  EXPECT_EQ(script.lineLength, 64);
  EXPECT_EQ(GetSettingInt(settings::kEdit, settings::kLen, -1), 64);

  // A length that cannot be stored is told when the about window closes; the window goes
  // on with it.
  platform::faults::FailNth(platform::faults::Op::Rename, 1);
  ui.ExpectMessage(SettingsNotWrittenMessage(), "TESSELIN", Buttons::Ok, Answer::Ok);
  windows.about = [](ui::Services&, int, PatrolScript&) { return 50; };
  Run([&](MainDialog& d) {
    d.ChooseSystemMenuItem(MainDialog::kAbout);
    d.PressEscape();
  });
  // The two now differ: the script works with 50, while the settings still hold the 64 of the
  // first round, because the failed rename left the old file in place.
  EXPECT_EQ(script.lineLength, 50);
  EXPECT_EQ(GetSettingInt(settings::kEdit, settings::kLen, -1), 64);
}

// A second table, XY9 in C:\W\, with a script of its own.
class ReloadTest : public MainDialogTest {
 protected:
  // Runs before SetUp, so both files exist before any window opens. The ID is the file name of the
  // table, and A$ is the folder where the script of that name is read: C:\W\XY9.DAT. D$ becomes
  // forumDir.
  ReloadTest() {
    world.WriteLines("C:\\W\\XY9.TBL",
                     {" A$ = C:\\W\\", " B$ = C:\\W\\S\\", " C$ = C:\\W\\M\\", " D$ = C:\\W\\F\\", " E$ = C:\\W\\P\\"});
    world.WriteLines("C:\\W\\XY9.DAT", {"*-------", "FORUM:FXY", "*/Xy forum", "*END----"});
  }
  const std::string saveQuestion = Sjis("内容は変更されています\n変更を保存しますか？");
  // Here Yes saves and No drops the edits, the reverse of the question on leaving. The caption is
  // the ID of the script that is about to be replaced.
  void ExpectSaveQuestion(Answer answer) { ui.ExpectMessage(saveQuestion, "AB123", Buttons::YesNo, answer); }
  // The save after Yes to the save question fails at its nth write or rename.
  void FailSaveAfterQuestion(platform::faults::Op op, long n) {
    // The fault is set when the question has been shown, not earlier, so that n counts from the
    // save itself and not from writes made before it. Other messages leave the faults alone.
    ui.afterMessage = [this, op, n](const std::string& text) {
      if (text == saveQuestion) platform::faults::FailNth(op, n);
    };
  }
  // The path settings window, switched to XY9.TBL and confirmed.
  void ExpectPathsSwitchedToXy9() {
    // The chooser opened by the table button takes this answer, so it is queued before the window
    // that clicks the button.
    choices.push_back("C:\\W\\XY9.TBL");
    ui.ExpectDialog(PathSettingsDialog::kResource, [](ui::Dialog& d) {
      d.Click(PathSettingsDialog::kChangeTable);
      d.Click(ui::kIdOk);
    });
  }
  // Looks at the window as well as the script, so it has to be called while the window is still
  // open. The caption, the list and the stored table path must all have followed the switch.
  void ExpectReloadedXy9(MainDialog& d) {
    EXPECT_EQ(Names(script), (std::vector<std::string>{"FXY"}));
    EXPECT_EQ(script.id, "XY9");
    EXPECT_EQ(script.forumDir, "C:\\W\\F\\");
    EXPECT_EQ(d.Caption(), "Tesselin for XY9");
    EXPECT_EQ(ListItems(d.EntryList()), (std::vector<std::string>{Sjis("未○ Xy forum")}));
    EXPECT_EQ(d.EntryList().Current(), 0);
    EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), "C:\\W\\XY9.TBL");
  }
};

TEST_F(ReloadTest, PathsOfTheSameIdAreTakenWithoutReloading) {
  Run([&](MainDialog& d) {
    // An unsaved move, there to show a reload: read again from the file, the script would have
    // FONE back at 0.
    d.Click(MainDialog::kDown);
    ui.ExpectDialog(PathSettingsDialog::kResource, [](ui::Dialog& p) {
      p.Type(PathSettingsDialog::kForumDir, "C:\\F2\\");
      p.Click(ui::kIdOk);
    });
    d.Click(MainDialog::kPaths);
    EXPECT_EQ(script.forumDir, "C:\\F2\\");
    EXPECT_EQ(Names(script)[1], "FONE") << "the model was not reloaded";
    ui.ExpectDialog(PathSettingsDialog::kResource, [](ui::Dialog& p) {
      p.Type(PathSettingsDialog::kForumDir, "C:\\F3\\");
      p.PressEscape();
    });
    d.Click(MainDialog::kPaths);
    EXPECT_EQ(script.forumDir, "C:\\F2\\");
    ExpectChangedQuestion(Answer::Yes);
    d.PressEscape();
  });
  EXPECT_NE(world.Read(testing::kTablePath).find(" D$ = C:\\F2\\"), std::string::npos);
}

TEST_F(ReloadTest, PathsOfAnotherIdSaveThenReload) {
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kDown);
    ExpectPathsSwitchedToXy9();
    ExpectSaveQuestion(Answer::Yes);
    d.Click(MainDialog::kPaths);
    ExpectReloadedXy9(d);
    // The script just loaded has no edits, so Escape closes without a question.
    d.PressEscape();
  });
  std::string saved = world.Read(kScriptPath);
  EXPECT_LT(saved.find("FTWO"), saved.find("FONE")) << "Yes saved the old script first";
}

TEST_F(ReloadTest, AFailingSaveStopsThePathChange) {
  const std::string before = world.Read(kScriptPath);
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kDown);
    ExpectPathsSwitchedToXy9();
    ExpectSaveQuestion(Answer::Yes);
    ui.ExpectMessage("C:\\V\\AB123" + Sjis(".DAT に書き込めません"), Sjis("データの保存"), Buttons::Ok, Answer::Ok);
    FailSaveAfterQuestion(platform::faults::Op::Write, 1);
    d.Click(MainDialog::kPaths);
    // Cleared as soon as the click is done, so that the fault cannot hit a later write.
    platform::faults::Clear();
    EXPECT_EQ(script.id, "AB123");
    EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), testing::kTablePath)
        << "the table switch was given up with the reload";
    // The moved order and the modified mark are both kept, so the user can still save the edit
    // after the failure.
    EXPECT_EQ(Names(script), (std::vector<std::string>{"FTWO", "FONE", "AREA1:SECRET", "BBS", "MAIL"}));
    EXPECT_TRUE(script.IsModified());
    EXPECT_EQ(d.EntryList().Text(0), Sjis("未○ Second"));
    EXPECT_EQ(d.Caption(), "Tesselin for AB123");
    ExpectChangedQuestion(Answer::Yes);
    d.PressEscape();
  });
  EXPECT_EQ(world.Read(kScriptPath), before);
}

TEST_F(ReloadTest, AFailedReloadAsksForThePathsAgainAndKeepsTheScriptItHad) {
  // The table itself can be read, but its A$ names a folder that does not exist. The switch
  // therefore gets as far as loading the script and fails there.
  world.WriteLines("C:\\W\\XY9.TBL", {" A$ = C:\\NOPE\\", " B$ = C:\\W\\S\\", " C$ = C:\\W\\M\\", " D$ = C:\\W\\F\\",
                                      " E$ = C:\\W\\P\\"});
  const std::vector<std::string> names = Names(script);
  const std::string before = world.Read(kScriptPath);
  Run([&](MainDialog& d) {
    const std::vector<std::string> lines = ListItems(d.EntryList());
    AnswerName({"FNEW", "", "New one"});
    d.Click(MainDialog::kNew);
    ExpectPathsSwitchedToXy9();
    // No means that FNEW is not saved before the switch. It is then found just in memory, and the
    // failed reload must bring it back from there.
    ExpectSaveQuestion(Answer::No);
    ui.ExpectMessage("C:\\NOPE\\XY9" + Sjis(".DAT が読めません\nパスの指定をやり直してください"),
                     Sjis("データの読み込み"), Buttons::Ok, Answer::Ok);
    // The window comes a second time with the table that was just tried, so that its paths can be
    // put right. Escape gives up the switch.
    ui.ExpectDialog(PathSettingsDialog::kResource, [](ui::Dialog& p) {
      EXPECT_EQ(p.Push(PathSettingsDialog::kChangeTable).Text(), "XY9.TBL") << "the same table settings";
      p.PressEscape();
    });
    d.Click(MainDialog::kPaths);
    // The window goes on with the script it had, unsaved change and all.
    EXPECT_EQ(script.id, "AB123");
    EXPECT_EQ(script.scriptDir, "C:\\V\\");
    std::vector<std::string> withNew = names;
    withNew.push_back("FNEW");
    EXPECT_EQ(Names(script), withNew);
    // The modified mark has to come back along with the entries, or FNEW could be lost on leaving
    // without a question.
    EXPECT_EQ(script.modified, 1);
    EXPECT_EQ(d.Caption(), "Tesselin for AB123");
    EXPECT_EQ(ListItems(d.EntryList()).size(), lines.size() + 1);
    EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), testing::kTablePath);
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.Ended());
  });
  // "保存終了" wrote the script of the window where it came from, and nothing else.
  EXPECT_NE(world.Read(kScriptPath), before);
  EXPECT_NE(world.Read(kScriptPath).find("TT:FNEW\r\n"), std::string::npos);
  // Saving must go to C:\V\, where the script came from. No file or folder may appear from the
  // half-made switch.
  EXPECT_FALSE(world.Exists("C:\\NOPE"));
  EXPECT_FALSE(world.Exists("C:\\V\\....DAT"));
}

TEST_F(ReloadTest, ChangingTheId) {
  // One answer for each of the three clicks: cancelled, the table already in use, and another
  // table. The first two must leave the script as it is.
  choices = {std::nullopt, "C:\\V\\AB123.TBL", "C:\\W\\XY9.TBL"};
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kChangeId);  // cancelled
    d.Click(MainDialog::kChangeId);  // the same ID: nothing changes
    EXPECT_EQ(script.id, "AB123");
    d.Click(MainDialog::kChangeId);  // nothing modified: no question
    ExpectReloadedXy9(d);
    d.PressEscape();
  });
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].caption, Sjis("AB123.TBL を変更"));
  // The chooser starts in the folder of the table in use and shows its name in the caption.
  EXPECT_EQ(requests[0].startDir, "C:\\V\\");
  EXPECT_EQ(requests[0].pattern, "*.TBL");
  EXPECT_FALSE(requests[0].directoryMode);
}

// A switch to another ID gives up the recovery file of the edits the user chose not to
// save, and offers the one of the other script.
TEST_F(ReloadTest, ASwitchOffersTheRecoveryFileOfTheOtherScript) {
  env.keepRecovery = true;
  // A short interval, so that the test does not wait long for the first recovery file.
  env.recoveryInterval = std::chrono::milliseconds(10);
  const std::filesystem::path oldFile = RecoveryFileFor(world.Host(kScriptPath));
  const std::filesystem::path other = world.Host("C:\\W\\XY9.DAT");
  // The recovery file holds FKEPT, while XY9.DAT itself holds FXY; the name found after the switch
  // tells which of the two was taken.
  ASSERT_TRUE(
      WriteRecovery(RecoveryFileFor(other), other, 1, "*-------\r\n*-------\r\nFORUM:FKEPT\r\n*/Kept\r\n*END----\r\n"));
  choices = {"C:\\W\\XY9.TBL"};
  Run([&](MainDialog& d) {
    d.KeepRecovery();
    d.Click(MainDialog::kDown);
    // The recovery file is written on its own time, so the test waits for it before looking on the
    // disk.
    ASSERT_TRUE(d.Recovery()->WaitWritten());
    EXPECT_TRUE(std::filesystem::exists(oldFile));
    ExpectSaveQuestion(Answer::No);
    // Return takes the default button, which restores the recovered script. That one differs from
    // the file on disk, so it counts as modified straight away.
    ui.ExpectDialog<RecoveryDialog>([](RecoveryDialog& r) { r.PressReturn(); });
    d.Click(MainDialog::kChangeId);
    EXPECT_FALSE(std::filesystem::exists(oldFile)) << "the edits that were not saved are given up";
    EXPECT_EQ(Names(script), (std::vector<std::string>{"FKEPT"}));
    EXPECT_TRUE(script.IsModified());
    ExpectChangedQuestion(Answer::Yes);
    d.PressEscape();
  });
  // Yes on leaving gives up these edits too, and their recovery file goes with them.
  EXPECT_FALSE(std::filesystem::exists(RecoveryFileFor(other)));
}

TEST_F(ReloadTest, AFailingSaveStopsTheIdChange) {
  const std::string before = world.Read(kScriptPath);
  choices = {"C:\\W\\XY9.TBL"};
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kDown);
    ExpectSaveQuestion(Answer::Yes);
    ui.ExpectMessage("C:\\V\\AB123" + Sjis(".DAT に書き込めません"), Sjis("データの保存"), Buttons::Ok, Answer::Ok);
    // Fails at the rename this time, after the new content has been written. The script file must
    // still hold its old bytes, so the new ones may not go into it directly.
    FailSaveAfterQuestion(platform::faults::Op::Rename, 1);
    d.Click(MainDialog::kChangeId);
    platform::faults::Clear();
    EXPECT_EQ(script.id, "AB123");
    EXPECT_EQ(Names(script)[0], "FTWO");
    EXPECT_EQ(d.Caption(), "Tesselin for AB123");
    EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), testing::kTablePath)
        << "the ID change was given up with the reload";
    ExpectChangedQuestion(Answer::Yes);
    d.PressEscape();
  });
  EXPECT_EQ(world.Read(kScriptPath), before);
}

// The table is written first (rename 1), then its path is recorded in the settings (rename
// 2): either failing is told, the chooser comes again, and cancelled nothing is reloaded.
TEST_F(ReloadTest, AnIdChangeThatCannotBeWrittenOrRecordedChangesNothing) {
  const std::string table = world.Read("C:\\W\\XY9.TBL");
  const struct {
    long failingRename;
    std::string message, caption;
  } cases[] = {
      {1, "C:\\W\\XY9.TBL" + Sjis(" に書き込めません\nパスの設定は保存されていません"), "Velkarin.TBL"},
      {2, SettingsNotWrittenMessage(), "TESSELIN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failingRename);
    requests.clear();
    // The chooser comes again after the failure; the nullopt cancels it and ends the attempt.
    choices = {"C:\\W\\XY9.TBL", std::nullopt};
    Run([&](MainDialog& d) {
      d.Click(MainDialog::kDown);
      ui.ExpectMessage(c.message, c.caption, Buttons::Ok, Answer::Ok);
      platform::faults::FailNth(platform::faults::Op::Rename, c.failingRename);
      d.Click(MainDialog::kChangeId);
      platform::faults::Clear();
      EXPECT_EQ(requests.size(), 2u);
      EXPECT_EQ(script.id, "AB123");
      EXPECT_EQ(Names(script)[0], "FTWO");
      EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), testing::kTablePath);
      // Puts the order back, so that the next case again finds FTWO first after its move down. The
      // script still counts as modified, and the question comes.
      d.Click(MainDialog::kUp);
      ExpectChangedQuestion(Answer::Yes);
      d.PressEscape();
    });
    // With the first rename failing the table must be as it was. In the second case the table has
    // already been written when the settings fail, so it is not compared.
    if (c.failingRename == 1) {
      EXPECT_EQ(world.Read("C:\\W\\XY9.TBL"), table);
    }
  }
}

TEST_F(ReloadTest, AFailedIdReloadOffersTheChooserAgainAndKeepsTheScriptItHad) {
  world.WriteLines("C:\\W\\XY9.TBL", {" A$ = C:\\NOPE\\", " B$ = C:\\W\\S\\", " C$ = C:\\W\\M\\", " D$ = C:\\W\\F\\",
                                      " E$ = C:\\W\\P\\"});
  const std::vector<std::string> names = Names(script);
  // Nothing was edited, so no save question comes before the reload; the second chooser is
  // cancelled.
  choices = {"C:\\W\\XY9.TBL", std::nullopt};
  RunAndSave([&](MainDialog& d) {
    ui.ExpectMessage("C:\\NOPE\\XY9" + Sjis(".DAT が読めません\nIDの指定をやり直してください"),
                     Sjis("データの読み込み"), Buttons::Ok, Answer::Ok);
    d.Click(MainDialog::kChangeId);
    EXPECT_EQ(script.id, "AB123");
    EXPECT_EQ(Names(script), names);
    EXPECT_EQ(requests.size(), 2u);
    // The second chooser names the table that was just tried, although the window still shows
    // AB123.
    EXPECT_EQ(requests[1].caption, Sjis("XY9.TBL を変更"));
    EXPECT_EQ(d.Caption(), "Tesselin for AB123");
    EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), testing::kTablePath)
        << "the settings name the table of the script in the window again";
  });
  EXPECT_FALSE(world.Exists("C:\\NOPE"));
  EXPECT_FALSE(world.Exists("C:\\V\\....DAT"));
}

TEST(EntryListTest, FillRefreshAndInsert) {
  // Static because the local struct Host uses it: a member function of a local class cannot use an
  // automatic variable of the function around it.
  static const ui::Layout layout{900, "T", 10, 10, {{ui::Kind::ListBox, 1, "", {}}}};
  struct Host : ui::Dialog {
    explicit Host(ui::Services& services) : Dialog(services, layout) {}
  };
  testing::ScriptedServices ui;
  Host host(ui);
  PatrolScript script;
  auto add = [&](const char* label, int16_t mode) {
    auto entry = std::make_unique<ForumEntry>();
    entry->label = label;
    entry->patrolMode = mode;
    script.AppendEntry(std::move(entry));
  };
  add("A", kPatrolDaily);
  add("B", kPatrolPaused);
  ui::ListBox& list = host.List(1);
  // A line from before, to show that FillList empties the list first and does not add to it.
  list.Add("old");
  FillList(list, script);
  EXPECT_EQ(ListItems(list), (std::vector<std::string>{Sjis("未○ A"), Sjis("未× B")}));
  EXPECT_EQ(list.Current(), 0);
  script.EntryAt(1)->changed = 1;
  // Replaces the line in its place, so the count stays 2, and selects it.
  RefreshListLine(list, 1, *script.EntryAt(1));
  EXPECT_EQ(ListItems(list), (std::vector<std::string>{Sjis("未○ A"), Sjis("済× B")}));
  EXPECT_EQ(list.Current(), 1);
  // Puts a line in front of item 0 and gives back its index. The list now has 3 lines while the
  // script still has 2 entries: the helper changes the list alone.
  EXPECT_EQ(ListLine(list, 0, *script.EntryAt(1)), 0);
  EXPECT_EQ(list.Count(), 3);
  script.DeleteAllEntries();
  // With no entries there is nothing to select, so the current item is -1 and not 0.
  FillList(list, script);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Current(), -1);
}

}  // namespace
}  // namespace tesselin
