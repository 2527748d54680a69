#pragma once
// The upload editor (resource 142, "アップロードの編集"): library number, title, keys, and
// the body and notes files, chosen through the file chooser and copied into the forum folder.
#include <functional>
#include <optional>
#include <string>

#include "forum/upload_list.h"
#include "ui/dialog.h"
#include "ui/services.h"

namespace tesselin {

class UploadEditDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 142;
  enum Id {
    kNumber = 1035,
    kTitle = 1026,
    kKeys = 1034,
    kChooseBody = 1028,
    kChooseNotes = 1029,
    kBodyName = 1037,
    kNotesName = 1038,
  };
  // The longest title and keys whose "DATA:" and "KEY:" lines the list reads back whole.
  static constexpr size_t kMaxTitle = MaxFieldBytes("DATA:");
  static constexpr size_t kMaxKeys = MaxFieldBytes("KEY:");
  static constexpr int kMaxLibraryNumber = 99;

  UploadEditDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script);

  UploadItem item;
  // Writes the confirmed upload; false when that failed (it has told the user), and the
  // editor then stays open with what was typed.
  std::function<bool(const UploadItem&)> save;

  static const ui::Layout& Layout();

  // The file buttons' commands.
  void ChooseBody();
  void ChooseNotes();

 protected:
  void Exchange(ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  // Lets the user choose a file, copies it into the forum folder and sets field to its
  // name ("失敗" when the copy failed). True when the field names a file now there.
  bool ChooseInto(std::string caption, std::string& field);
  bool RefuseUnready();

  ForumEntry& entry_;
  std::string forumDir_;
};

// The name a failed copy leaves in the editor.
const std::string& CopyFailedName();

}  // namespace tesselin
