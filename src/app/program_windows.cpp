/*
 * Supplies the functions through which the main window opens the program's other windows, and the
 * function that chooses files. Each one builds a dialog for a single call, runs it modally and
 * hands back its outcome. EditName and ShowTopMenu copy values in and copy them out only on OK, so
 * a cancelled window leaves the caller's values untouched; the entry editors get the entry and the
 * script themselves.
 */
#include "app/program_windows.h"

#include "app/about_dialog.h"
#include "app/name_edit_dialog.h"
#include "app/top_menu_dialog.h"
#include "areas/bbs_dialog.h"
#include "areas/hp_dialog.h"
#include "areas/patio_dialog.h"
#include "dialogs/file_chooser_dialog.h"
#include "forum/forum_edit_dialog.h"
#include "mail/personal_mail_dialog.h"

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
  // The values go in by position, so their order has to follow the members of NameAnswer.
  answer = {dialog.name, dialog.password, dialog.description, dialog.isHp != 0, dialog.isPatio != 0, dialog.isBbs != 0};
  return true;
}

int ShowAbout(ui::Services& services, int lineLength, PatrolScript& script) {
  AboutDialog dialog(services, script, lineLength);
  dialog.DoModal();
  // The line length is returned whatever the window ended with.
  return dialog.lineLength;
}

// Opens the window of an entry's kind on the entry; what it ended with.
template <class Window>
ui::Result EditEntry(ui::Services& services, ForumEntry& entry, PatrolScript& script) {
  // Window needs a constructor that takes the services, the entry and the script in this order.
  // ForumEditDialog takes the script before the entry, which is why EditForum stands apart.
  Window dialog(services, entry, script);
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
  // Also filled by position, in an order that differs from the assignments above; adding a member
  // to TopMenuValues means checking this list.
  values = {dialog.modeLine,  dialog.bill,   dialog.ctrlOn,       dialog.menuOn, dialog.news,
            dialog.newsItems, dialog.pageOn, dialog.readByNumber, dialog.clock};
  return true;
}

ui::Result EditForum(ui::Services& services, ForumEntry& entry, PatrolScript& script) {
  ForumEditDialog dialog(services, script, entry);
  return dialog.DoModal();
}

}  // namespace

MainWindows ProgramWindows() {
  MainWindows windows;
  windows.editName = EditName;
  windows.about = ShowAbout;
  windows.editHp = EditEntry<HpDialog>;
  windows.editPatio = EditEntry<PatioDialog>;
  windows.editMail = EditEntry<PersonalMailDialog>;
  windows.editBbs = EditEntry<BbsDialog>;
  windows.topMenu = ShowTopMenu;
  windows.editForum = EditForum;
  return windows;
}

ui::ChooseFile ProgramFileChooser(ui::Ui& ui) {
  // The returned function holds a reference to ui, so ui has to outlive it.
  return [&ui](const ui::FileChooserRequest& request) {
    // The chooser window itself chooses no files.
    ui::Services chooserServices{ui, {}};
    return ChooseFileInWindow(chooserServices, request);
  };
}

}  // namespace tesselin
