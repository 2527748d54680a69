#pragma once
// The program's own file and directory chooser (resource 136, "ファイルの選択"): the
// subdirectories and drives of the current directory in one list, its files in the other.
//
// Listing a directory makes it the program's current drive and directory (platform::Dos()),
// which stay at the last listed directory after the chooser closes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/services.h"

namespace tesselin {

class FileChooserDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 136;
  enum Id { kCurrentDir = 1028, kDirList = 1039, kFileList = 1040 };

  explicit FileChooserDialog(ui::Services& services);

  // On entry the start directory, ending with "\"; on OK the result in capitals: file mode
  // directory + file name, directory mode the directory ending with "\".
  std::string path;
  std::string caption;          // empty keeps "ファイルの選択"
  std::string pattern = "*.*";  // the file pattern of the file list
  int16_t directoryMode = 0;
  // Files found for the user, full DOS paths in capitals: one is selected in the file list
  // of its folder (path), several take the file list's place, each by its path, until the
  // user enters a folder.
  std::vector<std::string> offered;

  static const ui::Layout& Layout();

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  enum Entry : std::intptr_t { kSubdirectory = 1, kParent, kDrive };
  // Lists the directory that where names ("C:\DATA\*.TBL", "SUB", "D:", "\*.*") and makes it
  // current; false, changing nothing, when it names no existing directory. Gives back the
  // pattern part of where.
  bool ListDirectories(const std::string& where, std::string* remainingPattern);
  void ListDrivesOnly();
  void ListFiles(const std::string& filePattern);
  void ShowOffered();
  // Enters where (a subdirectory, "..", a drive "D:") and lists its files.
  bool Enter(const std::string& where);
  void EnterSelected();
  // Backspace: to the parent directory, with the directory left selected.
  void GoUp();
};

// Shows the chooser for a request of the table file check or another caller; the chosen
// path, or nothing when cancelled.
std::optional<std::string> ChooseFileInWindow(ui::Services& services, const ui::FileChooserRequest& request);

}  // namespace tesselin
