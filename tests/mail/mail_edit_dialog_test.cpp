#include "mail/mail_edit_dialog.h"

#include <gtest/gtest.h>

#include "mail/destination_chooser_dialog.h"
#include "mail/destination_list.h"
#include "mail_world.h"
#include "script/copy_file.h"

namespace tesselin {
namespace {

using testing::MailWorld;
using testing::ScriptedServices;
using testing::Sjis;
using E = MailEditDialog;
using C = DestinationChooserDialog;

const std::string kMinato = DestinationLine("KVA01234", Sjis("ミナト"));
const std::string kYuki = DestinationLine("KVB55120", Sjis("星の会 ユキ"));

struct Editor {
  explicit Editor(MailWorld& world, std::vector<std::string> destinations = {kMinato, kYuki})
      : dialog(Chooser(ui, world), world.entry, world.script, std::move(destinations)) {
    dialog.mail.destination = kMinato;
  }
  static ui::Services& Chooser(ScriptedServices& ui, MailWorld& world) {
    ui.SetChooser(world.Chooser());
    return ui;
  }
  ui::Result Play(std::function<void(E&)> handler) { return ui.Play<E>(dialog, std::move(handler)); }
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
    e.Click(ui::kIdOk);
  }),
            ui::Result::Cancel);
}

TEST(MailEditDialog, ChoosingADestinationIsAChange) {
  MailWorld world;
  Editor editor(world);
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
  EXPECT_EQ(world.requests.size(), 1u);
}

TEST(MailEditDialog, AFileInTheForumFolderIsNotCopiedButItsNameIsAChange) {
  MailWorld world;
  world.files.Write("\\V\\FORUM\\SOUTH.LZH", "south");
  world.chosenFiles = {"C:\\V\\FORUM\\SOUTH.LZH"};
  Editor editor(world);
  editor.dialog.mail.title = "kept";
  EXPECT_EQ(editor.Play([](E& e) {
    e.Click(E::kChooseFile);
    EXPECT_EQ(e.Static(E::kAttachmentName).Text(), "SOUTH.LZH");
    EXPECT_FALSE(e.attachmentCopied);
    e.Click(ui::kIdOk);
  }),
            ui::Result::Ok);
  EXPECT_EQ(editor.dialog.mail.attachmentName, "SOUTH.LZH");
  EXPECT_EQ(world.files.Read("\\V\\FORUM\\SOUTH.LZH"), "south");
}

TEST(MailEditDialog, ChoosingTheSameAttachmentAgainIsNoChange) {
  MailWorld world;
  world.files.Write("\\V\\FORUM\\SOUTH.LZH", "south");
  world.chosenFiles = {"C:\\V\\FORUM\\SOUTH.LZH"};
  Editor editor(world);
  editor.dialog.mail.attachmentName = "SOUTH.LZH";
  EXPECT_EQ(editor.Play([](E& e) {
    e.Click(E::kChooseFile);
    e.Click(ui::kIdOk);
  }),
            ui::Result::Cancel);
}

TEST(MailEditDialog, AFailedCopyReadsFailedAndCannotBeConfirmedWithAnAttachmentTitle) {
  MailWorld world;
  world.chosenFiles = {"C:\\V\\MAIL\\GONE.LZH", "C:\\V\\MAIL\\GONE.LZH"};
  Editor editor(world);
  const std::string refused = Sjis(
      "添付ファイルをコピーできませんでした\nﾌｧｲﾙ ボタンで選び直すか、ﾌｧｲﾙ表題を消してください");
  const std::string unreadable = Sjis("元のファイルを\n読み取りオープンできませんでした");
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
    e.Type(E::kAttachmentTitle, "");
    e.Click(ui::kIdOk);
  }),
            ui::Result::Ok);
  EXPECT_EQ(editor.dialog.mail.attachmentName, Sjis("失敗"));
  EXPECT_EQ(editor.dialog.mail.attachmentTitle, "");
  EXPECT_FALSE(world.files.Exists("\\V\\FORUM\\GONE.LZH"));
}

TEST(MailEditDialog, TheFieldsAreLimitedInLength) {
  const struct {
    int id;
    size_t limit;
  } cases[] = {{E::kTitle, 40}, {E::kSender, 16}, {E::kAttachmentTitle, 40}};
  for (const auto& c : cases) {
    MailWorld world;
    Editor editor(world);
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
    editor.ui.ExpectMessage(ReplaceQuestion("C:\\V\\FORUM\\NORTH.LZH"), CopyCaption(), ui::Buttons::YesNo, answer);
    editor.Play([](E& e) {
      e.Click(E::kChooseFile);
      e.Click(ui::kIdOk);
    });
    const bool replaced = answer == ui::Answer::Yes;
    EXPECT_EQ(editor.dialog.GetResult(), replaced ? ui::Result::Ok : ui::Result::Cancel);
    EXPECT_EQ(editor.dialog.mail.attachmentName, replaced ? "NORTH.LZH" : "EARLIER.LZH");
    EXPECT_EQ(world.files.Read("\\V\\FORUM\\NORTH.LZH"), replaced ? "new map" : "old map");
  }
}

TEST(MailEditDialog, AFileWhoseNameIsNoPlainDosNameIsNotAttached) {
  MailWorld world;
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
  const struct {
    const char* line;
    const char* keyword;
  } cases[] = {{"TO:KVB55120", "TO:"}, {"*@*note", "*@*"},  {"FILE:A.LZH", "FILE:"},
               {"TITL:t", "TITL:"},    {"FROM:x", "FROM:"}, {"SUB:y", "SUB:"}};
  for (const auto& [line, keyword] : cases) {
    MailWorld world;
    Editor editor(world);
    editor.ui.ExpectMessage(MisreadBodyLineMessage({1, keyword}, line), MisreadBodyLineCaption(), ui::Buttons::Ok,
                            ui::Answer::Ok);
    editor.Play([&](E& e) {
      e.Type(E::kBody, std::string("Hello\r\n") + line);
      e.Click(ui::kIdOk);
      EXPECT_FALSE(e.Ended()) << line;
      e.Type(E::kBody, std::string("Hello\r\n ") + line);
      e.Click(ui::kIdOk);
    });
    EXPECT_EQ(editor.dialog.mail.bodyLines, (BodyLines{"Hello", std::string(" ") + line}));
  }
}

}  // namespace
}  // namespace tesselin
