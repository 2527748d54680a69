#pragma once
// The main window: the list of patrol entries in script order and every command on them.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/environment.h"
#include "app/recovery_writer.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/dialog.h"

namespace tesselin {

// What the name and kind editor shows and gives back.
struct NameAnswer {
  std::string name;
  std::string password;
  std::string description;
  bool isHp = false;
  bool isPatio = false;
  bool isBbs = false;
};

// The global values the top menu edits, as copies.
struct TopMenuValues {
  int16_t modeLine = 0, bill = 0, ctrlOn = 0, menuOn = 0, news = 0;
  std::string newsItems;
  int16_t pageOn = 0, readByNumber = 0, clock = 0;
};

// The windows the main window opens. This is where each window plugs in; an empty one opens
// nothing (its command does nothing).
struct MainWindows {
  // The name and kind editor: true on OK, with the answer filled in.
  std::function<bool(ui::Services&, NameAnswer&)> editName;
  // The editors of the entry kinds.
  using EntryEditor = std::function<ui::Result(ui::Services&, ForumEntry&, PatrolScript&)>;
  EntryEditor editForum, editMail, editHp, editPatio, editBbs;
  // The top menu: true on OK.
  std::function<bool(ui::Services&, TopMenuValues&, PatrolScript&)> topMenu;
  // The about window, shown with a line length; gives back the line length it ends with.
  std::function<int(ui::Services&, int lineLength, PatrolScript&)> about;
};

class MainDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 102;
  enum Id {
    kList = 1000,
    kIcon = 1001,
    kEditContent = 3,
    kNew = 4,
    kDelete = 5,
    kRename = 6,
    kUp = 7,
    kTopMenu = 8,
    kPaths = 9,
    kDown = 10,
    kChangeId = 11,
  };
  enum SystemCommandId { kAbout = 16, kHelpContents = 17, kHelpSearch = 18, kHelpOnHelp = 19 };

  // env says how reloads load the script; script is the one model.
  MainDialog(ui::Services& services, PatrolScript& script, MainWindows windows, Environment env);
  ~MainDialog() override;

  PatrolScript& Script() const { return script_; }
  ui::ListBox& EntryList() const { return List(kList); }

  // The commands (also run before the window is shown: the start-up offers the paths).
  void EditContent();
  void NewEntry();
  void RenameEntry();
  void DeleteEntry();
  void MoveUp();
  void MoveDown();
  void TopMenu();
  void PathSettings();
  void ChangeId();

  // With env.keepRecovery: starts keeping the recovery file of the script as loaded now
  // (the start-up has offered the one it found). Every change of the model from here on is
  // written to it; "保存終了" and "操作中止" remove it.
  void KeepRecovery();
  RecoveryWriter* Recovery() const { return recovery_.get(); }

 protected:
  void OnInitDialog() override;
  // Keeps the recovery file: the copy of the model it is written from is made once the
  // window is on the screen, so that the start does not wait for it.
  void OnShown() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // The selected entry's index, or nothing when there is none.
  std::optional<size_t> Selection() const;
  void SetTitle();
  void SwapListLines(size_t first);
  void SavePosition();
  void ShowAbout();
  void ShowHelp(ui::HelpCommand command);
  void WarnIfNameTaken(const std::string& name);
  // Asks whether to save before a reload; false when a save was wanted and failed (it has
  // told the user; the reload must not go on).
  bool SaveBeforeReload();
  // Writes the script; false when that failed (it has told the user).
  bool SaveScript();
  // Ends the window, keeping its position in the settings.
  void Leave(ui::Result result);
  static std::string RecordedTable();
  void RecordTable(const std::string& tablePath);
  // Loads the script of the table file the settings name into a model of its own, which
  // the window's model becomes only when it loaded: after a failure the window keeps the
  // script and ID it had. tried receives the script's folder and ID that were tried (those
  // of table when the environment did not load).
  bool Reload(const TableSettings& table, std::string& tried);
  void ShowReloaded();
  // Switches to the script of table (the settings name it), the edits saved first when the
  // user wants. True when that is over: switched, or the save failed and the settings name
  // recordedTable again. False when the script did not load: told with its path and again
  // (what to do), and the window keeps its script; reloadFailed is then set.
  bool SwitchScript(const TableSettings& table, const std::string& recordedTable, const std::string& again,
                    bool& reloadFailed);
  // The script was loaded anew: its recovery file is offered, then kept.
  void OfferAndKeepRecovery();
  // The edits are saved or given up: the recovery file goes.
  void EndRecovery();
  void FoldersChanged();

  PatrolScript& script_;
  MainWindows windows_;
  Environment env_;
  std::unique_ptr<RecoveryWriter> recovery_;
};

const ui::Layout& MainLayout();

// The message after a failed Save, without the script path in front, and its caption.
const std::string& SaveFailedMessage();
const std::string& SaveFailedCaption();

}  // namespace tesselin
