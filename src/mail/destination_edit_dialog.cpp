/*
 * Shows the number and note of one destination in two edit boxes and closes with OK only when the
 * number can be stored. Exchange moves both strings between the members and the boxes, so the
 * caller fills the members before opening and reads them back afterwards. A refused number leaves
 * the window open with the focus on its box.
 */
#include "mail/destination_edit_dialog.h"

#include "mail/destination_list.h"
#include "platform/codec.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using D = DestinationEditDialog;

ui::Layout MakeLayout() {
  return {D::kResource,
          Sjis("送信先の編集"),
          232,
          62,
          {
              {Kind::Label, ui::kNoId, Sjis("番号(&N)"), {7, 9, 34, 8}},
              {Kind::EditBox, D::kNumber, "", {44, 7, 180, 12}},
              {Kind::Label, ui::kNoId, Sjis("注釈(&A)"), {7, 25, 34, 8}},
              {Kind::EditBox, D::kNote, "", {44, 23, 180, 12}},
              {Kind::DefaultButton, ui::kIdOk, Sjis("変更(&X)"), {60, 42, 50, 14}},
              {Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {122, 42, 50, 14}},
          }};
}

}  // namespace

const ui::Layout& DestinationEditDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

DestinationEditDialog::DestinationEditDialog(ui::Services& services) : Dialog(services, Layout()) {}

void DestinationEditDialog::OnInitDialog() {
  // The note alone decides the wording: a stored destination that has a number but no note also
  // gets "追加".
  Push(ui::kIdOk).SetText(Sjis(note.empty() ? "追加" : "変更"));
  Dialog::OnInitDialog();
}

void DestinationEditDialog::Exchange(ui::DataExchange& dx) {
  dx.Text(kNumber, number);
  dx.MaxBytes(kMaxDestinationNumber);
  dx.Text(kNote, note);
  dx.MaxBytes(kMaxDestinationNote);
}

void DestinationEditDialog::OnOK() {
  // The boxes must be read first: until then number still holds the caller's text, and the test
  // below would judge that.
  if (!UpdateData(true)) return;
  // A number with a blank or a tab would be cut there when its line is split again, and an
  // empty one would send mail nowhere.
  if (auto refusal = RefuseDestinationNumber(number)) {
    Message(*refusal, Sjis("番号"), ui::Buttons::Ok, ui::Icon::Warning);
    Focus(kNumber);
    return;
  }
  EndDialog(ui::Result::Ok);
}

}  // namespace tesselin
