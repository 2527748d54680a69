#include "app/program_windows.h"

#include "app/about_dialog.h"
#include "areas/bbs_dialog.h"
#include "forum/library_download_dialog.h"
#include "forum/forum_edit_dialog.h"
#include "areas/hp_dialog.h"
#include "areas/patio_dialog.h"
#include "app/top_menu_dialog.h"
#include "forum/upload_list_dialog.h"
#include "app/name_edit_dialog.h"
#include "dialogs/file_chooser_dialog.h"
#include "dialogs/patrol_mode_dialog.h"
#include "messages/message_edit_dialog.h"
#include "forum/message_list_dialog.h"
#include "messages/post_edit_dialog.h"
#include "forum/post_list_dialog.h"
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

bool EditPatrolMode(ui::Services& services, PatrolScript&, int16_t& mode, std::string& days) {
  PatrolModeDialog dialog(services);
  dialog.mode = mode;
  dialog.daysText = days;
  if (dialog.DoModal() != ui::Result::Ok) return false;
  mode = dialog.mode;
  days = dialog.daysText;
  return true;
}

// Opens an area's post editor on item, the editor's field that holds it, and gives what
// its write did, with the item as written.
template <class Editor, class Item>
RewriteResult EditAreaPost(ui::Services& services, ForumEntry& entry, PatrolScript& script,
                           const AreaPostTarget& target, Item& item, Item Editor::*field) {
  Editor editor(services, entry, script);
  editor.caption = target.caption;
  editor.*field = item;
  editor.WriteInto(target.file, target.n, target.areaName);
  if (editor.DoModal() != ui::Result::Ok) return RewriteResult::Failed;
  item = editor.*field;
  return editor.WriteResult();
}

RewriteResult EditPatioPost(ui::Services& services, ForumEntry& entry, PatrolScript& script,
                            const AreaPostTarget& target, PostItem& post) {
  return EditAreaPost(services, entry, script, target, post, &PostEditDialog::post);
}

RewriteResult EditHpPost(ui::Services& services, ForumEntry& entry, PatrolScript& script,
                         const AreaPostTarget& target, MessageItem& message) {
  return EditAreaPost(services, entry, script, target, message, &MessageEditDialog::message);
}

ui::Result EditMail(ui::Services& services, ForumEntry& entry, PatrolScript& script) {
  PersonalMailDialog dialog(services, entry, script);
  return dialog.DoModal();
}

ui::Result EditBbs(ui::Services& services, ForumEntry& entry, PatrolScript& script) {
  BbsDialog dialog(services, entry, script, EditPatrolMode);
  return dialog.DoModal();
}

bool ShowTopMenu(ui::Services& services, TopMenuValues& values, PatrolScript& script) {
  TopMenuDialog dialog(services, script);
  dialog.modeLine = values.modeLine;
  dialog.ctrlOn = values.ctrlOn;
  dialog.readByNumber = values.readByNumber;
  dialog.pageOn = values.pageOn;
  dialog.menuOn = values.menuOn;
  dialog.news = values.news;
  dialog.newsItems = values.newsItems;
  dialog.bill = values.bill;
  dialog.clock = values.clock;
  if (dialog.DoModal() != ui::Result::Ok) return false;
  values = {dialog.modeLine, dialog.bill,   dialog.ctrlOn,       dialog.menuOn, dialog.news,
            dialog.newsItems, dialog.pageOn, dialog.readByNumber, dialog.clock};
  return true;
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
  windows.messages = [](ui::Services& services, PatrolScript& script, ForumEntry& entry, bool bulletin) {
    MessageListDialog dialog(services, script, entry, bulletin);
    dialog.DoModal();
  };
  windows.posts = [](ui::Services& services, PatrolScript& script, ForumEntry& entry, int room) {
    PostListDialog dialog(services, entry, script, room);
    dialog.DoModal();
  };
  windows.uploads = [](ui::Services& services, PatrolScript& script, ForumEntry& entry) {
    UploadListDialog dialog(services, entry, script);
    dialog.DoModal();
  };
  windows.libraries = ShowLibrary;
  return windows;
}

AreaWindows ProgramAreaWindows() { return {EditPatrolMode, EditPatioPost, EditHpPost}; }

MainWindows ProgramWindows() {
  MainWindows windows;
  windows.editName = EditName;
  windows.about = ShowAbout;
  windows.editHp = [](ui::Services& services, ForumEntry& entry, PatrolScript& script) {
    HpDialog dialog(services, entry, script, ProgramAreaWindows());
    return dialog.DoModal();
  };
  windows.editPatio = [](ui::Services& services, ForumEntry& entry, PatrolScript& script) {
    PatioDialog dialog(services, entry, script, ProgramAreaWindows());
    return dialog.DoModal();
  };
  windows.editMail = EditMail;
  windows.editBbs = EditBbs;
  windows.topMenu = ShowTopMenu;
  windows.editForum = EditForum;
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
