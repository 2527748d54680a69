#pragma once
// How every message editor closes. Confirm saves a changed editor and closes an unchanged one
// as if cancelled; Cancel asks before it drops changes ("メールは変更されています ...").
// The editor counts as changed when a single-line field differs from the value kept for it,
// when its body box was modified since its text was set, or when its own flag is set.
#include <string>
#include <vector>

#include "ui/ui.h"

namespace tesselin::ui {

// What the close rule asks of a message editor.
class MessageEditor {
 public:
  virtual ~MessageEditor() = default;
  // The single-line fields as the window shows them now, in the order the editor kept them.
  virtual std::vector<std::string> FieldTexts() = 0;
  // The body box was modified since its text was set.
  virtual bool BodyModified() = 0;
  // The editor's own reason to count as changed (a file attached and copied, ...).
  virtual bool OwnChange() { return false; }
  // Takes the body lines and the fields into the editor's values and checks them. False when
  // something is refused: the editor has said why, and it stays open.
  virtual bool Save() = 0;
};

enum class EditorEnd { StayOpen, Cancelled, Confirmed };

class EditorCloseRule {
 public:
  // The field values given to the window when the editor opened. Keeping values again after
  // an exchange in the middle of editing would make earlier edits look unchanged, so an
  // editor keeps them once, at opening.
  void Keep(std::vector<std::string> fieldTexts) { kept_ = std::move(fieldTexts); }
  bool IsChanged(MessageEditor& editor) const;

  // "保存送信(&X)": an unchanged editor closes as cancelled (its caller writes nothing); a
  // changed one saves.
  EditorEnd Confirm(MessageEditor& editor) const;
  // "中止(&C)" or the close box: an unchanged editor closes cancelled; a changed one asks.
  // Yes drops the changes, No saves without a second check, Cancel stays open.
  EditorEnd Cancel(Ui& ui, MessageEditor& editor) const;

  static std::string QuestionText();
  static std::string QuestionCaption();

 private:
  static EditorEnd Save(MessageEditor& editor);
  std::vector<std::string> kept_;
};

}  // namespace tesselin::ui
