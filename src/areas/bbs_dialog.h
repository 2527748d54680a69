#pragma once
// The BBS settings (resource 152): what Velkarin scans, reads and deletes on the BBS, the
// entry's patrol state, and the posts of every board file, each change written at once.
//
// Every list item carries its post's position in its board file (1-based); the item text
// begins with the board number. A position always equals the place of its post in the file.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "areas/bbs_board.h"
#include "ui/dialog.h"

namespace tesselin {

class ForumEntry;
class PatrolScript;

class BbsDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 152;
  enum Id {
    kScanNew = 1089,
    kScanId = 1090,
    kScanKey = 1091,
    kScanTitles = 1027,
    kRead = 1028,
    kDeleteDocuments = 5,
    kPatrolState = 1004,
    kStateLabel = 1065,
    kList = 1025,
    kNewPost = 1092,
    kDeletePost = 1093,
    kEditPost = 1094,
  };
  BbsDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script);

  // The window's copies of the entry's values.
  std::string annItems, bulItems, rcItems, rtnItems, mdnItems, rdItems;
  int16_t patrolMode = 0;
  std::string weekDays;
  std::string stateText;

  ui::ListBox& Posts() const { return List(kList); }

  void NewPost();
  void EditPost();
  void DeletePost();
  void PatrolState();

  static const ui::Layout& Layout();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void Exchange(ui::DataExchange& dx) override;

 private:
  // The editor on post, writing it over `position` of `board` (board 0: a new post) or
  // appended to another board; the confirmed post with the position it was written at.
  std::optional<BbsPost> RunEditor(const BbsPost& post, int board, int position, int& written);
  // Items of board behind position move up one place in their file.
  void ClosePositionGap(int board, int position);
  // The list after the post of item `index` (at `position` of `board`) was written as `post`
  // at `written` of its board: in place, or moved to another board and taken out of the old.
  void MovePost(int index, int board, int position, const BbsPost& post, int written);
  // Fills the list from the board files and remembers what it listed of each.
  void ListPosts();
  // Tells the user when a board file changed since it was listed and lists every board
  // again; true then.
  bool RelistIfChanged(RewriteResult result, int board);
  // The board file, its rewrites tied to what the list shows of it.
  MessageFile Board(int board);

  ForumEntry& entry_;
  PatrolScript& script_;
  std::string boardDir_;
  std::map<int, MessageListing> listings_;  // by board number
};

}  // namespace tesselin
