#include "app/program_windows.h"

#include "app/about_dialog.h"
#include "areas/library_download_dialog.h"
#include "forum/forum_edit_dialog.h"
#include "forum/name_edit_dialog.h"
#include "chooser/file_chooser_dialog.h"
#include "mail/personal_mail_dialog.h"
#include "platform/codec.h"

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

ui::Result EditMail(ui::Services& services, ForumEntry& entry, PatrolScript& script) {
  PersonalMailDialog dialog(services, entry, script);
  return dialog.DoModal();
}

ui::Result EditForum(ui::Services& services, ForumEntry& entry, PatrolScript& script) {
  ForumEditDialog dialog(services, script, entry, ForumProgramWindows());
  return dialog.DoModal();
}

LibraryWindow ShowLibrary(ui::Services& services, PatrolScript& script, ForumEntry& entry, long library,
                          const std::string& title, std::string& requests) {
  LibraryDownloadDialog dialog(services, script, entry, library);
  switch (dialog.Load()) {
    case TitleRead::Missing:
      return LibraryWindow::NoTitleFile;
    case TitleRead::Failed:
      services.ui.MessageBox(platform::Sjis("ライブラリのタイトル一覧を読めませんでした。\n") + dialog.TitlePath(), title,
                             ui::Buttons::Ok, ui::Icon::Warning);
      return LibraryWindow::Unreadable;
    case TitleRead::Ok:
      break;
  }
  dialog.title = title;
  dialog.requestText = requests;
  dialog.DoModal();
  requests = dialog.requestText;
  return dialog.downloadRequested ? LibraryWindow::Requested : LibraryWindow::Shown;
}

}  // namespace

ForumWindows ForumProgramWindows() {
  ForumWindows windows;
  windows.libraries = ShowLibrary;
  // The sysop mail and bulletin-board messages, the posts and the uploads are set here as
  // each of their windows is built.
  return windows;
}

MainWindows ProgramWindows() {
  MainWindows windows;
  windows.editName = EditName;
  windows.about = ShowAbout;
  windows.editMail = EditMail;
  windows.editForum = EditForum;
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
