/*
 * Takes one BBS post from the editor's controls and, when a board folder was named, writes it
 * straight into a board file. SetPost fills the members before the window opens, Exchange moves
 * them to and from the controls, and WriteMessage supplies the finished block. WriteIntoBoards has
 * to be called before the window is shown, for without a board folder Exchange only takes the
 * values over.
 */
#include "areas/bbs_post_dialog.h"

#include "platform/codec.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using P = BbsPostDialog;

ui::Layout MakeLayout() {
  return {P::kResource,
          Sjis("掲示板に発言"),
          312,
          182,
          {
              {Kind::Label, ui::kNoId, Sjis("番号(&N)"), {7, 9, 34, 8}},
              {Kind::EditBox, P::kNumber, "", {44, 7, 26, 12}},
              {Kind::Label, ui::kNoId, Sjis("表題(&T)"), {84, 9, 34, 8}},
              {Kind::EditBox, P::kTitle, "", {120, 7, 185, 12}},
              {Kind::Label, ui::kNoId, Sjis("キー(&K)"), {7, 25, 34, 8}},
              {Kind::EditBox, P::kKey, "", {44, 23, 90, 12}},
              {Kind::Label, ui::kNoId, Sjis("内容(&O)"), {7, 41, 34, 8}},
              {Kind::EditBox, P::kBody, "", {7, 51, 298, 106}, ui::kMultiLine | ui::kVScroll},
              {Kind::DefaultButton, ui::kIdOk, Sjis("保存送信(&X)"), {189, 162, 58, 14}},
              {Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {251, 162, 54, 14}},
          }};
}

}  // namespace

const ui::Layout& BbsPostDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

BbsPostDialog::BbsPostDialog(ui::Services& services)
    : MessageEditorDialog(services, Layout(), {kNumber, kTitle, kKey}, kBody, MessageKind::Bbs) {}

void BbsPostDialog::WriteIntoBoards(std::string boardDir, int board, int position,
                                    std::map<int, MessageListing>* listings) {
  boardDir_ = std::move(boardDir);
  editedBoard_ = board;
  editedPosition_ = position;
  listings_ = listings;
}

void BbsPostDialog::WriteMessage(BlockOutput& out) const { BbsPostBlock(Post()).WriteTo(out); }

void BbsPostDialog::SetPost(const BbsPost& post) {
  boardNumber = post.boardNumber;
  title = post.title;
  key = post.key;
  bodyLines = post.bodyLines;
}

void BbsPostDialog::Exchange(ui::DataExchange& dx) {
  dx.Integer(kNumber, boardNumber);
  dx.Range(kFirstBoard, kLastBoard);
  dx.Text(kTitle, title);
  dx.MaxBytes(kMaxTitle);
  dx.Text(kKey, key);
  dx.MaxBytes(kMaxKey);
  // The board is known once the number is taken: the post goes where it now belongs.
  if (dx.Storing() && !boardDir_.empty()) {
    MessageFile file = BoardFile(boardDir_, boardNumber);
    // Indexing the map adds an entry for a board not listed so far, and the pointer stays valid
    // when further boards are added, since map nodes do not move.
    MessageListing* listing = listings_ ? &(*listings_)[boardNumber] : nullptr;
    if (listing) file.TieTo(listing);
    // An append goes after what was listed, or after what the board holds if it changed.
    const int count = listing ? listing->blocks : file.CountBlocks();
    // n counts from 0, positions from 1: position 3 on an unchanged board gives n = 2 and position
    // 3 again, while a move to a board with 5 listed posts gives n = 5 and position 6.
    int n = boardNumber == editedBoard_ ? editedPosition_ - 1 : count;
    writtenPosition_ = n + 1;
    WriteInto(std::move(file), n);
  }
}

}  // namespace tesselin
