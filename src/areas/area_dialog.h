#pragma once
// What the PATIO and HP windows share: the patrol state, the list of posts of the entry's
// new-post file with its new, edit and delete commands, OK and Cancel. Options, patrol
// mode and days are copies written back on OK; posts are written at once and stay written
// whatever way the window closes.
#include <cstdint>
#include <string>

#include "areas/area_windows.h"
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

  AreaDialog(ui::Services& services, const ui::Layout& layout, PostButtons buttons, ForumEntry& entry, PatrolScript& script,
             AreaWindows windows);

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
  // Where the editor writes post n.
  AreaPostTarget PostTarget(int n) const;

  ForumEntry& entry_;
  PatrolScript& script_;
  AreaWindows windows_;
  const MessageFile& NewPostFile() const { return file_; }

 private:
  ui::ListBox& Posts() const { return List(kPosts); }
  // The list after a rewrite of post n (title: of the post written, null for a deletion).
  // A written file is the one the entry's send line then names.
  void UpdatePosts(RewriteResult result, int n, const std::string* title);

  std::string caption_;
  MessageFile file_;
};

// The layout both windows share, with the controls of the kind: three option check boxes,
// two items texts (the first one is always the deletions, control 5) and the post buttons.
struct AreaControl {
  int id;
  const char* text;  // UTF-8
};
ui::Layout MakeAreaLayout(int resource, const char* caption, const AreaControl (&checks)[3],
                          const AreaControl (&texts)[2], AreaDialog::PostButtons buttons);

}  // namespace tesselin
