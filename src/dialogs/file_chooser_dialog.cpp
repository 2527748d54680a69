/*
 * Lets the user walk drives and folders and settle on a file or a folder. ListDirectories does the
 * moving: it changes the program's current directory, refills the folder list and shows the new
 * path. ListFiles reads that current directory, so it has to run afterwards. OnOK joins the shown
 * path and the chosen file into path, which ChooseFileInWindow hands back.
 */
#include "dialogs/file_chooser_dialog.h"

#include <algorithm>
#include <vector>

#include "platform/codec.h"
#include "platform/dos_fs.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using F = FileChooserDialog;

const std::string& ChooserCaption() {
  static const std::string text = Sjis("ファイルの選択");
  return text;
}

ui::Layout MakeLayout() {
  ui::Layout layout{F::kResource, ChooserCaption(), 204, 150, {}};
  auto& c = layout.controls;
  c.push_back({Kind::Label, F::kCurrentDir, "", {8, 6, 188, 10}});
  c.push_back({Kind::Label, ui::kNoId, "Dir(&D)", {8, 20, 80, 8}});
  c.push_back({Kind::ListBox, F::kDirList, "", {8, 30, 88, 94}});
  c.push_back({Kind::Label, ui::kNoId, "Files(&F)", {106, 20, 80, 8}});
  c.push_back({Kind::ListBox, F::kFileList, "", {106, 30, 90, 94}});
  c.push_back({Kind::DefaultButton, ui::kIdOk, Sjis("決定(&X)"), {48, 130, 48, 14}});
  c.push_back({Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {108, 130, 48, 14}});
  return layout;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The entries of a folder in the capitals they are shown in, sorted so. Names that begin
// with a dot are the host's hidden files, as the hidden attribute keeps files out of a DOS
// listing.
std::vector<std::string> ShownNames(const std::string& dosPattern, bool directories) {
  std::vector<std::string> names;
  for (const platform::FoundFile& found : platform::Dos().Find(dosPattern)) {
    // The dot test also drops "." and ".." should the search return them; ListDirectories adds its
    // own row for the parent.
    if (found.name.empty() || found.name[0] == '.') continue;
    if (directories ? found.isDirectory : found.isRegular) names.push_back(platform::AnsiUpper(found.name));
  }
  // Sorting comes after the change to capitals, so the order matches what is shown.
  std::stable_sort(names.begin(), names.end());
  return names;
}

std::string CurrentPath() {
  platform::DosFileSystem& dos = platform::Dos();
  // A root comes out as three characters, "C:\", which ListDirectories and GoUp rely on to tell it
  // from a deeper folder.
  return std::string{dos.CurrentDrive(), ':'} + dos.CurrentDirectory(dos.CurrentDrive());
}

std::string WithBackslash(std::string path) {
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

}  // namespace

const ui::Layout& FileChooserDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

FileChooserDialog::FileChooserDialog(ui::Services& services) : Dialog(services, Layout()) {
  On(kDirList, ui::Notification::DoubleClicked, [this] { EnterSelected(); });
  // Return on a folder enters it; with none selected it confirms, as the default button.
  On(kDirList, ui::Notification::ReturnPressed, [this] {
    if (List(kDirList).Current() < 0)
      OnOK();
    else
      EnterSelected();
  });
  On(kFileList, ui::Notification::DoubleClicked, [this] { OnOK(); });
  for (int list : {kDirList, kFileList}) On(list, ui::Notification::BackspacePressed, [this] { GoUp(); });
}

void FileChooserDialog::OnInitDialog() {
  Static(kCurrentDir).SetText(path);
  std::string filePattern = pattern;
  // The start folder is tried first, then the root of the current drive. A failed try leaves
  // filePattern alone, so when just the drives are listed the file list still uses the caller's
  // pattern.
  if (!ListDirectories(path + pattern, &filePattern) && !ListDirectories("\\" + pattern, &filePattern))
    ListDrivesOnly();
  ListFiles(filePattern);
  // Comes last, because ListFiles would clear the offered paths again.
  ShowOffered();
  if (!caption.empty()) SetCaption(caption);
}

void FileChooserDialog::ShowOffered() {
  ui::ListBox& files = List(kFileList);
  if (offered.size() == 1) {
    // The list holds bare names, so "C:\DATA\A.TBL" is looked up as "A.TBL"; if no row matches,
    // nothing gets selected.
    const std::string name = platform::SplitDosPath(offered.front()).second;
    for (int i = 0; i < files.Count(); ++i)
      if (files.Text(i) == name) files.SetCurrent(i);
  } else if (offered.size() > 1) {
    files.Clear();
    for (const std::string& found : offered) files.Add(found);
  }
}

bool FileChooserDialog::ListDirectories(const std::string& where, std::string* remainingPattern) {
  platform::DosFileSystem& dos = platform::Dos();
  auto [folder, name] = platform::SplitDosPath(where);
  std::string target = where;
  std::string rest = "*.*";
  // With "C:\DATA\*.TBL" the folder part becomes the target and "*.TBL" the rest; a name without a
  // wildcard, such as "SUB", is itself the folder and the rest stays "*.*".
  if (HasWildcard(name)) {
    target = folder;
    rest = name;
  }
  if (target.empty()) target = ".";
  // A bare "D:" is completed with the current directory of that drive.
  if (target.size() == 2 && target[1] == ':') target += dos.CurrentDirectory(target[0]);
  // Nothing in the window has changed up to here, so a failed move keeps the old lists.
  if (!dos.ChangeDirectory(target)) return false;

  ui::ListBox& dirs = List(kDirList);
  dirs.Clear();
  const std::string current = CurrentPath();
  if (current.size() > 3) dirs.Add("[..]", kParent);
  for (const std::string& name : ShownNames(WithBackslash(current) + "*.*", true))
    dirs.Add("[" + name + "]", kSubdirectory);
  for (char letter : dos.Drives().Letters()) dirs.Add(std::string("[-") + letter + "-]", kDrive);
  Static(kCurrentDir).SetText(current);
  if (remainingPattern) *remainingPattern = rest;
  return true;
}

void FileChooserDialog::ListDrivesOnly() {
  ui::ListBox& dirs = List(kDirList);
  dirs.Clear();
  for (char letter : platform::Dos().Drives().Letters()) dirs.Add(std::string("[-") + letter + "-]", kDrive);
}

void FileChooserDialog::ListFiles(const std::string& filePattern) {
  ui::ListBox& files = List(kFileList);
  files.Clear();
  for (const std::string& name : ShownNames(WithBackslash(CurrentPath()) + filePattern, false)) files.Add(name);
}

void FileChooserDialog::EnterSelected() {
  ui::ListBox& dirs = List(kDirList);
  int selected = dirs.Current();
  if (selected < 0) return;
  std::string item = dirs.Text(selected);
  std::string where;
  // Rows are decoded by their brackets: in "[-D-]" the character at index 2 is the drive letter,
  // and "[SUB]" loses its first and last character to give "SUB".
  switch (dirs.Data(selected)) {
    case kParent:
      where = "..";
      break;
    case kDrive:
      where = std::string{item[2], ':'};
      break;
    case kSubdirectory:
      where = item.substr(1, item.size() - 2);
      break;
    default:
      return;
  }
  Enter(where);
}

bool FileChooserDialog::Enter(const std::string& where) {
  if (!ListDirectories(where, nullptr)) return false;
  // The chooser's own pattern goes on applying in the folder entered, and offered paths give way
  // to that folder's files.
  ListFiles(pattern);
  return true;
}

void FileChooserDialog::GoUp() {
  // Taken before Enter, which changes the current directory; coming from "C:\DATA\SUB", the row
  // "[SUB]" is then selected in "C:\DATA".
  const std::string left = CurrentPath();
  if (left.size() <= 3) return;  // a root, "C:\"
  if (!Enter("..")) return;
  const std::string name = platform::AnsiUpper(platform::SplitDosPath(left).second);
  ui::ListBox& dirs = List(kDirList);
  dirs.SetCurrent(dirs.Find("[" + name + "]"));
}

void FileChooserDialog::OnOK() {
  ui::ListBox& files = List(kFileList);
  // In file mode this makes sure files.Current() below is a real row; directory mode ignores the
  // file list.
  if (!directoryMode && files.Current() < 0) {
    Message(Sjis("ファイルは選択されていません"), ChooserCaption(), ui::Buttons::Ok);
    return;
  }
  std::string result = WithBackslash(Static(kCurrentDir).Text());
  if (!directoryMode) {
    const std::string& file = files.Text(files.Current());
    // An offered file stands by its full path.
    if (file.size() > 2 && file[1] == ':')
      result = file;
    else
      result += file;
  }
  path = platform::AnsiUpper(result);
  EndDialog(ui::Result::Ok);
}

std::optional<std::string> ChooseFileInWindow(ui::Services& services, const ui::FileChooserRequest& request) {
  FileChooserDialog chooser(services);
  chooser.path = request.startDir;
  chooser.caption = request.caption;
  // ListFiles appends the pattern directly to the folder, so an empty one is replaced by "*.*"
  // here.
  chooser.pattern = request.pattern.empty() ? std::string("*.*") : request.pattern;
  chooser.directoryMode = request.directoryMode ? 1 : 0;
  chooser.offered = request.offered;
  if (chooser.DoModal() != ui::Result::Ok) return std::nullopt;
  return chooser.path;
}

}  // namespace tesselin
