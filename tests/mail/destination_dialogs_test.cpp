/*
 * Plays scripted input against the dialog that edits one mail destination and the one that chooses
 * from a list of them. Expected messages are registered before Play, the script then types, clicks
 * and checks the controls, and the dialog's public fields are read after it ends. Those fields
 * carry the values both in and out.
 */
#include <gtest/gtest.h>

#include "mail/destination_chooser_dialog.h"
#include "mail/destination_edit_dialog.h"
#include "mail/destination_list.h"
#include "script/forum_entry.h"
#include "support/scripted_ui.h"

namespace tesselin {
namespace {

using testing::ScriptedServices;
using testing::Sjis;
using D = DestinationEditDialog;
using C = DestinationChooserDialog;

// The note alone decides the button: a number without a note still gets the text for adding.
TEST(DestinationEditDialog, TheConfirmButtonSaysChangeOnlyWhenANoteWasGiven) {
  const struct {
    std::string number, note, button;
  } cases[] = {{"", "", Sjis("追加")}, {"KVA01234", "", Sjis("追加")}, {"KVA01234", "Minato", Sjis("変更")}};
  for (const auto& c : cases) {
    ScriptedServices ui;
    D dialog(ui);
    dialog.number = c.number;
    dialog.note = c.note;
    ui.Play<D>(dialog, [&](D& d) {
      EXPECT_EQ(d.Push(ui::kIdOk).Text(), c.button);
      EXPECT_EQ(d.Edit(D::kNumber).Text(), c.number);
      EXPECT_EQ(d.Edit(D::kNote).Text(), c.note);
      EXPECT_EQ(d.Caption(), Sjis("送信先の編集"));
      d.PressEscape();
    });
  }
}

// Each case breaks one rule, and the dialog must stay open with the typed number intact. The
// script then enters exactly 80 and 40 bytes, the longest values allowed, and the same dialog
// accepts them.
TEST(DestinationEditDialog, RefusesNumbersThatWouldNotComeBackAndKeepsWhatWasTyped) {
  const std::string cut = Sjis("番号に空白やタブは使えません\n番号はそこで切れてしまいます");
  const struct {
    std::string number, note, message, caption;
  } cases[] = {
      {"", "note", Sjis("番号が入力されていません"), Sjis("番号")},
      {"KVA 01234", "", cut, Sjis("番号")},
      {"KVA\t01234", "", cut, Sjis("番号")},
      {std::string(81, '1'), "", Sjis("80 文字以内で入力してください。"), "TESSELIN"},
      {"KVA01234", std::string(41, 'n'), Sjis("40 文字以内で入力してください。"), "TESSELIN"},
  };
  for (const auto& c : cases) {
    ScriptedServices ui;
    D dialog(ui);
    ui.ExpectMessage(c.message, c.caption, ui::Buttons::Ok, ui::Answer::Ok);
    ui::Result result = ui.Play<D>(dialog, [&](D& d) {
      d.Type(D::kNumber, c.number);
      d.Type(D::kNote, c.note);
      d.Click(ui::kIdOk);
      EXPECT_FALSE(d.Ended()) << c.number;
      EXPECT_EQ(d.Edit(D::kNumber).Text(), c.number);
      d.Type(D::kNumber, std::string(80, '8'));
      d.Type(D::kNote, std::string(40, 'n'));
      d.Click(ui::kIdOk);
    });
    EXPECT_EQ(result, ui::Result::Ok);
    EXPECT_EQ(dialog.number, std::string(80, '8'));
    EXPECT_EQ(dialog.note, std::string(40, 'n'));
  }
}

ForumEntry MailEntry() {
  ForumEntry entry;
  entry.isMail = 1;
  entry.name = "MAIL";
  entry.label = Sjis("個人メール");
  return entry;
}

// Listed in the reverse of the sorted order, so row r of the chooser shows kLines[3 - r]. The
// tests below rely on this.
const std::vector<std::string> kLines = {
    DestinationLine("KVB55120", Sjis("星の会 ユキ")),
    DestinationLine("KVA01234", "Minato Two"),
    DestinationLine("KVA01234", "Minato"),
    DestinationLine("KVA0123", "Short"),
};

// The match is on the beginning of the line and ignores case. "KVA0123" begins three of the lines
// and an empty destination begins all four, so both select row 0, which is also the choice when
// nothing matches.
TEST(DestinationChooserDialog, SelectsTheFirstLineInSortedOrderThatBeginsWithTheDestination) {
  const struct {
    std::string destination;
    int selected;
  } cases[] = {
      {DestinationLine("kva01234", "minato"), 1},  // also the start of "... Minato Two"
      {DestinationLine("KVA01234", "Minato Two"), 2},
      {"KVA0123", 0},
      {"", 0},
      {DestinationLine("KVZ", ""), 0},  // none begins so: the first
  };
  const ForumEntry entry = MailEntry();
  for (const auto& c : cases) {
    ScriptedServices ui;
    C dialog(ui, entry, kLines);
    dialog.destination = c.destination;
    ui.Play<C>(dialog, [&](C& d) {
      EXPECT_EQ(d.Caption(), entry.label);
      const ui::ListBox& list = d.List(C::kList);
      ASSERT_EQ(list.Count(), 4);
      EXPECT_EQ(list.Text(0), kLines[3]);
      EXPECT_EQ(list.Text(1), kLines[2]) << "KVA0123 and a blank sort before KVA01234";
      EXPECT_EQ(list.Text(2), kLines[1]);
      EXPECT_EQ(list.Text(3), kLines[0]);
      EXPECT_EQ(list.Current(), c.selected) << c.destination;
      d.Click(ui::kIdOk);
    });
    // The result is the line as listed, not as given: the lower-case "kva01234" entry comes back
    // in capitals.
    EXPECT_EQ(dialog.destination, dialog.List(C::kList).Text(c.selected));
  }
}

// A double click confirms like the OK button. With an empty list there is no selection (-1), so
// confirming leaves the given destination alone, and Escape leaves it alone even when there are
// lines to choose from.
TEST(DestinationChooserDialog, ChoosingTakesTheSelectedLineOrKeepsTheGivenOne) {
  const ForumEntry entry = MailEntry();
  {
    ScriptedServices ui;
    C dialog(ui, entry, kLines);
    EXPECT_EQ(ui.Play<C>(dialog,
                         [](C& d) {
                           d.Select(C::kList, 3);
                           d.DoubleClick(C::kList);
                         }),
              ui::Result::Ok);
    EXPECT_EQ(dialog.destination, kLines[0]);
  }
  {
    ScriptedServices ui;
    C dialog(ui, entry, {});
    dialog.destination = "GIVEN";
    EXPECT_EQ(ui.Play<C>(dialog,
                         [](C& d) {
                           EXPECT_EQ(d.List(C::kList).Current(), -1);
                           d.DoubleClick(C::kList);
                         }),
              ui::Result::Ok);
    EXPECT_EQ(dialog.destination, "GIVEN");
  }
  {
    ScriptedServices ui;
    C dialog(ui, entry, kLines);
    dialog.destination = "GIVEN";
    EXPECT_EQ(ui.Play<C>(dialog, [](C& d) { d.PressEscape(); }), ui::Result::Cancel);
    EXPECT_EQ(dialog.destination, "GIVEN");
  }
}

}  // namespace
}  // namespace tesselin
