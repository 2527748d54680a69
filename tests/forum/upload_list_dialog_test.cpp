/*
 * Plays the upload list window and its editor, and compares what they show with the exact content
 * of the FSTAR.UPL list file. A test writes the list, opens the window through Run, scripts the
 * editor with ExpectDialog and then clicks the button that opens it. File choices inside the
 * editor come from a queue, which has to be filled before the click that asks for one. Further
 * tests make a write or a rename fail and check that the file, the list and the typed values
 * survive.
 */
#include "forum/upload_list_dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "forum/upload_edit_dialog.h"
#include "messages/message_editor_dialog.h"
#include "platform/faults.h"
#include "script/copy_file.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "support/forum_world.h"
#include "support/list_items.h"
#include "support/scripted_ui.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::faults::Op;
using testing::CrLf;
using testing::ListItems;
using testing::ScriptedServices;
using testing::Sjis;
using E = UploadEditDialog;
using L = UploadListDialog;

constexpr const char* kList = "C:\\V\\FORUM\\FSTAR.UPL";
// Tests check that this file is gone once the last upload is deleted, and also after a save that
// succeeds on the second try.
constexpr const char* kBackup = "C:\\V\\FORUM\\FSTAR.OLD";

// Gives the lines of one upload as the list file holds them: Block(7, "three") is LIB:7,
// DATA:three, FILE:A.LZH, TYPE:BIN, KEY:K and an empty NOTE:. The defaults for body and keys match
// what Fill enters, so a save after Fill can be compared with a plain Block(number, title).
std::string Block(int number, const std::string& title, const std::string& body = "A.LZH",
                  const std::string& keys = "K", const std::string& notes = "") {
  return CrLf(
      {"LIB:" + std::to_string(number), "DATA:" + title, "FILE:" + body, "TYPE:BIN", "KEY:" + keys, "NOTE:" + notes});
}

class UploadListDialogTest : public ::testing::Test, protected testing::ForumWorld {
 protected:
  ScriptedServices ui;
  // The files the chooser gives, in turn; nothing stands for a cancelled choice.
  std::deque<std::optional<std::string>> chosen;
  // Holds the requests in the order they were made, cancelled ones included, so that a test can
  // check captions and the starting folder after the window has closed.
  std::vector<ui::FileChooserRequest> requests;

  // googletest runs this before each test body, so the chooser is in place before a dialog can ask
  // for a file.
  void SetUp() override { ui.SetChooser(Chooser()); }

  // The returned function reads the queue when it is called and not when it is installed, so a
  // test may add choices while the editor is already open.
  ui::ChooseFile Chooser() {
    return [this](const ui::FileChooserRequest& request) -> std::optional<std::string> {
      requests.push_back(request);
      // Taking the front of an empty deque is undefined, so an unplanned request is reported as a
      // failure and then answered like a cancelled choice, which lets the test run on.
      if (chosen.empty()) {
        ADD_FAILURE() << "unexpected file choice";
        return std::nullopt;
      }
      auto answer = chosen.front();
      chosen.pop_front();
      return answer;
    };
  }

  // A window that is still open after the play is closed with Cancel, so tests need not end it
  // themselves. The list file must be written before this call, as the window is built here.
  void Run(std::function<void(L&)> play) {
    L dialog(ui, entry, script);
    ui.Play<L>(dialog, [&](L& d) {
      play(d);
      if (!d.Ended()) d.Click(ui::kIdCancel);
    });
  }

  // Gives the editor a body file already in the forum folder, then types the number, title
  // and keys (a choice takes the typed values first, with their checks).
  void Fill(E& e, const std::string& number, const std::string& title, const std::string& body = "A.LZH") {
    // The body is created inside the forum folder, so choosing it needs no copy and raises no copy
    // message.
    world.Write("C:\\V\\FORUM\\" + body, "body");
    chosen.push_back("C:\\V\\FORUM\\" + body);
    // The choice comes before the typing because it checks the values already in the fields. Were
    // the number 100 typed first, the range message would appear here and not at the OK the test
    // means to try.
    e.Click(E::kChooseBody);
    e.Type(E::kNumber, number);
    e.Type(E::kTitle, title);
    e.Type(E::kKeys, "K");
  }
};

TEST_F(UploadListDialogTest, OpensWithTheTitlesAndTheFirstSelected) {
  world.Write(kList, Block(1, "one") + Block(2, Sjis("二")));
  Run([&](L& d) {
    EXPECT_EQ(d.Caption(), Sjis("星の会議室 [FSTAR] にアップロード"));
    EXPECT_EQ(ListItems(d.Titles()), (std::vector<std::string>{"one", Sjis("二")}));
    EXPECT_EQ(d.Titles().Current(), 0);
  });
}

TEST_F(UploadListDialogTest, WithoutAListNothingIsListedAndEditOrDeleteDoNothing) {
  Run([&](L& d) {
    EXPECT_EQ(d.Titles().Count(), 0);
    // An empty list has no current item, shown as -1, and edit, double click and delete must then
    // neither open an editor nor create the list file.
    EXPECT_EQ(d.Titles().Current(), -1);
    d.Click(L::kEdit);
    d.DoubleClick(L::kList);
    d.Click(L::kDelete);
  });
  EXPECT_FALSE(world.Exists(kList));
}

TEST_F(UploadListDialogTest, ANewUploadIsAppendedWhateverIsSelectedAndBecomesSelected) {
  world.Write(kList, Block(1, "one") + Block(2, "two"));
  Run([&](L& d) {
    // The first title is selected on purpose: the new upload must still go to the end, index 2,
    // and not beside the selection.
    d.Select(L::kList, 0);
    ui.ExpectDialog<E>([&](E& e) {
      // A new upload starts with number 0, the value that also lets a notes file fill in title and
      // keys.
      EXPECT_EQ(e.Edit(E::kNumber).Text(), "0");
      Fill(e, "7", "three");
      e.Click(ui::kIdOk);
    });
    d.Click(L::kNew);
    EXPECT_EQ(ListItems(d.Titles()), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(d.Titles().Current(), 2);
  });
  EXPECT_EQ(world.Read(kList), Block(1, "one") + Block(2, "two") + Block(7, "three"));
}

TEST_F(UploadListDialogTest, TheFirstUploadCreatesTheList) {
  Run([&](L& d) {
    ui.ExpectDialog<E>([&](E& e) {
      Fill(e, "3", "first");
      e.Click(ui::kIdOk);
    });
    d.Click(L::kNew);
    EXPECT_EQ(ListItems(d.Titles()), std::vector<std::string>{"first"});
    EXPECT_EQ(d.Titles().Current(), 0);
  });
  EXPECT_EQ(world.Read(kList), Block(3, "first"));
  EXPECT_TRUE(script.IsModified()) << "a written file makes the script changed: its send line comes from the save";
}

// The list file removed while the editor was open: the save makes it anew with the one
// upload, which the window shows where it was to go, the other titles left as they were.
// The list changed since the window read it: the upload is appended to what the file now
// holds (here nothing), and the list shows that.
TEST_F(UploadListDialogTest, AListRemovedBehindTheWindowIsMadeAnewWithTheUpload) {
  world.Write(kList, Block(1, "one") + Block(2, "two"));
  Run([&](L& d) {
    ui.ExpectDialog<E>([&](E& e) {
      Fill(e, "7", "three");
      // The file is removed after the editor opened and before OK, through its real path on the
      // host. The save then finds no uploads to append to, so the window drops "one" and "two" and
      // shows "three" at index 0.
      std::filesystem::remove(world.Host(kList));
      e.Click(ui::kIdOk);
    });
    d.Click(L::kNew);
    EXPECT_EQ(ListItems(d.Titles()), (std::vector<std::string>{"three"}));
    EXPECT_EQ(d.Titles().Current(), 0);
  });
  EXPECT_EQ(world.Read(kList), Block(7, "three"));
}

TEST_F(UploadListDialogTest, EditReplacesExactlyTheSelectedBlock) {
  // These 140 bytes of keys are more than the 122 the editor accepts. They belong to an upload
  // that is not edited, so they must pass through the save uncut and without a message.
  const std::string longKeys(140, 'k');
  world.Write(kList, Block(1, "one", "A.LZH", longKeys) + Block(2, "two", "B.LZH", "K", "B.DOC") + Block(3, "three"));
  Run([&](L& d) {
    d.Select(L::kList, 1);
    ui.ExpectDialog<E>([&](E& e) {
      EXPECT_EQ(e.Edit(E::kNumber).Text(), "2");
      EXPECT_EQ(e.Edit(E::kTitle).Text(), "two");
      EXPECT_EQ(e.Static(E::kBodyName).Text(), "B.LZH");
      EXPECT_EQ(e.Static(E::kNotesName).Text(), "B.DOC");
      e.Type(E::kTitle, "TWO");
      e.Click(ui::kIdOk);
    });
    // The double click opens the same editor as the edit button, filled with the selected upload.
    d.DoubleClick(L::kList);
    EXPECT_EQ(ListItems(d.Titles()), (std::vector<std::string>{"one", "TWO", "three"}));
    EXPECT_EQ(d.Titles().Current(), 1);
  });
  EXPECT_EQ(world.Read(kList),
            Block(1, "one", "A.LZH", longKeys) + Block(2, "TWO", "B.LZH", "K", "B.DOC") + Block(3, "three"));
}

TEST_F(UploadListDialogTest, CancelledEditorWritesNothing) {
  world.Write(kList, Block(1, "one"));
  Run([&](L& d) {
    ui.ExpectDialog<E>([&](E& e) {
      // The title is changed before Cancel, so the test shows that typed values are dropped and
      // not merely that an untouched upload stays the same.
      e.Type(E::kTitle, "changed");
      e.Click(ui::kIdCancel);
    });
    d.Click(L::kEdit);
    EXPECT_EQ(ListItems(d.Titles()), std::vector<std::string>{"one"});
  });
  EXPECT_EQ(world.Read(kList), Block(1, "one"));
  EXPECT_FALSE(script.IsModified()) << "nothing written";
}

TEST_F(UploadListDialogTest, DeleteSelectsTheUploadBeforeAndTheFirstAfterTheFirst) {
  world.Write(kList, Block(1, "one") + Block(2, "two") + Block(3, "three"));
  Run([&](L& d) {
    // The selection moves to the item before the deleted one: index 2 gives 1. Deleting index 0
    // has none before it, so the selection stays at 0, which is now "two".
    d.Select(L::kList, 2);
    d.Click(L::kDelete);
    EXPECT_EQ(ListItems(d.Titles()), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(d.Titles().Current(), 1);
    d.Select(L::kList, 0);
    d.Click(L::kDelete);
    EXPECT_EQ(ListItems(d.Titles()), std::vector<std::string>{"two"});
    EXPECT_EQ(d.Titles().Current(), 0);
    // The file is read while the window is still open: a deletion is written at once and does not
    // wait for the window to close.
    EXPECT_EQ(world.Read(kList), Block(2, "two"));
    d.Click(L::kDelete);
    EXPECT_EQ(d.Titles().Count(), 0);
    EXPECT_EQ(d.Titles().Current(), -1);
    d.Click(L::kDelete);  // nothing left to delete
  });
  // Deleting the last upload removes the list file instead of leaving an empty one, and no backup
  // stays behind.
  EXPECT_FALSE(world.Exists(kList));
  EXPECT_FALSE(world.Exists(kBackup));
}

TEST_F(UploadListDialogTest, ALibraryNumberOutOfRangeOrNotANumberKeepsTheEditorOpen) {
  Run([&](L& d) {
    ui.ExpectDialog<E>([&](E& e) {
      Fill(e, "100", "t");
      ui.ExpectMessage(ui::RangeMessage(0, 99), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
      e.Click(ui::kIdOk);
      EXPECT_FALSE(e.Ended());
      // The refused field gets the focus, so the user can correct the number right away.
      EXPECT_EQ(e.FocusedId(), E::kNumber);
      e.Type(E::kNumber, "x1");
      ui.ExpectMessage(ui::IntegerMessage(), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
      // Return acts like OK and goes through the same checks.
      e.PressReturn();
      EXPECT_FALSE(e.Ended());
      // 99 is the highest number allowed, so 99 is saved where 100 was refused.
      e.Type(E::kNumber, "99");
      e.Click(ui::kIdOk);
      EXPECT_TRUE(e.Ended());
    });
    d.Click(L::kNew);
  });
  EXPECT_EQ(world.Read(kList), Block(99, "t"));
}

TEST_F(UploadListDialogTest, LongTitlesAndKeysAreRefusedWithTheLengthMessage) {
  Run([&](L& d) {
    ui.ExpectDialog<E>([&](E& e) {
      // One byte over the title limit of 121.
      Fill(e, "1", std::string(122, 't'));
      ui.ExpectMessage(ui::MaxBytesMessage(121), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
      e.Click(ui::kIdOk);
      // The title now has exactly the allowed 121 bytes and passes, so the next OK gets as far as
      // the keys, where 123 bytes exceed their limit of 122.
      e.Type(E::kTitle, std::string(121, 't'));
      e.Type(E::kKeys, std::string(123, 'k'));
      ui.ExpectMessage(ui::MaxBytesMessage(122), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
      e.Click(ui::kIdOk);
      EXPECT_FALSE(e.Ended());
      e.Click(ui::kIdCancel);
    });
    d.Click(L::kNew);
  });
  EXPECT_FALSE(world.Exists(kList));
}

TEST_F(UploadListDialogTest, OkRefusesAnUploadWithoutABodyOrWithAFailedCopy) {
  Run([&](L& d) {
    ui.ExpectDialog<E>([&](E& e) {
      e.Type(E::kTitle, "t");
      ui.ExpectMessage(Sjis("アップロードする本体ファイルを選んでください"), Sjis("アップロードの編集"),
                       ui::Buttons::Ok, ui::Answer::Ok);
      e.Click(ui::kIdOk);
      EXPECT_FALSE(e.Ended());
      // A source that cannot be read: the copy fails with its own message.
      chosen.push_back("C:\\ELSE\\GONE.LZH");
      ui.ExpectMessage(Sjis("元のファイルを\n読み取りオープンできませんでした"), Sjis("ファイルコピー"),
                       ui::Buttons::Ok, ui::Answer::Ok);
      e.Click(E::kChooseBody);
      // A failed copy is remembered in the field, so OK refuses with a message about the copy and
      // not with the one for a body that was never chosen.
      EXPECT_EQ(e.Static(E::kBodyName).Text(), Sjis("失敗"));
      ui.ExpectMessage(Sjis("本体ファイルのコピーは失敗しています\nもう一度選んでください"), Sjis("アップロードの編集"),
                       ui::Buttons::Ok, ui::Answer::Ok);
      e.Click(ui::kIdOk);
      EXPECT_FALSE(e.Ended());
      e.Click(ui::kIdCancel);
    });
    d.Click(L::kNew);
  });
  EXPECT_FALSE(world.Exists(kList));
}

TEST_F(UploadListDialogTest, AChosenFileIsCopiedIntoTheForumFolderUnlessItLiesThere) {
  world.Write("C:\\ELSE\\STAR.LZH", "compressed?");
  world.Write("C:\\V\\FORUM\\HERE.DOC", "notes");
  Run([&](L& d) {
    ui.ExpectDialog<E>([&](E& e) {
      // The number is typed before the choice here, unlike in Fill, to show that the choice keeps
      // it.
      e.Type(E::kNumber, "4");
      chosen.push_back("C:\\ELSE\\STAR.LZH");
      e.Click(E::kChooseBody);
      EXPECT_EQ(e.Static(E::kBodyName).Text(), "STAR.LZH");
      EXPECT_EQ(e.Edit(E::kNumber).Text(), "4") << "the typed number was taken first and shown again";
      chosen.push_back("C:\\V\\FORUM\\HERE.DOC");
      e.Click(E::kChooseNotes);
      EXPECT_EQ(e.Static(E::kNotesName).Text(), "HERE.DOC");
      // An empty answer stands for a cancelled chooser; the notes file picked before must remain.
      chosen.push_back(std::nullopt);
      e.Click(E::kChooseNotes);
      EXPECT_EQ(e.Static(E::kNotesName).Text(), "HERE.DOC") << "a cancelled choice changes nothing";
      e.Click(ui::kIdOk);
    });
    d.Click(L::kNew);
  });
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].caption, Sjis("アップロードの本体ファイル"));
  EXPECT_EQ(requests[1].caption, Sjis("アップロードの注意事項ファイル"));
  EXPECT_EQ(requests[0].startDir, "C:\\V\\FORUM\\");
  EXPECT_EQ(requests[0].pattern, "*.*");
  EXPECT_FALSE(requests[0].directoryMode);
  // The file from the other folder now lies in the forum folder under its own name. HERE.DOC was
  // already there and must keep its content, not be copied onto itself.
  EXPECT_EQ(world.Read("C:\\V\\FORUM\\STAR.LZH"), "compressed?");
  EXPECT_EQ(world.Read("C:\\V\\FORUM\\HERE.DOC"), "notes");
  // Title and keys were never entered and are saved as empty DATA: and KEY: lines; just the body
  // file is required.
  EXPECT_EQ(world.Read(kList), Block(4, "", "STAR.LZH", "", "HERE.DOC"));
}

TEST_F(UploadListDialogTest, AChosenFileNeverReplacesTheForumsPreparedFilesNorTakesAnUnfitName) {
  // This file has the same name as the forum's own upload list, so copying it into the forum
  // folder would overwrite the list that holds "one".
  world.Write("C:\\ELSE\\FSTAR.UPL", "not an upload list");
  world.Write("C:\\ELSE\\LONGNAME.TEXT", "x");
  world.Write(kList, Block(1, "one"));
  Run([&](L& d) {
    ui.ExpectDialog<E>([&](E& e) {
      chosen.push_back("C:\\ELSE\\FSTAR.UPL");
      ui.ExpectMessage(RefusedTargetMessage("C:\\V\\FORUM\\FSTAR.UPL"), CopyCaption(), ui::Buttons::Ok, ui::Answer::Ok);
      e.Click(E::kChooseBody);
      EXPECT_EQ(e.Static(E::kBodyName).Text(), "") << "the field stays as it was";
      // The extension has four characters, one more than a DOS 8.3 name allows. It is refused
      // before the copy, so nothing appears in the forum folder.
      chosen.push_back("C:\\ELSE\\LONGNAME.TEXT");
      ui.ExpectMessage(Sjis("LONGNAME.TEXT\nこの名前はファイル名として送れません\n名前を変えてから選んでください"),
                       Sjis("アップロードの編集"), ui::Buttons::Ok, ui::Answer::Ok);
      e.Click(E::kChooseBody);
      EXPECT_EQ(e.Static(E::kBodyName).Text(), "");
      e.Click(ui::kIdCancel);
    });
    d.Click(L::kNew);
  });
  EXPECT_EQ(world.Read(kList), Block(1, "one"));
  EXPECT_FALSE(world.Exists("C:\\V\\FORUM\\LONGNAME.TEXT"));
}

TEST_F(UploadListDialogTest, TheNotesFileFillsTitleAndKeysOnlyWhileTheNumberIsZero) {
  // The title's label has spaces between its characters and must still be recognised. Before the
  // keys stand a full-width space, a plain space and a tab, all skipped to give "abc".
  world.Write("C:\\V\\FORUM\\N.DOC", CrLf({Sjis("【ソ フ ト名】星図ツール"), Sjis("【検索キー】　 \tabc")}));
  // With number 0 the notes file replaces even the title "typed"; with 5 the title stays and the
  // keys remain empty. The editor is cancelled both times, so the second run starts from the same
  // state.
  for (const char* number : {"0", "5"}) {
    SCOPED_TRACE(number);
    Run([&](L& d) {
      ui.ExpectDialog<E>([&](E& e) {
        e.Type(E::kNumber, number);
        e.Type(E::kTitle, "typed");
        chosen.push_back("C:\\V\\FORUM\\N.DOC");
        e.Click(E::kChooseNotes);
        bool fills = number[0] == '0';
        EXPECT_EQ(e.Edit(E::kTitle).Text(), fills ? Sjis("星図ツール") : "typed");
        EXPECT_EQ(e.Edit(E::kKeys).Text(), fills ? "abc" : "");
        e.Click(ui::kIdCancel);
      });
      d.Click(L::kNew);
    });
  }
}

TEST_F(UploadListDialogTest, AFailedWriteIsToldAndKeepsTheEditorAndTheList) {
  world.Write(kList, Block(1, "one"));
  Run([&](L& d) {
    ui.ExpectDialog<E>([&](E& e) {
      Fill(e, "2", "two");
      // Makes the first write fail. It is set after Fill, whose own file must still be written
      // normally.
      platform::faults::FailNth(Op::Write, 1);
      ui.ExpectMessage(MessageEditorDialog::WriteFailedMessage(kList), MessageEditorDialog::WriteFailedCaption(),
                       ui::Buttons::Ok, ui::Answer::Ok);
      e.Click(ui::kIdOk);
      EXPECT_FALSE(e.Ended()) << "what was typed stays";
      EXPECT_EQ(e.Edit(E::kTitle).Text(), "two");
      // The list window is checked while the editor is still open above it: the title may not
      // appear before the file holds it.
      EXPECT_EQ(ListItems(d.Titles()), std::vector<std::string>{"one"}) << "the list shows the file";
      platform::faults::Clear();
      // OK is clicked again without typing anything, so the second save works from the values the
      // editor kept.
      e.Click(ui::kIdOk);
      EXPECT_TRUE(e.Ended());
    });
    d.Click(L::kNew);
    EXPECT_EQ(ListItems(d.Titles()), (std::vector<std::string>{"one", "two"}));
  });
  EXPECT_EQ(world.Read(kList), Block(1, "one") + Block(2, "two"));
  EXPECT_FALSE(world.Exists(kBackup));
}

TEST_F(UploadListDialogTest, AFailedDeleteIsToldAndKeepsTheItem) {
  world.Write(kList, Block(1, "one") + Block(2, "two"));
  Run([&](L& d) {
    d.Select(L::kList, 1);
    // A rename is made to fail here instead of a write, so the deletion breaks at a different step
    // of replacing the file.
    platform::faults::FailNth(Op::Rename, 1);
    ui.ExpectMessage(ui::InternalErrorMessage(), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
    d.Click(L::kDelete);
    platform::faults::Clear();
    EXPECT_EQ(ListItems(d.Titles()), (std::vector<std::string>{"one", "two"}));
    // The item that could not be deleted stays listed and selected, and the file still holds both
    // uploads unchanged.
    EXPECT_EQ(d.Titles().Current(), 1);
  });
  EXPECT_EQ(world.Read(kList), Block(1, "one") + Block(2, "two"));
}

}  // namespace
}  // namespace tesselin
