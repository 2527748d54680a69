#pragma once
// The upload list of a forum (resource 141): the uploads of its ".UPL" file by title, with
// new, edit and delete. Every change is written to the file at once; the list shows the
// file only as it stands after a write that worked.
#include <string>

#include "forum/upload_list.h"
#include "ui/dialog.h"

namespace tesselin {

class UploadListDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 141;
  enum Id { kList = 1025, kNew = 1031, kDelete = 1032, kEdit = 1033 };

  UploadListDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script);

  const UploadList& File() const { return list_; }
  ui::ListBox& Titles() const { return List(kList); }

  void NewUpload();
  void EditUpload();
  void DeleteUpload();

  static const ui::Layout& Layout();

 protected:
  void OnInitDialog() override;

 private:
  // Opens the editor on item; its save writes upload k.
  void RunEditor(int k, UploadItem item);
  // Rewrite(k, item) and, when it worked, the list box after it.
  bool Write(int k, const UploadItem* item);
  // Fills the list from the file and remembers what it listed.
  void ListUploads();
  // Tells the user when the file changed since it was listed and lists it again; true then.
  bool RelistIfChanged(RewriteResult result);

  ForumEntry& entry_;
  PatrolScript& script_;
  MessageListing listing_;
  UploadList list_;  // its rewrites tied to listing_
};

}  // namespace tesselin
