#pragma once
// A small world for the start-up and main window tests: the table file AB123.TBL naming
// C:\V\ and its folders, a script with two forums, an HP area, the BBS and the mail entry,
// and a name editor played from a queue of answers.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/environment.h"
#include "app/main_dialog.h"
#include "settings/settings.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin::testing {

inline const char* kTablePath = "C:\\V\\AB123.TBL";
inline const char* kScriptPath = "C:\\V\\AB123.DAT";

// The scripted user, and a hook that runs once a message box was answered (to make the
// next write fail at the right moment).
class ShellUi : public ScriptedServices {
 public:
  std::function<void(const std::string& text)> afterMessage;
  ui::Answer MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons,
                        ui::Icon icon) override {
    ui::Answer answer = ScriptedUi::MessageBox(text, caption, buttons, icon);
    if (afterMessage) afterMessage(text);
    return answer;
  }
};

class ShellTest : public ::testing::Test {
 protected:
  World world;
  ShellUi ui;
  Environment env;
  MainWindows windows;
  // The answers of the name editor, in turn: each sees what the window shows and answers.
  std::deque<std::function<bool(NameAnswer&)>> nameAnswers;
  std::vector<NameAnswer> namesShown;
  // The file chooser's answers, in turn (nothing: cancelled), and what it was asked.
  std::deque<std::optional<std::string>> choices;
  std::vector<ui::FileChooserRequest> requests;

  ShellTest() {
    WriteTable("AB123", "C:\\V\\");
    world.WriteLines(kScriptPath, {"*-------", "FORUM:FONE", "*/First", "*-------", "FORUM:FTWO", "*/Second",
                                   "*-------", "HP:AREA1:SECRET", "*/Home", "*-------", "BBS", "*/Board", "*-------",
                                   "**TT:FORUM:MAIL", "***/Mail", "*END----"});
    WriteSettingString(settings::kFile, settings::kTable, kTablePath);
    ui.SetChooser([this](const ui::FileChooserRequest& request) -> std::optional<std::string> {
      requests.push_back(request);
      if (choices.empty()) {
        ADD_FAILURE() << "the file chooser opened unexpectedly";
        return std::nullopt;
      }
      auto next = choices.front();
      choices.pop_front();
      return next;
    });
    windows.editName = [this](ui::Services&, NameAnswer& answer) {
      namesShown.push_back(answer);
      if (nameAnswers.empty()) {
        ADD_FAILURE() << "the name editor opened unexpectedly";
        return false;
      }
      auto next = std::move(nameAnswers.front());
      nameAnswers.pop_front();
      return next(answer);
    };
  }

  // A table file ID.TBL in C:\V\ whose script folder is scriptDir.
  void WriteTable(const std::string& id, const std::string& scriptDir) {
    std::string a = " A$ = " + scriptDir;
    world.WriteLines("C:\\V\\" + id + ".TBL",
                     {a, " B$ = C:\\V\\SCAN\\", " C$ = C:\\V\\MAIL\\", " D$ = C:\\V\\FORUM\\", " E$ = C:\\V\\PATIO\\"});
  }

  // The name editor's next answer: OK with these values.
  void AnswerName(NameAnswer given) {
    nameAnswers.push_back([given](NameAnswer& answer) {
      answer = given;
      return true;
    });
  }

 public:
  static std::vector<std::string> Names(const PatrolScript& script) {
    std::vector<std::string> names;
    for (size_t i = 0; i < script.EntryCount(); ++i) names.push_back(script.EntryAt(i)->name);
    return names;
  }
};

}  // namespace tesselin::testing
