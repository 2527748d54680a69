#include "app/program_windows.h"

#include "app/about_dialog.h"
#include "areas/hp_dialog.h"
#include "areas/patio_dialog.h"
#include "forum/name_edit_dialog.h"
#include "forum/patrol_mode_dialog.h"
#include "mail/file_chooser_dialog.h"
#include "mail/message_edit_dialog.h"
#include "mail/post_edit_dialog.h"

namespace tesselin {
namespace {

bool EditName(ui::Ui& ui, NameAnswer& answer) {
  NameEditDialog dialog(ui);
  dialog.name = answer.name;
  dialog.password = answer.password;
  dialog.description = answer.description;
  dialog.isHp = answer.isHp;
  dialog.isPatio = answer.isPatio;
  dialog.isBbs = answer.isBbs;
  if (dialog.DoModal() != ui::Result::Ok) return false;
  answer = {dialog.name, dialog.password, dialog.description, dialog.isHp != 0, dialog.isPatio != 0, dialog.isBbs != 0};
  return true;
}

int ShowAbout(ui::Ui& ui, int lineLength, PatrolScript& script) {
  AboutDialog dialog(ui, script, lineLength);
  dialog.DoModal();
  return dialog.lineLength;
}

bool EditPatrolMode(ui::Ui& ui, PatrolScript&, int16_t& mode, std::string& days) {
  PatrolModeDialog dialog(ui);
  dialog.mode = mode;
  dialog.daysText = days;
  if (dialog.DoModal() != ui::Result::Ok) return false;
  mode = dialog.mode;
  days = dialog.daysText;
  return true;
}

bool EditPatioPost(ui::Ui& ui, ForumEntry& entry, PatrolScript& script, const std::string& caption, PostItem& post) {
  PostEditDialog editor(ui, entry, script);
  editor.caption = caption;
  editor.post = post;
  if (editor.DoModal() != ui::Result::Ok) return false;
  post = editor.post;
  return true;
}

bool EditHpPost(ui::Ui& ui, ForumEntry& entry, PatrolScript& script, const std::string& caption,
                MessageItem& message) {
  MessageEditDialog editor(ui, entry, script);
  editor.caption = caption;
  editor.message = message;
  if (editor.DoModal() != ui::Result::Ok) return false;
  message = editor.message;
  return true;
}

}  // namespace

AreaWindows ProgramAreaWindows() { return {EditPatrolMode, EditPatioPost, EditHpPost}; }

MainWindows ProgramWindows() {
  MainWindows windows;
  windows.editName = EditName;
  windows.about = ShowAbout;
  windows.editHp = [](ui::Ui& ui, ForumEntry& entry, PatrolScript& script) {
    HpDialog dialog(ui, entry, script, ProgramAreaWindows());
    return dialog.DoModal();
  };
  windows.editPatio = [](ui::Ui& ui, ForumEntry& entry, PatrolScript& script) {
    PatioDialog dialog(ui, entry, script, ProgramAreaWindows());
    return dialog.DoModal();
  };
  // The editors of the entry kinds (editForum, editMail, editHp, editPatio, editBbs) and the
  // top menu are set here as each of them is built.
  return windows;
}

ChooseFile ProgramFileChooser(ui::Ui& ui) {
  return [&ui](const FileChooserRequest& request) { return ChooseFileInWindow(ui, request); };
}

}  // namespace tesselin
