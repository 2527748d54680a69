#pragma once
// The post list (resource 139, "会議室発言"): the meeting rooms of a forum, marked "○ " when
// posts are prepared for them and "× " when none are, the posts of the selected room, and
// the total of prepared posts. Every new, changed or deleted post is written at once.
#include <string>

#include "messages/message_file.h"
#include "messages/post_item.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/dialog.h"

namespace tesselin {

class PostListDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 139;
  enum Id { kRooms = 1027, kPosts = 1025, kNew = 1031, kDelete = 1032, kEdit = 1033, kTotal = 1043 };

  // requestedRoom: the room selected at opening (the first room when the forum has none of
  // that number).
  PostListDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script, int requestedRoom);
  // The room asked for at opening.
  int RequestedRoom() const { return requestedRoom_; }

  static const ui::Layout& Layout();

  void NewPost();
  void EditPost();
  void DeletePost();

 protected:
  void OnInitDialog() override;

 private:
  ui::ListBox& Rooms() const { return List(kRooms); }
  ui::ListBox& Posts() const { return List(kPosts); }
  // The selected room's number and its list line; false when no room is selected.
  bool SelectedRoom(int& number, std::string& line) const;
  void FillPosts();
  void MarkRooms();
  void SetRoomMark(bool hasPosts);
  void ShowTotal();
  // Opens the post editor on post n of the room, which writes the confirmed post; gives
  // what the write did (Failed when nothing was written) and the post as written.
  RewriteResult RunEditor(int room, const std::string& line, int n, PostItem& post);
  // The post list after a rewrite of post n (post: what was written, null for a deletion).
  void UpdatePosts(RewriteResult result, int n, const PostItem* post);
  // The post file of the room, its rewrites tied to what the post list shows.
  MessageFile RoomFile(int room);
  // Tells the user when the room's post file changed since it was listed and lists it (and
  // the marks and total) again; true then.
  bool RelistIfChanged(RewriteResult result, int room);

  ForumEntry& entry_;
  PatrolScript& script_;
  const int requestedRoom_;
  long total_ = 0;
  MessageListing listing_;  // of the selected room's post file
};

}  // namespace tesselin
