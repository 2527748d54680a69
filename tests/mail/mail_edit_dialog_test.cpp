/*
 * Runs the mail edit window against scripted input and checks which mails it accepts, which it
 * refuses and what it leaves in its mail member. A test sets up a MailWorld, builds an Editor on
 * it, queues the messages and inner windows in the order they will appear, and then hands Play the
 * user's typing and clicks. Values put into dialog.mail before Play count as the opened state, so
 * only what the handler does afterwards is a change. Play returns Ok for a changed mail that was
 * accepted and Cancel when nothing was changed.
 */
#include "mail/mail_edit_dialog.h"

#include <gtest/gtest.h>

#include "mail/destination_chooser_dialog.h"
#include "mail/destination_list.h"
#include "mail_world.h"
#include "script/copy_file.h"

namespace tesselin {
namespace {

using testing::kMailNew;
using testing::MailWorld;
using testing::ScriptedServices;
using testing::Sjis;
using E = MailEditDialog;
using C = DestinationChooserDialog;

// A destination line is the number padded with spaces to 20 columns, then the note, so the eight
// characters of KVA01234 are followed by twelve spaces.
const std::string kMinato = DestinationLine("KVA01234", Sjis("ミナト"));
const std::string kYuki = DestinationLine("KVB55120", Sjis("星の会 ユキ"));

// The window under test with the services it runs on. The editor keeps using the world's entry and
// script, so the world has to be declared first and outlive it.
struct Editor {
  explicit Editor(MailWorld& world, std::vector<std::string> destinations = {kMinato, kYuki})
      : dialog(Chooser(ui, world), world.entry, world.script, std::move(destinations)) {
    // The mail starts on the first line of the list, so the chooser opens on row 0 and taking row
    // 1 is a real change.
    dialog.mail.destination = kMinato;
  }
  // Called while the dialog member is being initialised, so that the file chooser is installed
  // before the dialog's constructor receives the services. It may use ui, which is already built,
  // but not dialog.
  static ui::Services& Chooser(ScriptedServices& ui, MailWorld& world) {
    ui.SetChooser(world.Chooser());
    return ui;
  }
  ui::Result Play(std::function<void(E&)> handler) { return ui.Play<E>(dialog, std::move(handler)); }
  // Must stay above dialog: members are built in the order of their declaration, and the dialog's
  // constructor is given this object.
  ScriptedServices ui;
  E dialog;
};

TEST(MailEditDialog, ANewMailConfirmedUnchangedClosesAsCancelled) {
  MailWorld world;
  Editor editor(world);
  EXPECT_EQ(editor.Play([](E& e) {
    EXPECT_EQ(e.Caption(), Sjis("メールの編集"));
    EXPECT_EQ(e.Static(E::kDestination).Text(), kMinato);
    EXPECT_EQ(e.Static(E::kAttachmentName).Text(), "");
    // No message is queued, so OK on an unchanged new mail has to close without the complaint
    // about an empty mail.
    e.Click(ui::kIdOk);
  }),
            ui::Result::Cancel);
}

TEST(MailEditDialog, ChoosingADestinationIsAChange) {
  MailWorld world;
  Editor editor(world);
  // Set before the window opens, so it is no change by itself. It keeps the mail from being
  // refused as empty once the new destination makes OK check it.
  editor.dialog.mail.title = "kept";
  editor.ui.ExpectDialog<C>([](C& c) {
    EXPECT_EQ(c.List(C::kList).Current(), 0);
    c.Select(C::kList, 1);
    c.Click(ui::kIdOk);
  });
  EXPECT_EQ(editor.Play([](E& e) {
    e.Click(E::kChooseDestination);
    EXPECT_EQ(e.Static(E::kDestination).Text(), kYuki);
    e.Click(ui::kIdOk);
  }),
            ui::Result::Ok);
  EXPECT_EQ(editor.dialog.mail.destination, kYuki);
}

TEST(MailEditDialog, ACancelledChooserChangesNothing) {
  MailWorld world;
  Editor editor(world);
  editor.ui.ExpectDialog<C>([](C& c) { c.PressEscape(); });
  EXPECT_EQ(editor.Play([](E& e) {
    e.Click(E::kChooseDestination);
    e.Click(E::kChooseFile);  // the file chooser is cancelled too
    e.PressEscape();          // unchanged: no question
  }),
            ui::Result::Cancel);
  EXPECT_EQ(editor.dialog.mail.destination, kMinato);
  // The cancelled file chooser still recorded its request, which proves that the click reached it.
  EXPECT_EQ(world.requests.size(), 1u);
}

TEST(MailEditDialog, AFileInTheForumFolderIsNotCopiedButItsNameIsAChangeThatNeedsItsTitle) {
  MailWorld world;
  world.files.Write("\\V\\FORUM\\SOUTH.LZH", "south");
  // The same file as the one written above: the world's own paths leave out the drive, while the
  // chooser returns a full path.
  world.chosenFiles = {"C:\\V\\FORUM\\SOUTH.LZH"};
  Editor editor(world);
  editor.ui.ExpectMessage(Sjis("添付ファイル SOUTH.LZH の表題がありません\nﾌｧｲﾙ表題を入力してください"), "TESSELIN",
                          ui::Buttons::Ok, ui::Answer::Ok);
  EXPECT_EQ(editor.Play([](E& e) {
    e.Click(E::kChooseFile);
    EXPECT_EQ(e.Static(E::kAttachmentName).Text(), "SOUTH.LZH");
    // The file already lies where attachments are copied to, so there is nothing to copy. The name
    // still went from empty to SOUTH.LZH, which is enough for OK to check the mail instead of
    // closing as cancelled.
    EXPECT_FALSE(e.attachmentCopied);
    e.Click(ui::kIdOk);  // nothing else given: refused, not an empty mail
    EXPECT_FALSE(e.Ended());
    EXPECT_EQ(e.FocusedId(), E::kAttachmentTitle);
    e.Type(E::kAttachmentTitle, "south map");
    e.Click(ui::kIdOk);
  }),
            ui::Result::Ok);
  EXPECT_EQ(editor.dialog.mail.attachmentName, "SOUTH.LZH");
  EXPECT_EQ(editor.dialog.mail.attachmentTitle, "south map");
  EXPECT_EQ(world.files.Read("\\V\\FORUM\\SOUTH.LZH"), "south");
}

// Each incomplete mail is refused at "保存送信" with what it lacks, in the field to fill; the
// close question's No (which saves) is refused the same way.
TEST(MailEditDialog, AnIncompleteMailIsRefusedSayingWhatIsMissing) {
  const std::string noTitle = Sjis("添付ファイル A.LZH の表題がありません\nﾌｧｲﾙ表題を入力してください");
  const std::string noFile = Sjis(
      "ﾌｧｲﾙ表題の添付ファイルがありません\nﾌｧｲﾙ ボタンでファイルを選ぶか、ﾌｧｲﾙ表題を消してください");
  const std::string empty = Sjis("表題も内容も添付ファイルもありません\n表題か内容を入力してください");
  // One row for each kind of incomplete mail. Spaces, tabs and line ends alone count as no body,
  // and the name 失敗, which a failed copy leaves behind, counts as no attachment; both rows
  // therefore end in the message for an empty mail.
  const struct {
    const char* what;
    std::string attachmentName;  // the mail as it was opened
    std::function<void(E&)> type;
    std::string message;
    int focus;
  } cases[] = {
      {"an attachment without its title", "A.LZH", [](E& e) { e.Type(E::kTitle, "t"); }, noTitle, E::kAttachmentTitle},
      {"an attachment title without a file", "", [](E& e) { e.Type(E::kAttachmentTitle, "map"); }, noFile,
       E::kAttachmentTitle},
      {"only a sender", "", [](E& e) { e.Type(E::kSender, "me"); }, empty, E::kTitle},
      {"a body of blank lines", "", [](E& e) { e.Type(E::kBody, "  \r\n\t\r\n\r\n"); }, empty, E::kTitle},
      {"a failed copy and nothing else", Sjis("失敗"), [](E& e) { e.Type(E::kSender, "me"); }, empty, E::kTitle},
  };
  for (const auto& c : cases) {
    for (bool throughQuestion : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (throughQuestion ? ", by No to the question" : ""));
      MailWorld world;
      // The mail file exists and is empty, and the window is told to write into it, so a mail
      // accepted by mistake would show up as bytes in the last check.
      world.files.Write(kMailNew, "");
      Editor editor(world);
      editor.dialog.mail.attachmentName = c.attachmentName;
      editor.dialog.WriteInto(MessageFile(std::string("C:") + kMailNew), 0);
      const std::string question = Sjis("メールは変更されています\n変更を保存しなくてもいいですか？");
      if (throughQuestion)
        editor.ui.ExpectMessage(question, Sjis("終了確認"), ui::Buttons::YesNoCancel, ui::Answer::No);
      // The queue order is the order of appearance: by OK it is refusal, then question; by Escape
      // it is question (No), refusal, question (Yes). The last question comes because a refused
      // mail still counts as changed.
      editor.ui.ExpectMessage(c.message, "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
      editor.ui.ExpectMessage(question, Sjis("終了確認"), ui::Buttons::YesNoCancel, ui::Answer::Yes);
      editor.Play([&](E& e) {
        c.type(e);
        if (throughQuestion)
          e.PressEscape();
        else
          e.Click(ui::kIdOk);
        EXPECT_FALSE(e.Ended());
        EXPECT_EQ(e.FocusedId(), c.focus);
        e.PressEscape();  // Yes: the mail is dropped
      });
      EXPECT_EQ(world.files.Read(kMailNew), "") << "nothing is written";
    }
  }
}

TEST(MailEditDialog, ChoosingTheSameAttachmentAgainIsNoChange) {
  MailWorld world;
  world.files.Write("\\V\\FORUM\\SOUTH.LZH", "south");
  world.chosenFiles = {"C:\\V\\FORUM\\SOUTH.LZH"};
  Editor editor(world);
  // The opened mail already names the file that is chosen below, so the comparison by name finds
  // no difference.
  editor.dialog.mail.attachmentName = "SOUTH.LZH";
  EXPECT_EQ(editor.Play([](E& e) {
    e.Click(E::kChooseFile);
    e.Click(ui::kIdOk);
  }),
            ui::Result::Cancel);
}

TEST(MailEditDialog, AFailedCopyReadsFailedAndCannotBeConfirmedWithAnAttachmentTitle) {
  MailWorld world;
  // The file is never created, so the copy fails on opening its source. It is listed twice because
  // the handler clicks the file button twice and each click takes one entry.
  world.chosenFiles = {"C:\\V\\MAIL\\GONE.LZH", "C:\\V\\MAIL\\GONE.LZH"};
  Editor editor(world);
  const std::string refused = Sjis(
      "添付ファイルをコピーできませんでした\nﾌｧｲﾙ ボタンで選び直すか、ﾌｧｲﾙ表題を消してください");
  const std::string unreadable = Sjis("元のファイルを\n読み取りオープンできませんでした");
  // Five messages in all: the failed copy, the refusal at OK, the close question, the refusal
  // after No, and the second failed copy. The final OK brings none.
  auto& ui = editor.ui;
  ui.ExpectMessage(unreadable, Sjis("ファイルコピー"), ui::Buttons::Ok, ui::Answer::Ok);
  ui.ExpectMessage(refused, "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
  // No to the close question saves, and is refused all the same.
  ui.ExpectMessage(Sjis("メールは変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                   ui::Buttons::YesNoCancel, ui::Answer::No);
  ui.ExpectMessage(refused, "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
  ui.ExpectMessage(unreadable, Sjis("ファイルコピー"), ui::Buttons::Ok, ui::Answer::Ok);
  EXPECT_EQ(editor.Play([&](E& e) {
    e.Click(E::kChooseFile);
    EXPECT_EQ(e.Static(E::kAttachmentName).Text(), Sjis("失敗"));
    e.Type(E::kAttachmentTitle, "map");
    e.Click(ui::kIdOk);
    EXPECT_FALSE(e.Ended());
    EXPECT_EQ(e.FocusedId(), E::kAttachmentTitle);
    e.PressEscape();
    EXPECT_FALSE(e.Ended());
    e.Click(E::kChooseFile);  // fails again: still no title allowed
    // An attachment title without a usable file is what blocks the mail. With it cleared, the mail
    // title alone is enough to be accepted.
    e.Type(E::kAttachmentTitle, "");
    e.Type(E::kTitle, "map to follow");  // a mail that goes without the file
    e.Click(ui::kIdOk);
  }),
            ui::Result::Ok);
  // The failure marker stays in the name field. It does not reach the mail file, because the mail
  // block leaves out a file name that has no title.
  EXPECT_EQ(editor.dialog.mail.attachmentName, Sjis("失敗"));
  EXPECT_EQ(editor.dialog.mail.attachmentTitle, "");
  EXPECT_FALSE(world.files.Exists("\\V\\FORUM\\GONE.LZH"));
}

// Tries each field at one character over its limit and then exactly at it: 41 characters in the
// title are refused, 40 are taken.
TEST(MailEditDialog, TheFieldsAreLimitedInLength) {
  const struct {
    int id;
    size_t limit;
  } cases[] = {{E::kTitle, 40}, {E::kSender, 16}, {E::kAttachmentTitle, 40}};
  for (const auto& c : cases) {
    MailWorld world;
    Editor editor(world);
    // Without a file name, the attachment title would be refused for lacking its file even at the
    // permitted length.
    if (c.id == E::kAttachmentTitle) editor.dialog.mail.attachmentName = "A.LZH";
    editor.ui.ExpectMessage(Sjis(std::to_string(c.limit) + " 文字以内で入力してください。"), "TESSELIN",
                            ui::Buttons::Ok, ui::Answer::Ok);
    EXPECT_EQ(editor.Play([&](E& e) {
      e.Type(E::kBody, "line one\r\nline two");
      e.Type(c.id, std::string(c.limit + 1, 'x'));
      e.Click(ui::kIdOk);
      EXPECT_FALSE(e.Ended());
      e.Type(c.id, std::string(c.limit, 'x'));
      e.Click(ui::kIdOk);
    }),
              ui::Result::Ok);
    // The body was typed before the refusal, so OK ran twice over it. Two lines, not four, show
    // that the second run replaces what the first one read.
    EXPECT_EQ(editor.dialog.mail.bodyLines, (BodyLines{"line one", "line two"})) << "taken once";
  }
}

TEST(MailEditDialog, AnExistingFileInTheForumFolderIsReplacedOnlyOnYes) {
  for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    MailWorld world;
    world.files.Write("\\V\\MAIL\\NORTH.LZH", "new map");
    world.files.Write("\\V\\FORUM\\NORTH.LZH", "old map");
    world.chosenFiles = {"C:\\V\\MAIL\\NORTH.LZH"};
    Editor editor(world);
    editor.dialog.mail.attachmentName = "EARLIER.LZH";
    // Given from the start, so that after Yes the new attachment is not refused for want of a
    // title.
    editor.dialog.mail.attachmentTitle = "map";
    editor.ui.ExpectMessage(ReplaceQuestion("C:\\V\\FORUM\\NORTH.LZH"), CopyCaption(), ui::Buttons::YesNo, answer);
    editor.Play([](E& e) {
      e.Click(E::kChooseFile);
      e.Click(ui::kIdOk);
    });
    const bool replaced = answer == ui::Answer::Yes;
    // No leaves EARLIER.LZH attached and the file untouched, so the following OK finds no change
    // and closes as cancelled. Yes changes the name, and the mail is accepted.
    EXPECT_EQ(editor.dialog.GetResult(), replaced ? ui::Result::Ok : ui::Result::Cancel);
    EXPECT_EQ(editor.dialog.mail.attachmentName, replaced ? "NORTH.LZH" : "EARLIER.LZH");
    EXPECT_EQ(world.files.Read("\\V\\FORUM\\NORTH.LZH"), replaced ? "new map" : "old map");
  }
}

TEST(MailEditDialog, AFileWhoseNameIsNoPlainDosNameIsNotAttached) {
  MailWorld world;
  // LONGNAME fills the eight characters a DOS name allows, but TEXT is one more than the three of
  // an extension.
  world.files.Write("\\V\\MAIL\\LONGNAME.TEXT", "text");
  world.chosenFiles = {"C:\\V\\MAIL\\LONGNAME.TEXT"};
  Editor editor(world);
  editor.ui.ExpectMessage(
      Sjis("「LONGNAME.TEXT」はファイル名に使えない文字を含むため、添付できません\n別のファイルを選んでください"),
      CopyCaption(), ui::Buttons::Ok, ui::Answer::Ok);
  EXPECT_EQ(editor.Play([](E& e) {
    e.Click(E::kChooseFile);
    EXPECT_EQ(e.Static(E::kAttachmentName).Text(), "");
    e.Click(ui::kIdOk);
  }),
            ui::Result::Cancel);
  EXPECT_FALSE(world.files.Exists("\\V\\FORUM\\LONGNAME.TEXT"));
}

TEST(MailEditDialog, BodyLinesThatWouldBeReadAsMailFieldsAreRefused) {
  // The mail parser takes these prefixes as fields even after the body has begun, so such a line
  // would be lost from the body when the mail is read back.
  const struct {
    const char* line;
    const char* keyword;
  } cases[] = {{"TO:KVB55120", "TO:"}, {"*@*note", "*@*"},  {"FILE:A.LZH", "FILE:"},
               {"TITL:t", "TITL:"},    {"FROM:x", "FROM:"}, {"SUB:y", "SUB:"}};
  for (const auto& [line, keyword] : cases) {
    MailWorld world;
    Editor editor(world);
    // The line is counted from zero: Hello is 0 and the offending line is 1.
    editor.ui.ExpectMessage(MisreadBodyLineMessage({1, keyword}, line), MisreadBodyLineCaption(), ui::Buttons::Ok,
                            ui::Answer::Ok);
    editor.Play([&](E& e) {
      e.Type(E::kBody, std::string("Hello\r\n") + line);
      e.Click(ui::kIdOk);
      EXPECT_FALSE(e.Ended()) << line;
      // One leading space is enough to make the line plain text, and the space is kept in the
      // stored body.
      e.Type(E::kBody, std::string("Hello\r\n ") + line);
      e.Click(ui::kIdOk);
    });
    EXPECT_EQ(editor.dialog.mail.bodyLines, (BodyLines{"Hello", std::string(" ") + line}));
  }
}

}  // namespace
}  // namespace tesselin
