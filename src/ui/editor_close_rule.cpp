#include "ui/editor_close_rule.h"

namespace tesselin::ui {

bool EditorCloseRule::IsChanged(MessageEditor& editor) const {
  // Every part is asked, as taking the fields from the window would.
  bool own = editor.OwnChange();
  bool body = editor.BodyModified();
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
    case Answer::Yes:
      return EditorEnd::Cancelled;
    case Answer::No:
      return Save(editor);
    default:
      return EditorEnd::StayOpen;
  }
}

std::string EditorCloseRule::QuestionText() {
  // メールは変更されています\n変更を保存しなくてもいいですか？
  return "\x83\x81\x81\x5b\x83\x8b\x82\xcd\x95\xcf\x8d\x58\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\n"
         "\x95\xcf\x8d\x58\x82\xf0\x95\xdb\x91\xb6\x82\xb5\x82\xc8\x82\xad\x82\xc4\x82\xe0\x82\xa2\x82\xa2"
         "\x82\xc5\x82\xb7\x82\xa9\x81\x48";
}

std::string EditorCloseRule::QuestionCaption() {
  return "\x8f\x49\x97\xb9\x8a\x6d\x94\x46";  // 終了確認
}

}  // namespace tesselin::ui
