#include "app/program_windows.h"

#include "app/about_dialog.h"
#include "forum/name_edit_dialog.h"
#include "chooser/file_chooser_dialog.h"

namespace tesselin {
namespace {

bool EditName(ui::Services& services, NameAnswer& answer) {
  NameEditDialog dialog(services);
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

int ShowAbout(ui::Services& services, int lineLength, PatrolScript& script) {
  AboutDialog dialog(services, script, lineLength);
  dialog.DoModal();
  return dialog.lineLength;
}

}  // namespace

MainWindows ProgramWindows() {
  MainWindows windows;
  windows.editName = EditName;
  windows.about = ShowAbout;
  // The editors of the entry kinds (editForum, editMail, editHp, editPatio, editBbs) and the
  // top menu are set here as each of them is built.
  return windows;
}

ui::ChooseFile ProgramFileChooser(ui::Ui& ui) {
  return [&ui](const ui::FileChooserRequest& request) {
    // The chooser window itself chooses no files.
    ui::Services chooserServices{ui, {}};
    return ChooseFileInWindow(chooserServices, request);
  };
}

}  // namespace tesselin
