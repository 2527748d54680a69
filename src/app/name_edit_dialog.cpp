/*
 * Edits the name, password, description and kind of an entry in a modal window; the caller fills
 * the public fields first and reads them back after OK. ChooseKind keeps the radio buttons, the
 * kind flags and the enabled boxes in step. Exchange goes by the enabled state and CheckFields by
 * the flags, so a change to which kinds need a name or password belongs in both ChooseKind and
 * CheckFields.
 */
#include "app/name_edit_dialog.h"

#include "platform/codec.h"
#include "platform/dos_name.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using N = NameEditDialog;

// None of these may stand in a name or password; all lie below 0x40, so no second byte of
// a double-byte character is one of them. The name and the password become file names, so
// both must also be plain DOS names.
bool HasIllegalCharacter(const std::string& text) {
  return text.find_first_of(" ,.+-*/=\t\r\n") != std::string::npos || !platform::IsPlainDosName(text);
}

ui::Layout MakeLayout() {
  ui::Layout layout{N::kResource, Sjis("名称編集"), 232, 104, {}};
  auto& c = layout.controls;
  c.push_back({Kind::Label, ui::kNoId, Sjis("名称(&N)"), {8, 9, 52, 8}});
  c.push_back({Kind::EditBox, N::kName, "", {62, 7, 44, 12}});
  c.push_back({Kind::Label, ui::kNoId, Sjis("ﾊﾟｽﾜｰﾄﾞ(&W)"), {8, 25, 52, 8}});
  c.push_back({Kind::EditBox, N::kPassword, "", {62, 23, 44, 12}, ui::kPassword});
  c.push_back({Kind::Label, ui::kNoId, Sjis("説明(&A)"), {8, 41, 52, 8}});
  c.push_back({Kind::EditBox, N::kDescription, "", {62, 39, 166, 12}});
  c.push_back({Kind::Group, ui::kNoId, Sjis("種類"), {8, 55, 220, 24}});
  c.push_back({Kind::RadioButton, N::kForum, Sjis("ﾌｫｰﾗﾑ(&F)"), {16, 65, 50, 10}});
  c.push_back({Kind::RadioButton, N::kPatio, Sjis("ﾊﾟﾃｨｵ(&P)"), {72, 65, 50, 10}});
  c.push_back({Kind::RadioButton, N::kHp, "&HP", {128, 65, 40, 10}});
  c.push_back({Kind::RadioButton, N::kBbs, "&BBS", {174, 65, 40, 10}});
  c.push_back({Kind::DefaultButton, ui::kIdOk, Sjis("決定(&X)"), {64, 85, 48, 14}});
  c.push_back({Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {120, 85, 48, 14}});
  return layout;
}

}  // namespace

const ui::Layout& NameEditDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

NameEditDialog::NameEditDialog(ui::Services& services) : Dialog(services, Layout()) {
  for (int id : {kForum, kPatio, kHp, kBbs}) OnClicked(id, [this, id] { ChooseKind(id); });
}

void NameEditDialog::OnInitDialog() {
  // If several flags are set, HP wins over PATIO and PATIO over BBS, and ChooseKind clears the
  // rest. It runs before the base class so that the boxes already have the enabled state that
  // Exchange asks for.
  ChooseKind(isHp ? kHp : isPatio ? kPatio : isBbs ? kBbs : kForum);
  Dialog::OnInitDialog();
}

void NameEditDialog::ChooseKind(int radioId) {
  for (int id : {kForum, kPatio, kHp, kBbs}) Radio(id).SetChecked(id == radioId);
  isHp = radioId == kHp;
  isPatio = radioId == kPatio;
  isBbs = radioId == kBbs;
  // A forum gets the name box alone, HP and PATIO get both boxes, BBS gets neither.
  Edit(kName).SetEnabled(radioId != kBbs);
  Edit(kPassword).SetEnabled(radioId == kHp || radioId == kPatio);
}

// MaxBytes names no field, so each limit has to stand right after the Text call it belongs to.
void NameEditDialog::Exchange(ui::DataExchange& dx) {
  // A disabled box is neither used nor checked; its text is kept as it is.
  dx.Text(kName, name);
  if (Edit(kName).Enabled()) dx.MaxBytes(kMaxName);
  dx.Text(kDescription, description);
  dx.MaxBytes(kMaxDescription);
  dx.Text(kPassword, password);
  if (Edit(kPassword).Enabled()) dx.MaxBytes(kMaxPassword);
}

void NameEditDialog::OnOK() {
  // CheckFields reads the members, not the boxes, so UpdateData has to come first.
  if (UpdateData(true) && CheckFields()) EndDialog(ui::Result::Ok);
}

bool NameEditDialog::CheckFields() {
  const bool withPassword = isHp || isPatio;
  auto refuse = [this](const char* text, const char* caption) {
    Message(Sjis(text), Sjis(caption), ui::Buttons::Ok);
    return false;
  };
  const char* const empty = "空の文字列です";
  const char* const illegal = "不正な文字が含まれています\n確認してください";
  // The first failing test is the only one reported. A PATIO entry with the name "ABC" and no
  // password passes this line and is refused by the next; a BBS entry is asked only for its
  // description.
  if (!isBbs && name.empty()) return refuse(empty, "名称");
  if (withPassword && password.empty()) return refuse(empty, "ﾊﾟｽﾜｰﾄﾞ");
  if (!isBbs && HasIllegalCharacter(name)) return refuse(illegal, "名称");
  if (withPassword && HasIllegalCharacter(password)) return refuse(illegal, "ﾊﾟｽﾜｰﾄﾞ");
  if (description.empty()) return refuse(empty, "タイトル");
  return true;
}

}  // namespace tesselin
