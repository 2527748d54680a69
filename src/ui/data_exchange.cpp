/*
 * Moves values between a window's fields and its controls, in the direction the pass gives. Each
 * exchange call goes through Active, which refuses it after a failure and otherwise remembers the
 * control's id. When saving, Text and Integer also keep what they read, and Range, MaxBytes and
 * MaxItemBytes judge that kept value, so a check belongs directly after the exchange it is meant
 * for. Fail ends the run by clearing ok_.
 */
#include "ui/data_exchange.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/codec.h"
#include "ui/dialog.h"

namespace tesselin::ui {
namespace {

using platform::Sjis;

// Decimal with an optional sign and blanks around it; nothing else.
bool ParseInteger(const std::string& text, int& value) {
  size_t i = 0;
  auto blank = [&](size_t at) { return at < text.size() && (text[at] == ' ' || text[at] == '\t'); };
  while (blank(i)) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  size_t digits = i;
  long long number = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    number = number * 10 + (text[i++] - '0');
    // Leaves long before number could overflow. One more than INT_MAX is let through because the
    // sign is applied later: "-2147483648" is valid, while "2147483648" is refused by the range
    // test below.
    if (number > static_cast<long long>(INT_MAX) + 1) return false;
  }
  // Without a single digit, as in "" or "-", there is no number.
  if (i == digits) return false;
  while (blank(i)) ++i;
  // Anything left after the trailing blanks fails the text, as the 3 in "12 3" does.
  if (i != text.size()) return false;
  if (negative) number = -number;
  if (number > INT_MAX || number < INT_MIN) return false;
  value = static_cast<int>(number);
  return true;
}

}  // namespace

bool DataExchange::Active(int id) {
  if (!ok_) return false;
  lastId_ = id;
  return true;
}

void DataExchange::Text(int id, std::string& value) {
  if (!Active(id)) return;
  EditBox& edit = dialog_.Edit(id);
  if (!Saving()) return edit.SetText(value);
  // Kept in the check pass too, since MaxBytes and MaxItemBytes need it before anything is stored.
  lastText_ = edit.Text();
  if (Storing()) value = lastText_;
}

void DataExchange::Integer(int id, int& value) {
  if (!Active(id)) return;
  EditBox& edit = dialog_.Edit(id);
  if (!Saving()) return edit.SetText(std::to_string(value));
  // ParseInteger writes its result only on success, so a failed text leaves lastInteger_ as it
  // was.
  if (!ParseInteger(edit.Text(), lastInteger_)) return Fail(id, IntegerMessage());
  if (Storing()) value = lastInteger_;
}

void DataExchange::Check(int id, int& value) {
  if (!Active(id)) return;
  CheckBox& box = dialog_.Check(id);
  if (!Saving())
    box.SetChecked(value != 0);
  else if (Storing())
    value = box.Checked() ? 1 : 0;
}

void DataExchange::Check(int id, std::int16_t& value) {
  int wide = value;
  Check(id, wide);
  // Written back in every pass, but wide differs from value only after a storing one.
  value = static_cast<std::int16_t>(wide);
}

void DataExchange::Check(int id, bool& value) {
  int number = value ? 1 : 0;
  Check(id, number);
  value = number != 0;
}

void DataExchange::Radio(int firstId, int& index) {
  if (!Active(firstId)) return;
  const int group = dialog_.Radio(firstId).Group();
  std::vector<RadioButton*> buttons;
  for (const auto& control : dialog_.Controls())
    if (auto* radio = dynamic_cast<RadioButton*>(control.get()); radio && radio->Group() == group)
      buttons.push_back(radio);
  if (!Saving()) {
    // An index of -1 or past the group matches no button, so all are cleared.
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->SetChecked(static_cast<int>(i) == index);
    return;
  }
  if (!Storing()) return;
  // The index counts buttons within the group in layout order, and the loop stops at the first
  // checked one.
  index = -1;
  for (size_t i = 0; i < buttons.size() && index < 0; ++i)
    if (buttons[i]->Checked()) index = static_cast<int>(i);
}

void DataExchange::ListIndex(int id, int& index) {
  if (!Active(id)) return;
  ListBox& list = dialog_.List(id);
  if (!Saving())
    list.SetCurrent(index);
  else if (Storing())
    index = list.Current();
}

void DataExchange::Range(int min, int max) {
  if (!ok_ || !Saving()) return;
  if (lastInteger_ < min || lastInteger_ > max) Fail(lastId_, RangeMessage(min, max));
}

void DataExchange::MaxBytes(std::size_t max) {
  if (!ok_ || !Saving()) return;
  if (lastText_.size() > max) Fail(lastId_, MaxBytesMessage(max));
}

void DataExchange::MaxItemBytes(std::size_t max) {
  if (!ok_ || !Saving()) return;
  size_t itemStart = 0;
  // Runs one step past the last byte so that the last item is measured as well. With max 2, "ab
  // cde" passes at the blank (2 - 0) and fails at the end (6 - 3 = 3). Blanks and tabs are never
  // the second byte of a Shift-JIS character, so bytes can be compared singly.
  for (size_t at = 0; at <= lastText_.size(); ++at) {
    if (at < lastText_.size() && lastText_[at] != ' ' && lastText_[at] != '\t') continue;
    if (at - itemStart > max) return Fail(lastId_, MaxBytesMessage(max));
    itemStart = at + 1;
  }
}

void DataExchange::Fail(int id, const std::string& message) {
  ok_ = false;
  dialog_.Message(message, kProgramName, Buttons::Ok, Icon::Warning);
  // Dialog::Focus moves the focus without running a FocusGained handler.
  dialog_.Focus(id);
}

std::string IntegerMessage() { return Sjis("整数を入力してください。"); }

std::string RangeMessage(int min, int max) {
  return std::to_string(min) + Sjis(" から ") + std::to_string(max) + Sjis(" 迄の整数を入力してください。");
}

std::string MaxBytesMessage(std::size_t max) { return std::to_string(max) + Sjis(" 文字以内で入力してください。"); }

std::string InternalErrorMessage() { return Sjis("ｱﾌﾟﾘｹｰｼｮﾝの内部ｴﾗｰです。"); }

std::string MenuCommandFailedMessage() { return Sjis("ｺﾏﾝﾄﾞの実行に失敗しました。"); }

std::string OutOfMemoryMessage() { return Sjis("実行するためのﾒﾓﾘが足りません。"); }

std::string HelpFailedMessage() { return Sjis("ﾍﾙﾌﾟの起動に失敗しました。"); }

}  // namespace tesselin::ui
