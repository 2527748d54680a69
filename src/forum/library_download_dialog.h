#pragma once
// The library download window (resource 151, "ダウンロード"): the title file of one forum
// library, from which the user requests files for download, marks lines, searches and
// corrects single lines. Closing writes the marks and flags back into the title file; there
// is no cancel, and the request text goes back to the caller however the window ends.
#include <optional>
#include <string>

#include "forum/library_titles.h"
#include "platform/file_stamp.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/dialog.h"

namespace tesselin {

// What became of the request to show a library's title list.
enum class LibraryWindow {
  NoTitleFile,  // the library has no title file: the caller tells the user
  Unreadable,   // the title file could not be read: the user was told
  Shown,        // the window was shown and closed; no download was requested
  Requested,    // the window was shown and at least one download was requested
};

class LibraryDownloadDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 151;
  enum Id {
    kList = 1027,
    kDownload = 1086,
    kClose = ui::kIdCancel,
    kSearch = 1087,
    kEdit = 3,
    kMarkAdd = 1084,
    kMarkDelete = 1085,
    kBytes = 1088,
    kFiles = 1089,
  };

  LibraryDownloadDialog(ui::Services& services, PatrolScript& script, ForumEntry& entry, long library);

  // Finds and reads the library's title file. The window is shown only after Ok.
  TitleRead Load();
  // The title file's DOS path (after Load found one; else the first form's name).
  const std::string& TitlePath() const { return file_.path; }

  // Given by the caller before the window is shown.
  std::string title;        // the forum editor's line of the library: the caption
  std::string requestText;  // the forum's download requests (dowItems); taken back after closing
  // After closing: at least one download was requested.
  bool downloadRequested = false;

  static const ui::Layout& Layout();
  // The question asked at closing when the title file changed since it was read.
  static std::string RereadQuestion(const std::string& path);

 protected:
  void OnInitDialog() override;
  void OnOK() override { Close(); }
  void OnCancel() override { Close(); }

 private:
  void RequestSelected();
  void MarkSelected(bool mark);
  void Search();
  void EditFocused();
  // Writes the lines back when they changed, and closes.
  void Close();
  // Before the lines are written back over a file whose Ctrl-Z hides bytes, the user is
  // asked; false when they are to stay as they are.
  bool MayWriteBack();
  void ShowLines(const std::vector<int>& replaced);
  void UpdateCounters();
  // Reads the title file and stamps it as read (read again when it changed while it was read).
  TitleRead Read(TitleFile& file, platform::FileStamp& stamp);
  // The title file changed since it was read: offers to read it again with the user's
  // changes done again to it (the window stays open), or to close without writing them.
  void OfferRereading();

  PatrolScript& script_;
  ForumEntry& entry_;
  long library_;
  TitleFile file_;             // the lines, as the list shows them
  platform::FileStamp stamp_;  // the title file as it was read
  TitleChanges changes_;       // what the user did to the lines
  std::optional<DownloadRequests> requests_;
  bool listChanged_ = false;
};

// The whole opening of the window on library number `library` of the forum: loads its title
// file and, when it was read, shows the window with title as caption and requests (the
// forum's download request text) given and taken back. A title file that cannot be read is
// told, under title, and no window is shown.
LibraryWindow OpenLibraryDownload(ui::Services& services, PatrolScript& script, ForumEntry& entry, long library,
                                  const std::string& title, std::string& requests);

}  // namespace tesselin
