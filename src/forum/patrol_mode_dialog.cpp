#include "forum/patrol_mode_dialog.h"

#include "platform/codec.h"

namespace tesselin {
namespace {

using ui::Kind;

constexpr int kPatrol = 1083;
constexpr int kOnce = 1084;
constexpr int kPaused = 1085;
constexpr int kMonday = 1056;  // to 1062, Sunday

// The weekday characters are the check boxes' texts, Monday first.
const char* const kWeekdays[7] = {
    "\x8C\x8E",  // 月
    "\x89\xCE",  // 火
    "\x90\x85",  // 水
    "\x96\xD8",  // 木
    "\x8B\xE0",  // 金
    "\x93y",     // 土
    "\x93\xFA",  // 日
};

// Whether text holds the double-byte character at a character boundary (a byte search could
// match the trail byte of one character and the lead byte of the next).
bool HoldsCharacter(const std::string& text, const char* character) {
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, character) == 0) return true;
    i += platform::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return false;
}

ui::Layout MakeLayout() {
  ui::Layout layout{PatrolModeDialog::kResource, "\x8F\x84\x89\xF1\x83\x82\x81[\x83h" /* 巡回モード */, 186, 86, {}};
  auto& c = layout.controls;
  c.push_back({Kind::Group, ui::kNoId, "\x8F\x84\x89\xF1(&J)" /* 巡回(&J) */, {7, 4, 172, 26}});
  c.push_back({Kind::RadioButton, kPatrol, "\x82\xB7\x82\xE9" /* する */, {16, 15, 44, 10}});
  c.push_back({Kind::RadioButton, kOnce, "\xDC\xDD\xBC\xAE\xAF\xC4" /* ﾜﾝｼｮｯﾄ */, {70, 15, 54, 10}});
  c.push_back({Kind::RadioButton, kPaused, "\x8Bx\x8E~" /* 休止 */, {132, 15, 40, 10}});
  c.push_back({Kind::Group, ui::kNoId, "\x8Ew\x92\xE8\x97j\x93\xFA(&Y)" /* 指定曜日(&Y) */, {7, 34, 172, 26}});
  for (int day = 0; day < 7; ++day)
    c.push_back({Kind::CheckBox, kMonday + day, kWeekdays[day], {15 + day * 24, 45, 22, 10}});
  c.push_back({Kind::DefaultButton, ui::kIdOk, "\x8C\x88\x92\xE8(&X)" /* 決定(&X) */, {40, 66, 48, 14}});
  c.push_back({Kind::Button, ui::kIdCancel, "\x92\x86\x8E~(&C)" /* 中止(&C) */, {98, 66, 48, 14}});
  return layout;
}

}  // namespace

const ui::Layout& PatrolModeDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

PatrolModeDialog::PatrolModeDialog(ui::Services& services) : Dialog(services, Layout()) {
  OnClicked(kPatrol, [this] { mode = 0; });
  OnClicked(kOnce, [this] { mode = 1; });
  OnClicked(kPaused, [this] { mode = 2; });
}

void PatrolModeDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  if (mode == 3) mode = 0;
  if (mode >= 0 && mode <= 2) Radio(kPatrol + mode).SetChecked(true);
  for (int day = 0; day < 7; ++day)
    Check(kMonday + day).SetChecked(HoldsCharacter(daysText, kWeekdays[day]));
}

void PatrolModeDialog::OnOK() {
  std::string days;
  for (int day = 0; day < 7; ++day)
    if (Check(kMonday + day).Checked()) days += kWeekdays[day];
  if (mode == 0 && !days.empty()) mode = 3;
  daysText = days;
  EndDialog(ui::Result::Ok);
}

}  // namespace tesselin
