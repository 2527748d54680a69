#pragma once
// What the PATIO and HP windows share: the patrol state, the list of posts of the entry's
// new-post file with its new, edit and delete commands, OK and Cancel. Options, patrol
// mode and days are copies written back on OK; posts are written at once and stay written
// whatever way the window closes.
#include <cstdint>
#include <string>
#include <vector>

#include "messages/message_file.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/dialog.h"

namespace tesselin {

class AreaDialog : public ui::Dialog {
 public:
  // Controls both windows have.
  enum CommonId { kPatrolState = 1004, kStateLabel = 1065, kPosts = 1025, kDeleteItems = 5 };
  // The buttons of the post list, which differ between the windows.
  struct PostButtons {
    int newPost, deletePost, editPost;
  };

  AreaDialog(ui::Services& services, const ui::Layout& layout, PostButtons buttons, ForumEntry& entry,
             PatrolScript& script);

  // The window data, copied from the entry at opening and back on OK (each window shows
  // the fields of its kind).
  int16_t mesOn = 0, libOn = 0, annOn = 0;
  std::string rdItems, rcItems, rtnItems;
  int16_t patrolMode = kPatrolPaused;
  std::string weekDays;
  std::string stateText;

  void NewPost();
  void EditPost();
  void DeletePost();
  void ChangePatrolState();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  // Opens the kind's post editor on block n of the new-post file (read from the file first
  // when existing), which writes the confirmed post as block n. Gives the rewrite's result
  // (Failed when nothing was written) and the title of the written post.
  virtual RewriteResult EditBlock(int n, bool existing, std::string& title) = 0;
  // The list texts of the new-post file, one per post: its titles, unless the kind shows
  // its posts otherwise.
  virtual std::vector<std::string> ListTexts() const { return file_.ListTitles(); }
  // Opens the post editor Editor on item, the editor's field that holds it, captioned with
  // the area's name; the editor writes the confirmed post as block n of the new-post file
  // and tells a failed write by the area's name, since the file's name is the password.
  // Gives what the write did (Failed when nothing was written), with the item as written.
  template <class Editor, class Item>
  RewriteResult RunEditor(int n, Item& item, Item Editor::*field);

  const MessageFile& NewPostFile() const { return file_; }

 private:
  ui::ListBox& Posts() const { return List(kPosts); }
  // The list after a rewrite of post n (title: of the post written, null for a deletion).
  // A written file is the one the entry's send line then names.
  void UpdatePosts(RewriteResult result, int n, const std::string* title);
  // Fills the list from the new-post file and remembers what it listed.
  void ListPosts();
  // Tells the user when the file changed since it was listed and lists it again; true then.
  bool RelistIfChanged(RewriteResult result);

  ForumEntry& entry_;
  PatrolScript& script_;
  std::string caption_;
  MessageListing listing_;
  MessageFile file_;  // its rewrites tied to listing_
};

template <class Editor, class Item>
RewriteResult AreaDialog::RunEditor(int n, Item& item, Item Editor::*field) {
  Editor editor(GetServices(), entry_, script_);
  editor.caption = caption_;
  editor.*field = item;
  editor.WriteInto(file_, n, caption_);
  if (editor.DoModal() != ui::Result::Ok) return RewriteResult::Failed;
  item = editor.*field;
  return editor.WriteResult();
}

// The layout both windows share, with the controls of the kind: three option check boxes,
// two items texts (the first one is always the deletions, control 5) and the post buttons.
struct AreaControl {
  int id;
  const char* text;  // UTF-8
};
ui::Layout MakeAreaLayout(int resource, const char* caption, const AreaControl (&checks)[3],
                          const AreaControl (&texts)[2], AreaDialog::PostButtons buttons);

}  // namespace tesselin
