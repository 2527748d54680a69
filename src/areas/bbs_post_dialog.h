#pragma once
// The BBS post editor (resource 153, "掲示板に発言"): board number, title, key and body,
// closed by the rule of every message editor.
#include <map>
#include <string>

#include "areas/bbs_board.h"
#include "messages/message_editor_dialog.h"

namespace tesselin {

class BbsPostDialog : public MessageEditorDialog {
 public:
  static constexpr int kResource = 153;
  enum Id { kNumber = 1034, kTitle = 1033, kKey = 1035, kBody = 1031 };
  static constexpr size_t kMaxTitle = 40;
  static constexpr size_t kMaxKey = 20;

  explicit BbsPostDialog(ui::Services& services);

  // The post shown and, on OK, the post confirmed (the body lines are the base's).
  int boardNumber = 1;
  std::string title;
  std::string key;

  BbsPost Post() const { return {boardNumber, title, key, bodyLines}; }
  void SetPost(const BbsPost& post);

  // Makes the editor write the confirmed post itself into the board files of boardDir:
  // over the post at `position` of `board` when the number stays (board 0: a new post), else
  // appended to the board of the confirmed number. A failed write is told and the editor
  // stays open with what was typed. With listings (what the BBS window listed of each board,
  // by board number) the write is tied to what was listed of its board (MessageListing).
  void WriteIntoBoards(std::string boardDir, int board, int position,
                       std::map<int, MessageListing>* listings = nullptr);
  // The position of the post written when the editor closed.
  int WrittenPosition() const { return writtenPosition_; }

  static const ui::Layout& Layout();

 protected:
  void Exchange(ui::DataExchange& dx) override;
  void WriteMessage(BlockOutput& out) const override;

 private:
  std::string boardDir_;
  int editedBoard_ = 0, editedPosition_ = 0, writtenPosition_ = 0;
  std::map<int, MessageListing>* listings_ = nullptr;
};

}  // namespace tesselin
