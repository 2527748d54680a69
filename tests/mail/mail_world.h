#pragma once
// A small world for the personal mail windows: the folders of the table file on drive C,
// a script that names them and its personal-mail entry.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "support/scripted_ui.h"
#include "support/world.h"
#include "ui/services.h"

namespace tesselin::testing {

inline constexpr const char* kMailNew = "\\V\\MAIL\\MAIL.NEW";
inline constexpr const char* kMailMes = "\\V\\LIST\\MAIL.MES";

struct MailWorld {
  MailWorld() {
    for (const char* dir : {"\\V\\MAIL", "\\V\\LIST", "\\V\\FORUM"}) files.MakeDir(dir);
    script.mailDir = "C:\\V\\MAIL\\";
    script.mesLibDir = "C:\\V\\LIST\\";
    script.forumDir = "C:\\V\\FORUM\\";
    script.lineLength = 72;
    entry.isMail = 1;
    entry.name = "MAIL";
    entry.label = Sjis("個人メール");
    entry.patrolMode = kPatrolDaily;
  }
  // A file chooser that answers each request with the next of chosenFiles (none left:
  // cancelled) and keeps the requests.
  ui::ChooseFile Chooser() {
    return [this](const ui::FileChooserRequest& request) -> std::optional<std::string> {
      requests.push_back(request);
      if (chosenFiles.empty()) return std::nullopt;
      std::string path = chosenFiles.front();
      chosenFiles.pop_front();
      return path;
    };
  }

  World files;
  PatrolScript script;
  ForumEntry entry;
  std::deque<std::string> chosenFiles;
  std::vector<ui::FileChooserRequest> requests;
};

}  // namespace tesselin::testing
