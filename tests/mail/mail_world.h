#pragma once
// A small world for the personal mail windows: the forum world, its entry the personal mail.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "script/forum_entry.h"
#include "support/forum_world.h"
#include "support/scripted_ui.h"
#include "ui/services.h"

namespace tesselin::testing {

inline constexpr const char* kMailNew = "\\V\\MAIL\\MAIL.NEW";
inline constexpr const char* kMailMes = "\\V\\LIST\\MAIL.MES";

struct MailWorld : ForumWorld {
  MailWorld() : ForumWorld("MAIL", Sjis("個人メール")) {
    entry.isMail = 1;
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

  World& files = world;
  std::deque<std::string> chosenFiles;
  std::vector<ui::FileChooserRequest> requests;
};

}  // namespace tesselin::testing
