/*
 * Holds the state of a dialog's controls and reports changes to the dialog's view when one is
 * attached. The setters here change the model first and call Notify last, so a view that reads
 * back from the control finds the finished state. In ListBox three things have to agree after
 * every change: the items' selected flags, selectedCount_, and the caret index current_, which may
 * rest on an unselected item.
 */
#include "ui/controls.h"

#include <algorithm>

#include "platform/codec.h"
#include "ui/dialog.h"

namespace tesselin::ui {

Control::Control(Dialog& owner, const ControlLayout& described) : owner_(owner), layout_(described) {}

void Control::SetEnabled(bool enabled) {
  // Setting the same state again sends no notification; SetChecked does likewise, while the text
  // setters notify each time.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Notify(Change::Enabled);
}

void Control::Notify(Change change, int index) {
  if (owner_.view_) owner_.view_->ControlChanged(*this, change, index);
}

StaticText::StaticText(Dialog& owner, const ControlLayout& described)
    : Control(owner, described), text_(described.text) {}

void StaticText::SetText(std::string text) {
  text_ = std::move(text);
  Notify(Change::State);
}

Button::Button(Dialog& owner, const ControlLayout& described) : Control(owner, described), text_(described.text) {}

void Button::SetText(std::string text) {
  text_ = std::move(text);
  Notify(Change::State);
}

CheckBox::CheckBox(Dialog& owner, const ControlLayout& described) : Control(owner, described), text_(described.text) {}

void CheckBox::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Notify(Change::State);
}

RadioButton::RadioButton(Dialog& owner, const ControlLayout& described, int group)
    : CheckBox(owner, described), group_(group) {}

EditBox::EditBox(Dialog& owner, const ControlLayout& described) : Control(owner, described), text_(described.text) {}

void EditBox::SetText(std::string text) {
  text_ = std::move(text);
  // The flag has to fall before Notify, so the view never sees program text marked as the user's.
  modified_ = false;
  Notify(Change::State);
}

void EditBox::SetTypedText(std::string text) {
  text_ = std::move(text);
  modified_ = true;
  Notify(Change::State);
}

void EditBox::ReplaceTypedBytes(size_t start, size_t length, std::string_view bytes) {
  // std::string::replace throws when start lies past the end and clips a length that reaches
  // beyond it; Dialog::TypeInPlace checks both before it calls.
  text_.replace(start, length, bytes);
  modified_ = true;
  Notify(Change::State);
}

void EditBox::SetFont(std::optional<platform::LogicalFont> font) {
  font_ = std::move(font);
  Notify(Change::State);
}

void EditBox::SetColumns(int columns) {
  columns_ = columns;
  Notify(Change::State);
}

ListBox::ListBox(Dialog& owner, const ControlLayout& described) : Control(owner, described) {}

int ListBox::Add(std::string text, std::intptr_t data) {
  int index = Count();
  if (HasStyle(kSorted)) {
    // Without regard to the case of single-byte letters (the one rule, AnsiUpper); then by bytes.
    const std::string key = platform::AnsiUpper(text);
    // upper_bound finds the first item with a greater key, hence the place after equal ones: "b"
    // added to "A", "B", "c" gets index 2. The binary search needs the items in this order
    // already, which Insert, SetItems and SetText do not see to.
    auto place = std::upper_bound(items_.begin(), items_.end(), key, [](const std::string& k, const Item& item) {
      return k < platform::AnsiUpper(item.text);
    });
    index = static_cast<int>(place - items_.begin());
  }
  return InsertAt(index, std::move(text), data);
}

int ListBox::Insert(int index, std::string text, std::intptr_t data) {
  if (index < 0 || index > Count()) index = Count();
  return InsertAt(index, std::move(text), data);
}

int ListBox::InsertAt(int index, std::string text, std::intptr_t data) {
  items_.insert(items_.begin() + index, Item{std::move(text), data, false});
  // Keeps the caret on the same item: with the caret at 2, an insertion at 2 moves it to 3. A
  // caret of -1 stays, as index is never negative here.
  if (current_ >= index) ++current_;
  Notify(Change::Inserted, index);
  return index;
}

bool ListBox::Remove(int index) {
  if (index < 0 || index >= Count()) return false;
  // The flag has to be read before erase, or the count would keep an item that is gone.
  if (items_[index].selected) --selectedCount_;
  items_.erase(items_.begin() + index);
  if (current_ == index)
    current_ = -1;
  else if (current_ > index)
    --current_;
  Notify(Change::Removed, index);
  return true;
}

void ListBox::Clear() {
  items_.clear();
  current_ = -1;
  selectedCount_ = 0;
  Notify(Change::Reset);
}

void ListBox::SetItems(std::vector<std::string> texts) {
  // Moving each text out works because the overload below asks for every index just once.
  SetItems(texts.size(), [&texts](size_t i) { return std::move(texts[i]); });
}

void ListBox::SetItems(size_t count, const std::function<std::string(size_t)>& textOf) {
  // The old items are gone before textOf first runs, so textOf must not read them from this list.
  items_.clear();
  items_.reserve(count);
  for (size_t i = 0; i < count; ++i) items_.push_back(Item{textOf(i), 0, false});
  current_ = -1;
  selectedCount_ = 0;
  Notify(Change::Reset);
}

void ListBox::SetText(int index, std::string text) {
  items_.at(index).text = std::move(text);
  Notify(Change::State, index);
}

void ListBox::SetCurrent(int index) {
  // An index that names no item clears the selection, just as -1 does.
  if (index < -1 || index >= Count()) index = -1;
  // Only the caret item can be selected when no more than one is: then it alone is cleared.
  if (selectedCount_ > 1 || (selectedCount_ == 1 && !(current_ >= 0 && items_[current_].selected))) {
    // SetSelection can leave the caret away from the one selected item, so that item has to be
    // searched for; otherwise the sweep over a long list is spared.
    for (Item& item : items_) item.selected = false;
  } else if (selectedCount_ == 1) {
    items_[current_].selected = false;
  }
  if (index >= 0) items_[index].selected = true;
  selectedCount_ = index >= 0 ? 1 : 0;
  current_ = index;
  Notify(Change::Selection);
}

void ListBox::SetSelected(int index, bool selected) {
  // at() throws for a bad index before anything has changed.
  Item& item = items_.at(index);
  // Counts only a real change of the flag, so selecting an item twice adds one. Deselecting leaves
  // the caret where it was.
  if (item.selected != selected) selectedCount_ += selected ? 1 : -1;
  item.selected = selected;
  if (selected) current_ = index;
  Notify(Change::Selection);
}

bool ListBox::SetSelection(const std::vector<int>& indices) {
  return SetSelection(indices, indices.empty() ? -1 : indices.back());
}

bool ListBox::SetSelection(const std::vector<int>& indices, int caret) {
  // The caret and every index are checked before the first write, so a false return leaves the old
  // selection whole and sends no notification.
  if (caret < -1 || caret >= Count()) return false;
  for (int i : indices)
    if (i < 0 || i >= Count()) return false;
  for (Item& item : items_) item.selected = false;
  selectedCount_ = 0;
  for (int i : indices) {
    // A repeated index is counted once: {2, 2} gives a count of 1.
    if (!items_[i].selected) ++selectedCount_;
    items_[i].selected = true;
  }
  current_ = caret;
  Notify(Change::Selection);
  return true;
}

std::vector<int> ListBox::SelectedIndices() const {
  std::vector<int> out;
  for (int i = 0; i < Count(); ++i)
    if (items_[i].selected) out.push_back(i);
  return out;
}

int ListBox::Find(const std::string& text) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i].text == text) return i;
  return -1;
}

}  // namespace tesselin::ui
