/*
 * Plays the name editor through scripted services, checking how it opens, what it refuses and what
 * it hands back. A test fills the dialog's public fields, Play opens it and runs the callback that
 * clicks and types, and most results are read from the fields once Play has returned. A message
 * the editor will raise is registered with the services before the play starts.
 */
#include "app/name_edit_dialog.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"

namespace tesselin {
namespace {

using testing::ScriptedServices;
using testing::Sjis;

using enum NameEditDialog::Id;

TEST(NameEditDialogTest, TheKindEnablesTheBoxesWithoutClearingThem) {
  const struct {
    int radio;
    bool name, password;
  } kinds[] = {{kForum, true, false}, {kPatio, true, true}, {kHp, true, true}, {kBbs, false, false}};
  ScriptedServices ui;
  NameEditDialog dialog(ui);
  dialog.password = "SECRET";
  ui.Play<NameEditDialog>(dialog, [&](NameEditDialog& d) {
    // One dialog goes through all four kinds, so the password box is disabled, enabled twice and
    // disabled again while "SECRET" has to stay in it.
    for (const auto& k : kinds) {
      d.Click(k.radio);
      for (int id : {kForum, kPatio, kHp, kBbs}) EXPECT_EQ(d.Radio(id).Checked(), id == k.radio);
      EXPECT_EQ(d.Edit(kName).Enabled(), k.name) << k.radio;
      EXPECT_EQ(d.Edit(kPassword).Enabled(), k.password) << k.radio;
      EXPECT_EQ(d.Edit(kPassword).Text(), "SECRET");
    }
    d.PressEscape();
  });
}

TEST(NameEditDialogTest, OpensOnTheKindOfTheFlags) {
  // More than one flag may be set: HP wins over patio, as in {1, 1, 0}, and patio over BBS, as in
  // {0, 1, 1}. No flag at all means a forum.
  const struct {
    int16_t hp, patio, bbs;
    int radio;
  } cases[] = {{0, 0, 0, kForum}, {1, 1, 0, kHp}, {0, 1, 1, kPatio}, {0, 0, 1, kBbs}};
  for (const auto& c : cases) {
    ScriptedServices ui;
    NameEditDialog dialog(ui);
    dialog.isHp = c.hp;
    dialog.isPatio = c.patio;
    dialog.isBbs = c.bbs;
    dialog.name = "TOKYO";
    ui.Play<NameEditDialog>(dialog, [&](NameEditDialog& d) {
      EXPECT_TRUE(d.Radio(c.radio).Checked());
      EXPECT_EQ(d.Edit(kName).Text(), "TOKYO");
      EXPECT_EQ(d.Edit(kName).Enabled(), c.radio != kBbs);
      EXPECT_EQ(d.FocusedId(), c.radio == kBbs ? kDescription : kName) << "the first enabled box";
      d.PressEscape();
    });
    // {0, 1, 1} goes in with isBbs at 1 and must come out with 0, although Escape cancelled the
    // dialog.
    EXPECT_EQ(dialog.isBbs, c.radio == kBbs);
  }
}

struct CheckCase {
  int kind;
  std::string name, password, description;
  std::string message, caption;  // empty: accepted
  int focus = 0;                 // the box focused after a length message
};

TEST(NameEditDialogTest, ConfirmationChecksInOrder) {
  const std::string illegal = Sjis("不正な文字が含まれています\n確認してください");
  const std::string empty = Sjis("空の文字列です");
  // A row with several faults shows which one is reported: "F TEST" also lacks a description, yet
  // the message is about the name. The overlong texts lie one past the limit, 9 characters for 8
  // and 41 for 40.
  const CheckCase cases[] = {
      {kForum, "FTEST", "", "Test forum", "", ""},
      {kForum, "F-TEST", "", "Test forum", illegal, Sjis("名称")},
      {kForum, "F TEST", "", "", illegal, Sjis("名称")},
      {kForum, "ABCDEFGHI", "", "", Sjis("8 文字以内で入力してください。"), "TESSELIN", kName},
      {kForum, "", "", "", empty, Sjis("名称")},
      {kForum, "FTEST", "", "", empty, Sjis("タイトル")},
      {kForum, "FTEST", "", std::string(41, 'x'), Sjis("40 文字以内で入力してください。"), "TESSELIN", kDescription},
      // Name and password become file names: only plain DOS names pass.
      {kForum, "A:B", "", "colon", illegal, Sjis("名称")},
      {kForum, "A?B", "", "wildcard", illegal, Sjis("名称")},
      {kPatio, "A\\B", "PASS", "folder", illegal, Sjis("名称")},
      {kForum, "CON", "", "device", illegal, Sjis("名称")},
      {kForum, "\x83\x5c\x83\x74\x83\x67", "", "second byte 5C", "", ""},
      {kHp, "TOKYO", "P|W", "Tokyo", illegal, Sjis("ﾊﾟｽﾜｰﾄﾞ")},
      {kHp, "TOKYO", "\"PW\"", "Tokyo", illegal, Sjis("ﾊﾟｽﾜｰﾄﾞ")},
      {kHp, "TOKYO", "", "Tokyo", empty, Sjis("ﾊﾟｽﾜｰﾄﾞ")},
      {kHp, "TOKYO", "PA/SS", "Tokyo", illegal, Sjis("ﾊﾟｽﾜｰﾄﾞ")},
      {kPatio, "TOKYO", "123456789", "Tokyo", Sjis("8 文字以内で入力してください。"), "TESSELIN", kPassword},
      {kPatio, "TOKYO", "PASS", "Tokyo", "", ""},
      {kBbs, "", "", "Board", "", ""},
      {kBbs, "", "", "", empty, Sjis("タイトル")},
      // A box the kind disables is not checked: an old long password of a forum passes.
      {kForum, "FTEST", "123456789", "Test", "", ""},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name + "/" + c.password + "/" + c.description);
    ScriptedServices ui;
    // Scripted before Play, because the click on OK raises the message while the callback is still
    // running.
    if (!c.message.empty()) ui.ExpectMessage(c.message, c.caption, ui::Buttons::Ok, ui::Answer::Ok);
    NameEditDialog dialog(ui);
    dialog.password = c.password;
    ui.Play<NameEditDialog>(dialog, [&](NameEditDialog& d) {
      d.Click(c.kind);
      d.Type(kName, c.name);
      d.Type(kDescription, c.description);
      // A disabled box keeps the password set before the play, which is how the forum row with 9
      // characters gets its overlong one into the dialog.
      if (d.Edit(kPassword).Enabled()) d.Type(kPassword, c.password);
      d.Click(ui::kIdOk);
      EXPECT_EQ(d.Ended(), c.message.empty());
      if (c.focus) {
        EXPECT_EQ(d.FocusedId(), c.focus);
      }
      if (!d.Ended()) d.Click(ui::kIdCancel);
    });
    if (c.message.empty()) {
      EXPECT_EQ(dialog.GetResult(), ui::Result::Ok);
      EXPECT_EQ(dialog.name, c.name);
      EXPECT_EQ(dialog.description, c.description);
      EXPECT_EQ(dialog.isHp, c.kind == kHp);
      EXPECT_EQ(dialog.isPatio, c.kind == kPatio);
      EXPECT_EQ(dialog.isBbs, c.kind == kBbs);
    }
  }
}

// Converting ED40 to Unicode and back usually gives FA5C, and a stray 80 may not survive at all.
// Boxes nobody typed in must therefore return the stored bytes, not text encoded anew.
TEST(NameEditDialogTest, UntouchedTextComesBackByteForByte) {
  ScriptedServices ui;
  NameEditDialog dialog(ui);
  dialog.isHp = 1;
  dialog.name = "\xED\x40\xED\x41";  // twins of FA5C and FA5D, and 8 bytes with the rest
  dialog.password = "PW";
  dialog.description = "\x8D\xCF\x80";  // 済 and a byte that is no character
  ui.Play<NameEditDialog>(dialog, [](NameEditDialog& d) { d.PressReturn(); });
  EXPECT_EQ(dialog.name, "\xED\x40\xED\x41");
  EXPECT_EQ(dialog.description, "\x8D\xCF\x80");
}

}  // namespace
}  // namespace tesselin
