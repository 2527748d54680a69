/*
 * Edits an entry's patrol mode together with its weekdays. The weekday mode has no radio button of
 * its own: opening turns mode 3 into 0 and ticks the days, and OnOK turns 0 back into 3 when a day
 * is ticked. EditPatrolMode copies the caller's values in and takes them back only on OK, so a
 * cancel changes nothing.
 */
#include "dialogs/patrol_mode_dialog.h"

#include "platform/codec.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using P = PatrolModeDialog;

// The weekday characters are the check boxes' texts, Monday first.
const std::string& Weekday(int day) {
  static const std::string days[7] = {Sjis("月"), Sjis("火"), Sjis("水"), Sjis("木"),
                                      Sjis("金"), Sjis("土"), Sjis("日")};
  return days[day];
}

// Whether text holds the double-byte character at a character boundary (a byte search could
// match the trail byte of one character and the lead byte of the next).
bool HoldsCharacter(const std::string& text, const std::string& character) {
  // In "月水:3" the steps are 2, 2, 1 and 1 bytes, so the suffix is passed over without matching a
  // weekday.
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, character) == 0) return true;
    i += platform::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return false;
}

ui::Layout MakeLayout() {
  ui::Layout layout{P::kResource, Sjis("巡回モード"), 186, 86, {}};
  auto& c = layout.controls;
  c.push_back({Kind::Group, ui::kNoId, Sjis("巡回(&J)"), {7, 4, 172, 26}});
  c.push_back({Kind::RadioButton, P::kPatrol, Sjis("する"), {16, 15, 44, 10}});
  c.push_back({Kind::RadioButton, P::kOnce, Sjis("ﾜﾝｼｮｯﾄ"), {70, 15, 54, 10}});
  c.push_back({Kind::RadioButton, P::kPaused, Sjis("休止"), {132, 15, 40, 10}});
  c.push_back({Kind::Group, ui::kNoId, Sjis("指定曜日(&Y)"), {7, 34, 172, 26}});
  for (int day = 0; day < 7; ++day)
    c.push_back({Kind::CheckBox, P::kMonday + day, Weekday(day), {15 + day * 24, 45, 22, 10}});
  c.push_back({Kind::DefaultButton, ui::kIdOk, Sjis("決定(&X)"), {40, 66, 48, 14}});
  c.push_back({Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {98, 66, 48, 14}});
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
  // A mode outside 0 to 2 sets none of the buttons; their ids must stay consecutive for kPatrol +
  // mode to hold.
  if (mode >= 0 && mode <= 2) Radio(kPatrol + mode).SetChecked(true);
  for (int day = 0; day < 7; ++day) Check(kMonday + day).SetChecked(HoldsCharacter(daysText, Weekday(day)));
}

void PatrolModeDialog::OnOK() {
  // The text is rebuilt from Monday on, which drops anything else it held, such as ":3".
  std::string days;
  for (int day = 0; day < 7; ++day)
    if (Check(kMonday + day).Checked()) days += Weekday(day);
  // Only mode 0 becomes 3; once only and paused keep their mode, though the ticked days are stored
  // with them.
  if (mode == 0 && !days.empty()) mode = 3;
  daysText = days;
  EndDialog(ui::Result::Ok);
}

bool EditPatrolMode(ui::Services& services, int16_t& mode, std::string& days) {
  PatrolModeDialog dialog(services);
  dialog.mode = mode;
  dialog.daysText = days;
  if (dialog.DoModal() != ui::Result::Ok) return false;
  mode = dialog.mode;
  days = dialog.daysText;
  return true;
}

}  // namespace tesselin
