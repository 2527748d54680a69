/*
 * Edits the name, password and description of an entry and the choice among four kinds. ChooseKind
 * is the one place that keeps radio buttons, kind flags and enabled boxes in step, both at the
 * start and on each click. On OK, Exchange moves the box texts into the fields, and CheckFields
 * then judges those fields by the kind flags; the dialog closes only when both steps succeed.
 */
#include "forum/name_edit_dialog.h"

#include "platform/dos_name.h"

namespace tesselin {
namespace {

using ui::Kind;

constexpr int kDescription = 1025;
constexpr int kName = 1026;
constexpr int kPassword = 1027;
constexpr int kForum = 1078;
constexpr int kPatio = 1079;
constexpr int kHp = 1080;
constexpr int kBbs = 1081;

const char* const kEmpty = "\x8B\xF3\x82\xCC\x95\xB6\x8E\x9A\x97\xF1\x82\xC5\x82\xB7";  // 空の文字列です
// A hex escape takes in every hex digit after it, so literals are split where a character such as
// F or C follows one; joined, "\x94" "F" would read as a single escape.
const char* const kIllegal =
    "\x95s\x90\xB3\x82\xC8\x95\xB6\x8E\x9A\x82\xAA\x8A\xDC\x82\xDC\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7\n"
    "\x8Am\x94"
    "F\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2";  // 不正な文字が含まれています\n確認してください
const char* const kNameCaption = "\x96\xBC\x8F\xCC";                          // 名称
const char* const kPasswordCaption = "\xCA\xDF\xBD\xDC\xB0\xC4\xDE";          // ﾊﾟｽﾜｰﾄﾞ
const char* const kTitleCaption = "\x83^\x83" "C\x83g\x83\x8B";               // タイトル

// None of these may stand in a name or password; all lie below 0x40, so no second byte of
// a double-byte character is one of them. The name and the password become file names, so
// both must also be plain DOS names.
bool HasIllegalCharacter(const std::string& text) {
  return text.find_first_of(" ,.+-*/=\t\r\n") != std::string::npos || !platform::IsPlainDosName(text);
}

ui::Layout MakeLayout() {
  ui::Layout layout{NameEditDialog::kResource, "\x96\xBC\x8F\xCC\x95\xD2\x8FW" /* 名称編集 */, 232, 104, {}};
  auto& c = layout.controls;
  c.push_back({Kind::Label, ui::kNoId, "\x96\xBC\x8F\xCC(&N)" /* 名称(&N) */, {8, 9, 52, 8}});
  c.push_back({Kind::EditBox, kName, "", {62, 7, 44, 12}});
  c.push_back({Kind::Label, ui::kNoId, "\xCA\xDF\xBD\xDC\xB0\xC4\xDE(&W)" /* ﾊﾟｽﾜｰﾄﾞ(&W) */, {8, 25, 52, 8}});
  // ui::kPassword is an option of the control, while the plain kPassword is this box's id.
  c.push_back({Kind::EditBox, kPassword, "", {62, 23, 44, 12}, ui::kPassword});
  c.push_back({Kind::Label, ui::kNoId, "\x90\xE0\x96\xBE(&A)" /* 説明(&A) */, {8, 41, 52, 8}});
  c.push_back({Kind::EditBox, kDescription, "", {62, 39, 166, 12}});
  c.push_back({Kind::Group, ui::kNoId, "\x8E\xED\x97\xDE" /* 種類 */, {8, 55, 220, 24}});
  c.push_back({Kind::RadioButton, kForum, "\xCC\xAB\xB0\xD7\xD1(&F)" /* ﾌｫｰﾗﾑ(&F) */, {16, 65, 50, 10}});
  c.push_back({Kind::RadioButton, kPatio, "\xCA\xDF\xC3\xA8\xB5(&P)" /* ﾊﾟﾃｨｵ(&P) */, {72, 65, 50, 10}});
  c.push_back({Kind::RadioButton, kHp, "&HP", {128, 65, 40, 10}});
  c.push_back({Kind::RadioButton, kBbs, "&BBS", {174, 65, 40, 10}});
  c.push_back({Kind::DefaultButton, ui::kIdOk, "\x8C\x88\x92\xE8(&X)" /* 決定(&X) */, {64, 85, 48, 14}});
  c.push_back({Kind::Button, ui::kIdCancel, "\x92\x86\x8E~(&C)" /* 中止(&C) */, {120, 85, 48, 14}});
  return layout;
}

}  // namespace

const ui::Layout& NameEditDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

NameEditDialog::NameEditDialog(ui::Services& services) : Dialog(services, Layout()) {
  // id is captured by value, since the loop variable is gone when a click arrives.
  for (int id : {kForum, kPatio, kHp, kBbs}) OnClicked(id, [this, id] { ChooseKind(id); });
}

void NameEditDialog::OnInitDialog() {
  // Forum has no flag of its own and is what remains when the three are false. If several are set,
  // the first in this order wins and ChooseKind clears the others.
  ChooseKind(isHp ? kHp : isPatio ? kPatio : isBbs ? kBbs : kForum);
  Dialog::OnInitDialog();
}

void NameEditDialog::ChooseKind(int radioId) {
  for (int id : {kForum, kPatio, kHp, kBbs}) Radio(id).SetChecked(id == radioId);
  isHp = radioId == kHp;
  isPatio = radioId == kPatio;
  isBbs = radioId == kBbs;
  // A BBS uses neither box, a forum only the name, HP and patio both. CheckFields relies on the
  // same division, so the two must be changed together.
  Edit(kName).SetEnabled(radioId != kBbs);
  Edit(kPassword).SetEnabled(radioId == kHp || radioId == kPatio);
}

void NameEditDialog::Exchange(ui::DataExchange& dx) {
  // A disabled box is neither used nor checked; its text is kept as it is.
  dx.Text(kName, name);
  // MaxBytes names no box and belongs to the Text call just before it, so the pairs must stay
  // together.
  if (Edit(kName).Enabled()) dx.MaxBytes(8);
  dx.Text(kDescription, description);
  dx.MaxBytes(40);
  dx.Text(kPassword, password);
  if (Edit(kPassword).Enabled()) dx.MaxBytes(8);
}

void NameEditDialog::OnOK() {
  // The exchange must come first, or CheckFields would judge the values from before the user's
  // input.
  if (UpdateData(true) && CheckFields()) EndDialog(ui::Result::Ok);
}

// Stops at the first problem, so one message appears at a time: missing name, missing password,
// bad name, bad password, then missing description. A BBS with an empty name passes if it has a
// description.
bool NameEditDialog::CheckFields() {
  const bool withPassword = isHp || isPatio;
  auto refuse = [this](const char* text, const char* caption) {
    Message(text, caption, ui::Buttons::Ok);
    return false;
  };
  if (!isBbs && name.empty()) return refuse(kEmpty, kNameCaption);
  if (withPassword && password.empty()) return refuse(kEmpty, kPasswordCaption);
  if (!isBbs && HasIllegalCharacter(name)) return refuse(kIllegal, kNameCaption);
  if (withPassword && HasIllegalCharacter(password)) return refuse(kIllegal, kPasswordCaption);
  // Required for each kind, but its characters are not restricted, unlike those of the name and
  // password.
  if (description.empty()) return refuse(kEmpty, kTitleCaption);
  return true;
}

}  // namespace tesselin
