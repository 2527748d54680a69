#pragma once
// Data exchange between a dialog's values and its controls, with the framework's checks.
//
// A window's Exchange lists its fields once; the same list fills the controls and takes them
// back. Taking back runs the list twice: first every check on the controls' values, writing
// nothing, then, when all passed, the values are stored. So a failed check leaves every
// field as it was. The first failing check tells the user in the framework's words, gives
// the focus to the offending control and makes every later call do nothing; the window
// stays open.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tesselin::ui {

class Dialog;

class DataExchange {
 public:
  enum class Pass { Load, Check, Store };
  DataExchange(Dialog& dialog, Pass pass) : dialog_(dialog), pass_(pass) {}

  // Taking values back from the controls (checking or storing).
  bool Saving() const { return pass_ != Pass::Load; }
  // The pass that writes the window's fields; custom exchange code stores only in it.
  bool Storing() const { return pass_ == Pass::Store; }
  bool Ok() const { return ok_; }

  // Edit box text, as bytes.
  void Text(int id, std::string& value);
  // Edit box integer: decimal, blanks around it allowed ("整数を入力してください。").
  void Integer(int id, int& value);
  // Check box state, 0 or 1.
  void Check(int id, int& value);
  void Check(int id, std::int16_t& value);
  void Check(int id, bool& value);
  // A radio group, named by its first button: the index of the checked button, 0 for the
  // first, -1 for none (loading -1 or an index past the group clears every button).
  void Radio(int firstId, int& index);
  // A list box's current item: its index, -1 for none (loading an index that names no item
  // leaves none).
  void ListIndex(int id, int& index);

  // Checks of the value exchanged last.
  // Integer: "%1 から %2 迄の整数を入力してください。"
  void Range(int min, int max);
  // Text: "%1 文字以内で入力してください。" (the limit counts bytes)
  void MaxBytes(std::size_t max);
  // Items text (items separated by blanks or tabs): each item at most max bytes, with the
  // same message as MaxBytes.
  void MaxItemBytes(std::size_t max);

  // Fails as the checks do: the message, the focus on the control, the window kept open.
  void Fail(int id, const std::string& message);

 private:
  bool Active(int id);

  Dialog& dialog_;
  Pass pass_;
  bool ok_ = true;
  int lastId_ = -1;
  int lastInteger_ = 0;
  std::string lastText_;
};

// The framework's messages (Shift-JIS).
std::string IntegerMessage();
std::string RangeMessage(int min, int max);
std::string MaxBytesMessage(std::size_t max);
std::string InternalErrorMessage();
std::string MenuCommandFailedMessage();
std::string OutOfMemoryMessage();
std::string HelpFailedMessage();

}  // namespace tesselin::ui
