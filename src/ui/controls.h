#pragma once
// The control models of a dialog. A window works only on these; the backend mirrors each
// one in a widget and tells the dialog what the user did.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/logical_font.h"
#include "ui/layout.h"

namespace tesselin::ui {

class Dialog;

// What changed in a control, for the backend that mirrors it.
enum class Change {
  State,      // text, check mark, font, width ... : redraw from the model
  Enabled,    // only the enabled state changed
  Inserted,   // list box: item `index` was inserted
  Removed,    // list box: item `index` was removed
  Reset,      // list box: every item was removed or replaced: show them all again
  Selection,  // list box: the selection changed
};

class Control {
 public:
  Control(Dialog& owner, const ControlLayout& described);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  int Id() const { return layout_.id; }
  Kind GetKind() const { return layout_.kind; }
  const ControlLayout& Layout() const { return layout_; }
  bool HasStyle(Style s) const { return (layout_.style & s) != 0; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

 protected:
  void Notify(Change change, int index = -1);

 private:
  Dialog& owner_;
  ControlLayout layout_;
  bool enabled_ = true;
};

// Labels, frames, icons and the static texts a window writes (a current directory ...).
class StaticText : public Control {
 public:
  StaticText(Dialog& owner, const ControlLayout& described);
  const std::string& Text() const { return text_; }
  void SetText(std::string text);

 private:
  std::string text_;
};

class Button : public Control {
 public:
  Button(Dialog& owner, const ControlLayout& described);
  const std::string& Text() const { return text_; }
  void SetText(std::string text);

 private:
  std::string text_;
};

// Check boxes and radio buttons.
class CheckBox : public Control {
 public:
  CheckBox(Dialog& owner, const ControlLayout& described);
  const std::string& Text() const { return text_; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

 private:
  std::string text_;
  bool checked_ = false;
};

class RadioButton : public CheckBox {
 public:
  RadioButton(Dialog& owner, const ControlLayout& described, int group);
  // Radio buttons that follow each other in the layout share a group number.
  int Group() const { return group_; }

 private:
  int group_;
};

class EditBox : public Control {
 public:
  EditBox(Dialog& owner, const ControlLayout& described);

  // Shift-JIS bytes, exactly as set or typed.
  const std::string& Text() const { return text_; }
  // Set by the program: clears the modified flag, as a window text does.
  void SetText(std::string text);
  // Set by the user (the backend, or a test playing the user): sets the modified flag.
  void SetTypedText(std::string text);
  // The same for an edit of the user that replaced `length` bytes at `start` (within the
  // text) by bytes: the rest of the text stays where it is, not copied.
  void ReplaceTypedBytes(size_t start, size_t length, std::string_view bytes);
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // The font of a message text box; nothing means the dialog's own font.
  const std::optional<platform::LogicalFont>& Font() const { return font_; }
  void SetFont(std::optional<platform::LogicalFont> font);
  // Message text boxes: the width asked for, in half-width columns of the box's font
  // (0: the layout's width).
  int Columns() const { return columns_; }
  void SetColumns(int columns);

 private:
  std::string text_;
  bool modified_ = false;
  std::optional<platform::LogicalFont> font_;
  int columns_ = 0;
};

class ListBox : public Control {
 public:
  ListBox(Dialog& owner, const ControlLayout& described);

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Text(int index) const { return items_.at(index).text; }
  // Adds at the end, or for a sorted list box at its place without regard to letter case
  // (after equal items, so the order stays stable). Returns the position.
  int Add(std::string text, std::intptr_t data = 0);
  // Inserts at index (-1 or Count(): at the end), never sorting. Returns the position.
  int Insert(int index, std::string text, std::intptr_t data = 0);
  // False when there is no such item.
  bool Remove(int index);
  void Clear();
  // Replaces every item by these texts in this order, never sorting (data 0, none selected,
  // no caret), with one notification: for filling a long list at once.
  void SetItems(std::vector<std::string> texts);
  // The same with count items, the text of item i made by textOf(i): a long list is filled
  // without a list of its texts made first.
  void SetItems(size_t count, const std::function<std::string(size_t)>& textOf);
  // Replaces the text of an item, keeping its place, data and selection.
  void SetText(int index, std::string text);

  std::intptr_t Data(int index) const { return items_.at(index).data; }
  void SetData(int index, std::intptr_t data) { items_.at(index).data = data; }

  // The selected item of a single-selection list box, or the caret item of an extended or
  // multiple one (which the keyboard may leave on an item it deselected); -1 when there is
  // none.
  int Current() const { return current_; }
  // Selects exactly this item (-1: none), as the program does.
  void SetCurrent(int index);
  // Extended selection.
  bool Selected(int index) const { return items_.at(index).selected; }
  // One item; the caret moves to an item that becomes selected.
  void SetSelected(int index, bool selected);
  // Exactly these items become selected (in any order; repeats do no harm), all in one
  // change with one notification; the caret moves to the last of them (-1: none given).
  // False, changing nothing, when an index names no item.
  bool SetSelection(const std::vector<int>& indices);
  // The same with the caret on the item caret, selected or not (-1: none), as the user's
  // keys leave it in an extended or multiple list. False, changing nothing, when an index or
  // the caret names no item.
  bool SetSelection(const std::vector<int>& indices, int caret);
  std::vector<int> SelectedIndices() const;
  int SelectedCount() const { return selectedCount_; }
  // Index of the first item whose text equals text exactly, or -1.
  int Find(const std::string& text) const;

 private:
  struct Item {
    std::string text;
    std::intptr_t data = 0;
    bool selected = false;
  };
  int InsertAt(int index, std::string text, std::intptr_t data);

  std::vector<Item> items_;
  int current_ = -1;
  int selectedCount_ = 0;
};

}  // namespace tesselin::ui
