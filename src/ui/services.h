#pragma once
// What a window calls outside itself, handed once to every window: the Ui service (message
// boxes, child windows, fonts, help) and the program's file chooser.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace tesselin::ui {

// What a caller asks of the program's file chooser. The answer is the chosen path (file
// mode: directory + name; directory mode: directory ending with "\"), or nothing when the
// user cancelled.
struct FileChooserRequest {
  std::string caption;   // Shift-JIS; empty keeps the window's own caption
  std::string startDir;  // DOS path ending with "\"
  std::string pattern;   // "*.TBL"
  bool directoryMode = false;
  // Files found for the user (full DOS paths in capitals, the first in startDir): one is
  // selected in its folder, several are listed by their paths.
  std::vector<std::string> offered = {};
};
using ChooseFile = std::function<std::optional<std::string>(const FileChooserRequest&)>;

struct Services {
  Ui& ui;
  // The file chooser; empty means every choice is cancelled.
  ChooseFile chooseFile;

  // The chooser's answer, or nothing when there is no chooser or the user cancelled.
  std::optional<std::string> Choose(const FileChooserRequest& request) const {
    return chooseFile ? chooseFile(request) : std::nullopt;
  }
};

}  // namespace tesselin::ui
