/*
 * Decides how an editor closes by comparing its field texts with the kept ones and asking it for
 * its two change flags. A changed editor that is to be kept ends through Save, whose refusal
 * leaves it open.
 */
#include "ui/editor_close_rule.h"

#include "platform/codec.h"

namespace tesselin::ui {

bool EditorCloseRule::IsChanged(MessageEditor& editor) const {
  // Every part is asked, as taking the fields from the window would.
  bool own = editor.OwnChange();
  bool body = editor.BodyModified();
  // The vectors must match in count and order, so an editor that has fields but never called Keep
  // counts as changed.
  bool fields = editor.FieldTexts() != kept_;
  return own || body || fields;
}

EditorEnd EditorCloseRule::Save(MessageEditor& editor) {
  return editor.Save() ? EditorEnd::Confirmed : EditorEnd::StayOpen;
}

EditorEnd EditorCloseRule::Confirm(MessageEditor& editor) const {
  return IsChanged(editor) ? Save(editor) : EditorEnd::Cancelled;
}

EditorEnd EditorCloseRule::Cancel(Ui& ui, MessageEditor& editor) const {
  if (!IsChanged(editor)) return EditorEnd::Cancelled;
  switch (ui.MessageBox(QuestionText(), QuestionCaption(), Buttons::YesNoCancel)) {
    // The question is whether leaving the changes unsaved is fine, so Yes discards them and No
    // saves.
    case Answer::Yes:
      return EditorEnd::Cancelled;
    case Answer::No:
      return Save(editor);
    default:
      return EditorEnd::StayOpen;
  }
}

std::string EditorCloseRule::QuestionText() {
  return platform::Sjis("メールは変更されています\n変更を保存しなくてもいいですか？");
}

std::string EditorCloseRule::QuestionCaption() { return platform::Sjis("終了確認"); }

}  // namespace tesselin::ui
