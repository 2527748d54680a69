/*
 * Runs the personal mail window, which shows the destinations of MAIL.MES beside the mails of
 * MAIL.NEW, and checks both files after scripted clicks. Mails are written or deleted at once, so
 * cancelling the window does not undo them. Destinations are held in the window and written only
 * when it closes with OK or with No to the close question. Closing also sets the entry's patrol
 * mode, daily if mails are listed and paused if none are. Windows opened by a click run their
 * queued handlers inside that click, so the queue must follow the order of opening.
 */
#include "mail/personal_mail_dialog.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "mail/destination_chooser_dialog.h"
#include "mail/destination_edit_dialog.h"
#include "mail/destination_list.h"
#include "mail/mail_edit_dialog.h"
#include "mail_world.h"
#include "messages/message_editor_dialog.h"
#include "messages/told_failure.h"
#include "platform/faults.h"
#include "support/child_process.h"
#include "support/failing_calls.h"
#include "support/list_items.h"

namespace tesselin {
namespace {

using platform::faults::Op;
using testing::CrLf;
using testing::kMailMes;
using testing::kMailNew;
using testing::ListItems;
using testing::MailWorld;
using testing::ScriptedServices;
using testing::Sjis;
using P = PersonalMailDialog;
using E = MailEditDialog;
using D = DestinationEditDialog;
using C = DestinationChooserDialog;

// Queues a destination editor that is filled in and confirmed. The handler copies number and note
// because it runs later, when this function has already returned.
void ExpectDestinationEditor(ScriptedServices& ui, std::string number, std::string note) {
  ui.ExpectDialog<D>([=](D& d) {
    d.Type(D::kNumber, number);
    d.Type(D::kNote, note);
    d.Click(ui::kIdOk);
  });
}

// A mail editor in which the user types a title and a body line and confirms.
void ExpectMailWritten(ScriptedServices& ui, std::string title, std::string body) {
  ui.ExpectDialog<E>([=](E& e) {
    e.Type(E::kTitle, title);
    e.Type(E::kBody, body);
    e.Click(ui::kIdOk);
  });
}

// KVA sorts before KVB, so in a sorted list this line stands above kYuki.
const std::string kMinato = DestinationLine("KVA01234", Sjis("ミナト"));
const std::string kYuki = DestinationLine("KVB55120", Sjis("星の会 ユキ"));

// Builds the expected bytes by hand instead of through MailBlock, so an error in the writer cannot
// hide in the expectation. Number KVB55120, no note, title two and the body line b give
// TO:KVB55120, *@*, SUB:two, b and /POST, each ended by CR LF. There is no sender and no
// attachment.
std::string MailBlockBytes(const std::string& number, const std::string& note, const std::string& title,
                           std::initializer_list<std::string_view> body) {
  std::string bytes = CrLf({"TO:" + number, "*@*" + note, "SUB:" + title});
  for (std::string_view line : body) bytes += std::string(line) + "\r\n";
  return bytes + "/POST\r\n";
}

TEST(PersonalMailDialog, OpensOnTheSortedDestinationsAndTheMailsOfTheFile) {
  MailWorld world;
  // Out of order and with an empty line between. The window sorts the lines and skips the empty
  // one, but the file keeps both oddities as long as nothing is changed.
  world.files.WriteLines(kMailMes, {kYuki, "", kMinato});
  world.files.Write(kMailNew, MailBlockBytes("KVA01234", "", "one", {}) + MailBlockBytes("KVB55120", "", "two", {"b"}));
  ScriptedServices ui;
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    EXPECT_EQ(d.Caption(), Sjis("個人メール"));
    EXPECT_EQ(ListItems(d.List(P::kDestinations)), (std::vector<std::string>{kMinato, kYuki}));
    EXPECT_EQ(d.List(P::kDestinations).Current(), 0);
    EXPECT_EQ(ListItems(d.List(P::kMails)), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(d.List(P::kMails).Current(), 0);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(world.files.Read(kMailMes), CrLf({kYuki, "", kMinato})) << "an unchanged list is not written";
}

TEST(PersonalMailDialog, NumbersOf19And20And25BytesAreStoredPaddedOrWithOneSpace) {
  MailWorld world;
  // The first letters make the list order A, B, C while the numbers are added as C, A, B, so the
  // insertions take place above the selected line.
  const std::string n19 = "A" + std::string(18, '9'), n20 = "B" + std::string(19, '0'),
                    n25 = "C" + std::string(24, '5');
  ScriptedServices ui;
  ExpectDestinationEditor(ui, n25, "");
  ExpectDestinationEditor(ui, n19, Sjis("十九"));
  ExpectDestinationEditor(ui, n20, "Twenty");
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  EXPECT_EQ(ui.Play<P>(dialog,
                       [&](P& d) {
                         d.Click(P::kAddDestination);
                         EXPECT_EQ(d.List(P::kDestinations).Current(), 0) << "the first destination added is selected";
                         d.Click(P::kAddDestination);
                         d.Click(P::kAddDestination);
                         // The 25-byte number was selected at row 0. Adding A moves it to row 1
                         // and adding B to row 2, and the selection moves along with it.
                         EXPECT_EQ(d.List(P::kDestinations).Current(), 2)
                             << "the selection stays on the destination it was on";
                         EXPECT_TRUE(d.destinationsModified);
                         d.Click(ui::kIdOk);
                       }),
            ui::Result::Ok);
  // 19 bytes and one space make 20 columns. The numbers of 20 and 25 bytes get a single space too,
  // which the longest one keeps even though it has no note.
  EXPECT_EQ(world.files.Read(kMailMes), CrLf({n19 + " " + Sjis("十九"), n20 + " Twenty", n25 + " "}));
  EXPECT_EQ(world.entry.patrolMode, kPatrolPaused) << "no mail";
}

TEST(PersonalMailDialog, AnEditedDestinationMovesToItsPlaceAndTheSelectionStaysWhereItWas) {
  MailWorld world;
  world.files.WriteLines(kMailMes, {"AAA                 one", "BBB                 two", "CCC                 three"});
  ScriptedServices ui;
  // A double click opens the editor with the line split into number and note. Only the number is
  // typed over, so the note has to come back unchanged.
  ui.ExpectDialog<D>([](D& d) {
    EXPECT_EQ(d.Edit(D::kNumber).Text(), "AAA");
    EXPECT_EQ(d.Edit(D::kNote).Text(), "one");
    EXPECT_EQ(d.Push(ui::kIdOk).Text(), Sjis("変更"));
    d.Type(D::kNumber, "DDD");
    d.Click(ui::kIdOk);
  });
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    d.Select(P::kDestinations, 0);
    d.DoubleClick(P::kDestinations);
    EXPECT_EQ(
        ListItems(d.List(P::kDestinations)),
        (std::vector<std::string>{"BBB                 two", "CCC                 three", "DDD                 one"}));
    // The edited line went from row 0 to row 2, but the selection keeps its row and is now on BBB.
    // Adding a destination is different: there the selection follows its line.
    EXPECT_EQ(d.List(P::kDestinations).Current(), 0);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(world.files.Read(kMailMes),
            CrLf({"BBB                 two", "CCC                 three", "DDD                 one"}));
}

TEST(PersonalMailDialog, DeletingADestinationAsksAndSelectsTheOneBefore) {
  MailWorld world;
  world.files.WriteLines(kMailMes, {kMinato, kYuki, "KVC00001            "});
  const std::string caption = Sjis("送信先の削除");
  ScriptedServices ui;
  // The same question is queued twice, first answered No and then Yes, to show that a refused
  // deletion leaves the list and the modified flag alone.
  ui.ExpectMessage("TO:KVB55120\n[" + Sjis("星の会 ユキ]を\n削除しますか？"), caption, ui::Buttons::YesNo,
                   ui::Answer::No);
  ui.ExpectMessage("TO:KVB55120\n[" + Sjis("星の会 ユキ]を\n削除しますか？"), caption, ui::Buttons::YesNo,
                   ui::Answer::Yes);
  ui.ExpectMessage("TO:KVA01234\n[" + Sjis("ミナト]を\n削除しますか？"), caption, ui::Buttons::YesNo, ui::Answer::Yes);
  ui.ExpectMessage(Sjis("TO:KVC00001\n[]を\n削除しますか？"), caption, ui::Buttons::YesNo, ui::Answer::Yes);
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    ui::ListBox& list = d.List(P::kDestinations);
    d.Select(P::kDestinations, 1);
    d.Click(P::kDeleteDestination);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_FALSE(d.destinationsModified);
    d.Click(P::kDeleteDestination);
    EXPECT_EQ(ListItems(list), (std::vector<std::string>{kMinato, "KVC00001            "}));
    // Row 1 was deleted, so row 0 before it is selected. Deleting row 0 next has nothing before it
    // and leaves the selection on the new row 0, until the list is empty and the selection is -1.
    EXPECT_EQ(list.Current(), 0);
    d.Click(P::kDeleteDestination);
    EXPECT_EQ(list.Current(), 0) << "the first item after the first was deleted";
    d.Click(P::kDeleteDestination);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Current(), -1);
    d.Click(ui::kIdOk);
  });
  // A list that has been emptied is still a change, so OK saves it and none of the three old lines
  // remains.
  EXPECT_EQ(world.files.Read(kMailMes), "");
}

TEST(PersonalMailDialog, CommandsWithoutASelectionDoNothing) {
  MailWorld world;
  ScriptedServices ui;  // no window and no question may appear
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    for (int id : {P::kDeleteDestination, P::kEditDestination, P::kNewMail, P::kDeleteMail, P::kEditMail}) d.Click(id);
    d.DoubleClick(P::kDestinations);
    d.DoubleClick(P::kMails);
    EXPECT_FALSE(d.destinationsModified);
    // Nothing was modified, so Escape closes without the question about unsaved addresses.
    d.PressEscape();
  });
  EXPECT_FALSE(world.files.Exists(kMailNew));
  EXPECT_FALSE(world.files.Exists(kMailMes));
  // The world starts the entry on daily patrol, so this shows that closing by Escape updates the
  // mode too.
  EXPECT_EQ(world.entry.patrolMode, kPatrolPaused);
}

// The mail file changed behind the window: no editor opens on a mail that may not be the one
// listed, the user is told, and the list shows the file as it now is.
TEST(PersonalMailDialog, AMailFileThatVanishedOpensNoEditorAndIsListedAgain) {
  MailWorld world;
  world.files.Write(kMailNew, MailBlockBytes("KVA01234", "", "first", {}));
  ScriptedServices ui;  // no editor and no question may appear
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    // Removed only after the window has listed the mail, so the list still offers an item whose
    // file is gone when it is double-clicked.
    std::filesystem::remove(world.files.Host(kMailNew));
    // A file that has vanished is reported in the same way as one whose content has changed.
    ui.ExpectMessage(NotWrittenText(std::string("C:") + kMailNew, RewriteResult::Changed), world.entry.label,
                     ui::Buttons::Ok, ui::Answer::Ok);
    d.DoubleClick(P::kMails);
    EXPECT_TRUE(ListItems(d.List(P::kMails)).empty());
    d.Click(P::kDeleteMail);  // nothing selected: nothing to do
    d.Click(ui::kIdOk);
  });
  EXPECT_FALSE(world.files.Exists(kMailNew));
  EXPECT_EQ(world.entry.patrolMode, kPatrolPaused) << "the list shows no mail";
}

TEST(PersonalMailDialog, DeletingTheLastMailDeletesTheFileAndPausesTheEntry) {
  MailWorld world;
  world.files.Write(kMailNew,
                    MailBlockBytes("KVA01234", "", "first", {"x"}) + MailBlockBytes("KVA01234", "", "second", {}));
  ScriptedServices ui;
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    ui::ListBox& mails = d.List(P::kMails);
    d.Select(P::kMails, 1);
    // Unlike a destination, a mail is deleted without a question and straight from the file, which
    // the next checks read while the window is still open.
    d.Click(P::kDeleteMail);
    EXPECT_EQ(ListItems(mails), (std::vector<std::string>{"first"}));
    EXPECT_EQ(mails.Current(), 0);
    EXPECT_EQ(world.files.Read(kMailNew), MailBlockBytes("KVA01234", "", "first", {"x"}));
    d.Click(P::kDeleteMail);
    EXPECT_EQ(mails.Count(), 0);
    EXPECT_EQ(mails.Current(), -1);
    // With its last mail gone the file is removed rather than left empty. The further click on
    // delete finds no selection and does nothing.
    EXPECT_FALSE(world.files.Exists(kMailNew));
    d.Click(P::kDeleteMail);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(world.entry.patrolMode, kPatrolPaused);
  // The patrol mode went from daily to paused, and it is part of the script, so the script now
  // counts as modified.
  EXPECT_TRUE(world.script.IsModified());
}

TEST(PersonalMailDialog, CancelAfterAddingAMailKeepsItAndPatrolsDaily) {
  MailWorld world;
  // Starts from paused so that the change to daily at the end can be seen; the world's own default
  // is already daily.
  world.entry.patrolMode = kPatrolPaused;
  world.files.WriteLines(kMailMes, {kMinato});
  ScriptedServices ui;
  ExpectMailWritten(ui, Sjis("星図のお礼"), Sjis("ありがとう"));
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  EXPECT_EQ(ui.Play<P>(dialog,
                       [&](P& d) {
                         d.Click(P::kNewMail);
                         EXPECT_EQ(ListItems(d.List(P::kMails)), (std::vector<std::string>{Sjis("星図のお礼")}));
                         EXPECT_EQ(d.List(P::kMails).Current(), 0);
                         // The mail was written when its editor was confirmed, and no destination
                         // was changed. Escape therefore has nothing to ask and nothing to take
                         // back.
                         d.PressEscape();
                       }),
            ui::Result::Cancel);
  EXPECT_EQ(world.files.Read(kMailNew),
            MailBlockBytes("KVA01234", Sjis("ミナト"), Sjis("星図のお礼"), {Sjis("ありがとう")}));
  EXPECT_EQ(world.entry.patrolMode, kPatrolDaily);
  EXPECT_TRUE(world.script.IsModified()) << "the mail entry's patrol follows the mail: the script must be saved";
}

TEST(PersonalMailDialog, NewMailsAreAppendedAndAnEmptyTitleBecomesUntitled) {
  MailWorld world;
  world.files.WriteLines(kMailMes, {kMinato});
  world.files.Write(kMailNew, MailBlockBytes("KVB55120", "", "old", {}));
  ScriptedServices ui;
  // The body line keeps the mail from being refused as empty. The missing title is replaced before
  // writing, so the list and the file show the same name.
  ExpectMailWritten(ui, "", "body");
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    d.Click(P::kNewMail);
    EXPECT_EQ(ListItems(d.List(P::kMails)), (std::vector<std::string>{"old", Sjis("無題")}));
    EXPECT_EQ(d.List(P::kMails).Current(), 1);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(world.files.Read(kMailNew), MailBlockBytes("KVB55120", "", "old", {}) +
                                            MailBlockBytes("KVA01234", Sjis("ミナト"), Sjis("無題"), {"body"}));
}

TEST(PersonalMailDialog, AnEditedMailReplacesItsBlockAndItsListItem) {
  MailWorld world;
  // The long body line gives the neighbouring block some length. Both neighbours must come through
  // the rewrite byte for byte.
  const std::string first = MailBlockBytes("KVA01234", "", "first", {std::string(200, 'a')});
  const std::string third = MailBlockBytes("KVA01234", "", "third", {"c"});
  world.files.Write(kMailNew, first + MailBlockBytes("KVA01234", "", "second", {"b"}) + third);
  ScriptedServices ui;
  ui.ExpectDialog<E>([](E& e) {
    EXPECT_EQ(e.Edit(E::kTitle).Text(), "second");
    // The edit field shows a line end after the last line. Saving must not turn it into an
    // additional empty line, which the comparison of the whole file would reveal.
    EXPECT_EQ(e.Edit(E::kBody).Text(), "b\r\n");
    // The new title is one byte longer than the old one, so the third block has to move back
    // instead of being partly overwritten.
    e.Type(E::kTitle, "changed");
    e.Click(ui::kIdOk);
  });
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    d.Select(P::kMails, 1);
    d.DoubleClick(P::kMails);
    EXPECT_EQ(ListItems(d.List(P::kMails)), (std::vector<std::string>{"first", "changed", "third"}));
    EXPECT_EQ(d.List(P::kMails).Current(), 1);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(world.files.Read(kMailNew), first + MailBlockBytes("KVA01234", "", "changed", {"b"}) + third);
}

TEST(PersonalMailDialog, AMailReadBackShowsItsDestinationAsTheDestinationListDoes) {
  MailWorld world;
  world.files.WriteLines(kMailMes, {kMinato});
  // The number and the note stand on separate lines here. The editor has to join them with the
  // same padding as the destination list, or the text would differ from kMinato.
  world.files.Write(kMailNew, CrLf({"TO:KVA01234", Sjis("*@*ミナト"), "TYPE:BIN", "FILE:NORTH.LZH", "TITL:map", "SUB:t",
                                    "FROM:yuki", "body", "/POST"}));
  ScriptedServices ui;
  ui.ExpectDialog<E>([&](E& e) {
    EXPECT_EQ(e.Static(E::kDestination).Text(), kMinato);
    EXPECT_EQ(e.Static(E::kAttachmentName).Text(), "NORTH.LZH");
    EXPECT_EQ(e.Edit(E::kAttachmentTitle).Text(), "map");
    EXPECT_EQ(e.Edit(E::kSender).Text(), "yuki");
    e.Click(ui::kIdOk);  // unchanged: closes as cancelled
    EXPECT_EQ(e.GetResult(), ui::Result::Cancel);
  });
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    EXPECT_EQ(d.List(P::kDestinations).Text(0), kMinato);
    d.Click(P::kEditMail);
    d.Click(ui::kIdOk);
  });
  // Opening a mail and confirming it unchanged writes nothing, so the attachment lines and the
  // sender remain exactly as they were.
  EXPECT_EQ(world.files.Read(kMailNew), CrLf({"TO:KVA01234", Sjis("*@*ミナト"), "TYPE:BIN", "FILE:NORTH.LZH",
                                              "TITL:map", "SUB:t", "FROM:yuki", "body", "/POST"}));
}

TEST(PersonalMailDialog, AnAttachmentIsWrittenOnlyWithItsTitle) {
  MailWorld world;
  world.files.WriteLines(kMailMes, {kMinato});
  world.files.Write("\\V\\MAIL\\NORTH.LZH", "star map");
  world.chosenFiles = {"C:\\V\\MAIL\\NORTH.LZH"};
  ScriptedServices ui;
  ui.ExpectDialog<E>([&](E& e) {
    e.Click(E::kChooseFile);
    EXPECT_EQ(e.Static(E::kAttachmentName).Text(), "NORTH.LZH");
    // The copy into the forum folder is made when the file is chosen, before the mail is
    // confirmed.
    EXPECT_TRUE(e.attachmentCopied);
    e.Type(E::kTitle, "map");
    // Queued from inside the running handler. It has to come before the click, because the message
    // appears during that click.
    ui.ExpectMessage(Sjis("添付ファイル NORTH.LZH の表題がありません\nﾌｧｲﾙ表題を入力してください"), "TESSELIN",
                     ui::Buttons::Ok, ui::Answer::Ok);
    e.Click(ui::kIdOk);
    EXPECT_FALSE(e.Ended());
    EXPECT_FALSE(world.files.Exists(kMailNew)) << "nothing written without the attachment's title";
    e.Type(E::kAttachmentTitle, "north sky");
    e.Click(ui::kIdOk);
  });
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    d.Click(P::kNewMail);
    d.Click(ui::kIdOk);
  });
  // No sender and no body were given, so there is neither a FROM line nor anything between the
  // subject and /POST.
  EXPECT_EQ(world.files.Read(kMailNew), CrLf({"TO:KVA01234", Sjis("*@*ミナト"), "TYPE:BIN", "FILE:NORTH.LZH",
                                              "TITL:north sky", "SUB:map", "/POST"}));
  EXPECT_EQ(world.files.Read("\\V\\FORUM\\NORTH.LZH"), "star map");
  ASSERT_EQ(world.requests.size(), 1u);
  EXPECT_EQ(world.requests[0].caption, Sjis("バイナリ転送するファイル"));
  EXPECT_EQ(world.requests[0].startDir, "C:\\V\\MAIL\\");
  EXPECT_EQ(world.requests[0].pattern, "*.*");
  EXPECT_FALSE(world.requests[0].directoryMode);
}

TEST(PersonalMailDialog, TheChooserOffersTheListAsTheWindowShowsIt) {
  MailWorld world;
  world.files.WriteLines(kMailMes, {kMinato, kYuki});
  // Sorts after kYuki, so once kMinato is deleted the window holds kYuki in row 0 and this line in
  // row 1.
  const std::string added = DestinationLine("KVC00001", "new");
  ScriptedServices ui;
  ui.ExpectMessage("TO:KVA01234\n[" + Sjis("ミナト]を\n削除しますか？"), Sjis("送信先の削除"), ui::Buttons::YesNo,
                   ui::Answer::Yes);
  ExpectDestinationEditor(ui, "KVC00001", "new");
  ui.ExpectDialog<E>([&](E& e) {
    // A new mail takes the destination selected in the window. After kMinato was deleted, that is
    // kYuki in row 0.
    EXPECT_EQ(e.Static(E::kDestination).Text(), kYuki);
    e.Click(E::kChooseDestination);
    EXPECT_EQ(e.Static(E::kDestination).Text(), added);
    e.Type(E::kTitle, "hi");
    e.Click(ui::kIdOk);
  });
  // Queued after the mail editor because it opens from within it. Its list already holds the
  // unsaved deletion and addition, though the file still has the old lines.
  ui.ExpectDialog<C>([&](C& c) {
    EXPECT_EQ(ListItems(c.List(C::kList)), (std::vector<std::string>{kYuki, added}));
    EXPECT_EQ(c.List(C::kList).Current(), 0);
    c.Select(C::kList, 1);
    c.Click(ui::kIdOk);
  });
  ui.ExpectMessage(Sjis("アドレスは変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                   ui::Buttons::YesNoCancel, ui::Answer::Yes);
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    d.Click(P::kDeleteDestination);
    d.Click(P::kAddDestination);
    d.Click(P::kNewMail);
    d.PressEscape();
  });
  EXPECT_EQ(world.files.Read(kMailMes), CrLf({kMinato, kYuki})) << "Yes drops the destination changes";
  // The mail keeps the new destination even though that destination was dropped from the list:
  // mail and address list are saved independently of each other.
  EXPECT_EQ(world.files.Read(kMailNew), MailBlockBytes("KVC00001", "new", "hi", {}));
  EXPECT_EQ(world.entry.patrolMode, kPatrolDaily);
}

TEST(PersonalMailDialog, TheCloseQuestionSavesDropsOrStays) {
  // The question asks whether it is all right not to save, so Yes drops the changes, No saves them
  // and Cancel keeps the window open. The flags describe the moment after the answer.
  const struct {
    ui::Answer answer;
    bool ended, written;
  } cases[] = {{ui::Answer::Yes, true, false}, {ui::Answer::No, true, true}, {ui::Answer::Cancel, false, false}};
  for (const auto& c : cases) {
    MailWorld world;
    world.files.WriteLines(kMailMes, {kMinato});
    world.files.Write(kMailNew, MailBlockBytes("KVA01234", "", "one", {}));
    world.entry.patrolMode = kPatrolPaused;
    ScriptedServices ui;
    ExpectDestinationEditor(ui, "KVB55120", "");
    ui.ExpectMessage(Sjis("アドレスは変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                     ui::Buttons::YesNoCancel, c.answer);
    ui.SetChooser(world.Chooser());
    P dialog(ui, world.entry, world.script);
    ui::Result result = ui.Play<P>(dialog, [&](P& d) {
      d.Click(P::kAddDestination);
      d.PressEscape();
      EXPECT_EQ(d.Ended(), c.ended);
      // After Cancel the window is still open and is closed with OK. That row therefore ends with
      // the result Ok and with the new destination in the file, although its written flag is
      // false.
      if (!d.Ended()) d.Click(ui::kIdOk);
    });
    EXPECT_EQ(result, c.answer == ui::Answer::Yes ? ui::Result::Cancel : ui::Result::Ok);
    EXPECT_EQ(world.files.Read(kMailMes),
              c.written || c.answer == ui::Answer::Cancel ? CrLf({kMinato, "KVB55120            "}) : CrLf({kMinato}));
    EXPECT_EQ(world.entry.patrolMode, kPatrolDaily);
  }
}

TEST(PersonalMailDialog, AMailThatCannotBeWrittenIsToldAndTheEditorKeepsIt) {
  MailWorld world;
  world.files.WriteLines(kMailMes, {kMinato});
  const std::string old = MailBlockBytes("KVB55120", "", "old", {});
  world.files.Write(kMailNew, old);
  ScriptedServices ui;
  ui.ExpectDialog<E>([&](E& e) {
    e.Type(E::kTitle, "new");
    // Armed directly before the click, so that the first write that follows belongs to saving this
    // mail. It is cleared right afterwards, and the second OK can succeed.
    platform::faults::FailNth(Op::Write, 1);
    e.Click(ui::kIdOk);
    platform::faults::Clear();
    EXPECT_FALSE(e.Ended());
    EXPECT_EQ(e.Edit(E::kTitle).Text(), "new");
    EXPECT_EQ(world.files.Read(kMailNew), old);
    e.Click(ui::kIdOk);  // the disk is well again
  });
  // Queued after the editor because it appears while the editor is open; the same holds for the
  // two messages that follow the second editor.
  ui.ExpectMessage(MessageEditorDialog::WriteFailedMessage("C:\\V\\MAIL\\MAIL.NEW"),
                   MessageEditorDialog::WriteFailedCaption(), ui::Buttons::Ok, ui::Answer::Ok);
  ui.ExpectDialog<E>([&](E& e) {
    e.Type(E::kTitle, "lost");
    e.Click(ui::kIdOk);
    EXPECT_FALSE(e.Ended());
    // The mail that could not be written still counts as changed, so closing asks. Yes gives it
    // up.
    e.Click(ui::kIdCancel);
  });
  ui.ExpectMessage(MessageEditorDialog::WriteFailedMessage("C:\\V\\MAIL\\MAIL.NEW"),
                   MessageEditorDialog::WriteFailedCaption(), ui::Buttons::Ok, ui::Answer::Ok);
  ui.ExpectMessage(Sjis("メールは変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                   ui::Buttons::YesNoCancel, ui::Answer::Yes);
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    d.Click(P::kNewMail);
    EXPECT_EQ(ListItems(d.List(P::kMails)), (std::vector<std::string>{"old", "new"}));
    // The file has to go first, since remove deletes a folder only when it is empty.
    std::filesystem::remove(world.files.Host(kMailNew));
    std::filesystem::remove(world.files.Host("\\V\\MAIL"));  // no folder: the file cannot be created
    d.Click(P::kNewMail);
    EXPECT_EQ(ListItems(d.List(P::kMails)), (std::vector<std::string>{"old", "new"})) << "the list stays";
    d.Click(ui::kIdOk);
  });
}

// Adds a destination and saves with the failure armed at OK (n = 0: nothing fails).
void SaveWithFault(MailWorld& world, testing::Failure& failure) {
  // The world is shared by the repeated runs, so every run first puts the old list back.
  const std::string old = CrLf({kMinato});
  world.files.Write(kMailMes, old);
  ScriptedServices ui;
  ExpectDestinationEditor(ui, "KVB55120", "");
  if (failure.n > 0)
    ui.ExpectMessage(Sjis("C:\\V\\LIST\\MAIL.MES に書き込めません\n宛先は保存されていません"), Sjis("宛先の保存"),
                     ui::Buttons::Ok, ui::Answer::Ok);
  ui.SetChooser(world.Chooser());
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    d.Click(P::kAddDestination);
    // Armed after the destination was added, so that only calls made while saving are counted.
    failure.Arm();
    d.Click(ui::kIdOk);
    if (failure.n == 0) return;
    platform::faults::Clear();
    EXPECT_FALSE(d.Ended());
    // A failed save must leave the old list complete on disk and the new one in the window, so
    // that a second OK can write it without anything being typed again.
    EXPECT_EQ(world.files.Read(kMailMes), old);
    EXPECT_EQ(d.List(P::kDestinations).Count(), 2) << "the window keeps what the user did";
    EXPECT_TRUE(d.destinationsModified);
    d.Click(ui::kIdOk);  // the disk is well again
  });
  EXPECT_TRUE(dialog.Ended());
  EXPECT_EQ(world.files.Read(kMailMes), CrLf({kMinato, "KVB55120            "}));
  int files = 0;
  // Counts the entries of the list folder. Anything besides MAIL.MES would be a leftover of the
  // failed attempt.
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(world.files.Host("\\V\\LIST"))) ++files;
  EXPECT_EQ(files, 1) << "no replacement file is left behind";
}

TEST(PersonalMailDialog, AFailedWriteOfTheDestinationsIsToldAndTheWindowStaysOpen) {
  MailWorld world;
  auto save = [&](testing::Failure& failure) { SaveWithFault(world, failure); };
  // Both kinds of call are made to fail, to cover a save that breaks off while writing the new
  // list and one that breaks off when it is to take the place of the old file.
  for (Op op : {Op::Write, Op::Rename}) testing::ForEachFailingCall(op, save, save);
}

// A list file that cannot be read shows no destinations; saving would replace every one of
// them by what the window holds, so it is refused and the file stays.
TEST(PersonalMailDialog, AnUnreadableDestinationListIsToldAndNotReplaced) {
  MailWorld world;
  world.files.WriteLines(kMailMes, {kYuki, kMinato});
  const std::string path = DestinationFilePath(world.script, world.entry);
  ::chmod(world.files.Host(kMailMes).c_str(), 0200);
  // The child runs as another user. Open folders let it reach the file and write beside it, so a
  // refusal to save comes from the unreadable list and not from the folders.
  for (const char* folder : {"C:\\V", "C:\\V\\LIST", "C:\\V\\MAIL"}) ::chmod(world.files.Host(folder).c_str(), 0777);
  ::chmod(world.files.Root().c_str(), 0755);
  // Run as an unprivileged user because root can read a file whatever its mode, and the list would
  // then simply open.
  EXPECT_EQ(testing::RunInChild(
                [&] {
                  ScriptedServices ui;
                  ui.SetChooser(world.Chooser());
                  ui.ExpectMessage(DestinationUnreadableMessage(path), Sjis("個人メール"), ui::Buttons::Ok,
                                   ui::Answer::Ok);
                  ExpectDestinationEditor(ui, "KVC00001", "new");
                  ui.ExpectMessage(DestinationNotReplacedMessage(path), DestinationWriteFailedCaption(),
                                   ui::Buttons::Ok, ui::Answer::Ok);
                  ui.ExpectMessage(Sjis("アドレスは変更されています\n変更を保存しなくてもいいですか？"),
                                   Sjis("終了確認"), ui::Buttons::YesNoCancel, ui::Answer::Yes);
                  P dialog(ui, world.entry, world.script);
                  ui.Play<P>(dialog, [](P& d) {
                    EXPECT_EQ(d.List(P::kDestinations).Count(), 0);
                    d.Click(P::kAddDestination);
                    // One destination has been added to a list that looks empty. Writing it would
                    // leave KVC00001 as the only line in place of the two that could not be read.
                    d.Click(ui::kIdOk);
                    EXPECT_FALSE(d.Ended());
                    d.Click(ui::kIdCancel);
                  });
                  // Called before the exit code is worked out, so that messages still waiting in
                  // the queue count as failures as well.
                  ui.Verify();
                  // Failed checks in the child are not seen by the parent's test run, so they are
                  // passed on as exit code 1.
                  return ::testing::Test::HasFailure() ? 1 : 0;
                },
                /*asNobody=*/true),
            0);
  ::chmod(world.files.Host(kMailMes).c_str(), 0644);
  // Readable again after the mode was restored. The original order shows that the file was not
  // written at all.
  EXPECT_EQ(world.files.Read(kMailMes), CrLf({kYuki, kMinato}));
}

// The lines behind a Ctrl-Z are not shown; a save that would drop them asks first.
TEST(PersonalMailDialog, ASaveThatWouldDropTheLinesAfterACtrlZAsksFirst) {
  MailWorld world;
  const std::string file = CrLf({kYuki}) + kMinato + "\x1a\r\nhidden\r\n";
  world.files.Write(kMailMes, file);
  const std::string path = DestinationFilePath(world.script, world.entry);
  const std::string question = path + Sjis(" の 2 行目にファイルの終わりの印 (Ctrl-Z) があります。\n") +
                               Sjis("書き込むと、その後ろの 10 バイトは失われます。\nこのまま保存しますか？");
  ScriptedServices ui;
  ui.SetChooser(world.Chooser());
  ExpectDestinationEditor(ui, "KVC00001", "new");
  ui.ExpectMessage(question, DestinationWriteFailedCaption(), ui::Buttons::YesNo, ui::Answer::No);
  ui.ExpectMessage(question, DestinationWriteFailedCaption(), ui::Buttons::YesNo, ui::Answer::Yes);
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    EXPECT_EQ(ListItems(d.List(P::kDestinations)), (std::vector<std::string>{kMinato, kYuki}));
    d.Click(P::kAddDestination);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    // After No the file is untouched and the window stays open with the added line, so the next OK
    // asks the same question again.
    EXPECT_EQ(world.files.Read(kMailMes), file);
    d.Click(ui::kIdOk);
  });
  ui.Verify();
  EXPECT_EQ(world.files.Read(kMailMes), CrLf({kMinato, kYuki, DestinationLine("KVC00001", "new")}));
}

// A hand-made line longer than the reader's 127-byte pieces is one destination, and stays one
// line when the list is written again.
TEST(PersonalMailDialog, ALongDestinationLineStaysOneLine) {
  MailWorld world;
  // The note alone takes more than 2,300 such pieces. ZZZ puts the line last, so the added
  // KVC00001 has to be placed before it.
  const std::string longLine = DestinationLine("ZZZ", std::string(300000, 'n'));
  world.files.WriteLines(kMailMes, {kYuki, longLine});
  ScriptedServices ui;
  ui.SetChooser(world.Chooser());
  ExpectDestinationEditor(ui, "KVC00001", "new");
  P dialog(ui, world.entry, world.script);
  ui.Play<P>(dialog, [&](P& d) {
    // Two items, not one for each piece that was read.
    EXPECT_EQ(d.List(P::kDestinations).Count(), 2);
    d.Click(P::kAddDestination);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(world.files.Read(kMailMes), CrLf({kYuki, DestinationLine("KVC00001", "new"), longLine}));
}

// Another program changed the destination file while the window was open: it is not written
// over. Read again, the window's own additions and deletions are made to what it now holds.
TEST(PersonalMailDialog, ADestinationFileChangedMeanwhileIsReadAgainWithTheWindowsChanges) {
  // The new line of the window sorts last, and the line of the other program sorts before kMinato,
  // so each has a distinct place in the merged list.
  const std::string added = DestinationLine("KVZ99999", "new"), other = DestinationLine("KVA00001", "other");
  for (bool reread : {true, false}) {
    SCOPED_TRACE(reread ? "read again" : "closed");
    MailWorld world;
    world.files.Write(kMailMes, CrLf({kMinato, kYuki}));
    ScriptedServices ui;
    P dialog(ui, world.entry, world.script);
    ui.Play<P>(dialog, [&](P& d) {
      d.Select(P::kDestinations, 0);
      ui.ExpectMessage(Sjis("TO:") + SplitDestinationLine(kMinato).number + "\n[" + SplitDestinationLine(kMinato).note +
                           Sjis("]を\n削除しますか？"),
                       Sjis("送信先の削除"), ui::Buttons::YesNo, ui::Answer::Yes);
      d.Click(P::kDeleteDestination);
      ExpectDestinationEditor(ui, "KVZ99999", "new");
      d.Click(P::kAddDestination);
      // Written after the window has read the list and changed it. It still holds the deleted
      // kMinato and brings a line that the window does not know.
      world.files.Write(kMailMes, CrLf({kMinato, kYuki, other}));
      ui.ExpectMessage(DestinationsChangedQuestion("C:\\V\\LIST\\MAIL.MES"), DestinationWriteFailedCaption(),
                       ui::Buttons::YesNo, reread ? ui::Answer::Yes : ui::Answer::No);
      d.Click(ui::kIdOk);
      if (!reread) return;
      ASSERT_FALSE(d.Ended());
      // The deletion of kMinato and the addition of KVZ99999 are applied to the three lines now in
      // the file, which leaves the other program's line, kYuki and the addition. Yes only reads
      // and merges; the second OK does the saving.
      EXPECT_EQ(ListItems(d.List(P::kDestinations)), (std::vector<std::string>{other, kYuki, added}));
      d.Click(ui::kIdOk);
    });
    // After No the file stays as the other program wrote it, and the window's deletion and
    // addition do not reach it.
    EXPECT_EQ(world.files.Read(kMailMes), reread ? CrLf({other, kYuki, added}) : CrLf({kMinato, kYuki, other}));
  }
}

}  // namespace
}  // namespace tesselin
