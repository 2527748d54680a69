/*
 * Edits copies of a BBS entry's items and patrol settings, and the posts of its boards through one
 * list. A list item holds the board number in its text and the position in that board's file as
 * its data; together they find the block to read, rewrite or delete. The editor writes new and
 * changed posts itself, while this window takes deleted and moved ones out of their board and
 * corrects the positions after them. listings_ keeps a stamp for each board, and once a board is
 * found changed the list is filled again from the files, since its positions may be wrong.
 */
#include "areas/bbs_dialog.h"

#include <algorithm>

#include "areas/bbs_post_dialog.h"
#include "dialogs/patrol_mode_dialog.h"
#include "messages/list_after_rewrite.h"
#include "messages/rewrite_check.h"
#include "messages/told_failure.h"
#include "platform/codec.h"
#include "script/block_writer.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using B = BbsDialog;

// Rows count from 0 in steps of 16: the last, row 5, has its label at y = 89 and its box from 87
// to 99, just above the patrol button at 104.
constexpr int kLabelW = 70, kBoxX = 80, kBoxW = 126, kRowStep = 16;
constexpr int kRightX = 214, kRightW = 78, kButtonH = 14;

ui::ControlLayout RowLabel(int row, const char* text) {
  return {Kind::Label, ui::kNoId, Sjis(text), {7, 9 + row * kRowStep, kLabelW, 8}};
}
ui::ControlLayout RowBox(int row, int id) { return {Kind::EditBox, id, "", {kBoxX, 7 + row * kRowStep, kBoxW, 12}}; }
ui::ControlLayout Right(int id, const char* text, int y, Kind kind = Kind::Button) {
  return {kind, id, Sjis(text), {kRightX, y, kRightW, kButtonH}};
}

ui::Layout MakeLayout() {
  return {B::kResource,
          Sjis("ＢＢＳ"),
          300,
          208,
          {
              RowLabel(0, "未読の内容(&M)"),
              RowBox(0, B::kScanNew),
              RowLabel(1, "指定IDの内容(&I)"),
              RowBox(1, B::kScanId),
              RowLabel(2, "指定ｷｰの内容(&K)"),
              RowBox(2, B::kScanKey),
              RowLabel(3, "ﾀｲﾄﾙの表示(&H)"),
              RowBox(3, B::kScanTitles),
              RowLabel(4, "指定の内容(&O)"),
              RowBox(4, B::kRead),
              RowLabel(5, "文書の削除(&R)"),
              RowBox(5, B::kDeleteDocuments),
              {Kind::Button, B::kPatrolState, Sjis("巡回の状態(&T)"), {7, 104, kLabelW, kButtonH}},
              {Kind::Label, B::kStateLabel, Sjis("休止中"), {kBoxX, 107, kBoxW, 8}},
              {Kind::Label, ui::kNoId, Sjis("作成済(&L)"), {7, 124, 60, 8}},
              {Kind::ListBox, B::kList, "", {7, 134, 199, 68}},
              Right(ui::kIdOk, "保存終了(&X)", 7, Kind::DefaultButton),
              Right(ui::kIdCancel, "中止(&C)", 25),
              Right(B::kNewPost, "新規発言(&N)", 134),
              Right(B::kDeletePost, "発言取消(&D)", 152),
              Right(B::kEditPost, "発言編集(&E)", 170),
          }};
}

}  // namespace

// Built on first use and kept, so the reference given out stays good.
const ui::Layout& BbsDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

BbsDialog::BbsDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script)
    : Dialog(services, Layout()), entry_(entry), script_(script) {
  OnClicked(kNewPost, [this] { NewPost(); });
  OnClicked(kEditPost, [this] { EditPost(); });
  On(kList, ui::Notification::DoubleClicked, [this] { EditPost(); });
  OnClicked(kDeletePost, [this] { DeletePost(); });
  OnClicked(kPatrolState, [this] { PatrolState(); });
}

void BbsDialog::Exchange(ui::DataExchange& dx) {
  // Each item becomes a command line that must be read back in one piece.
  auto items = [&dx](int id, std::string& value, std::string_view keyword) {
    dx.Text(id, value);
    dx.MaxItemBytes(LongestItem(keyword, "\n"));
  };
  items(kScanNew, annItems, "SCANEW:");
  items(kScanId, bulItems, "SCAID:");
  items(kScanKey, rcItems, "SCAKEY:");
  items(kScanTitles, rtnItems, "SCA:");
  items(kRead, mdnItems, "REA:");
  items(kDeleteDocuments, rdItems, "DEL:");
  // The label is only shown, never read back, so it is set just when the fields go to the
  // controls.
  if (!dx.Saving()) Static(kStateLabel).SetText(stateText);
}

void BbsDialog::OnInitDialog() {
  annItems = entry_.annItems;
  bulItems = entry_.bulItems;
  rcItems = entry_.rcItems;
  rtnItems = entry_.rtnItems;
  mdnItems = entry_.mdnItems;
  rdItems = entry_.rdItems;
  patrolMode = entry_.patrolMode;
  weekDays = entry_.weekDays;
  stateText = Static(kStateLabel).Text();
  PatrolStateText(patrolMode, &weekDays, stateText);
  SetCaption("[ " + entry_.label + " ] --- BBS");
  // The board paths and ListPosts build on boardDir_, so it is set before them. UpdateData(false)
  // comes last and shows the copied fields through Exchange.
  boardDir_ = script_.patioHpDir;
  SetAsideOldWorkFile(GetUi(), BoardFilePath(boardDir_, kFirstBoard), Caption());
  ListPosts();
  UpdateData(false);
}

// All boards are stamped before a title is read, so that a change made during the listing is
// noticed later. Clearing listings_ ends the listings that files from Board() are tied to: such a
// file must not be used for a rewrite after a relist.
void BbsDialog::ListPosts() {
  listings_.clear();
  for (int board = kFirstBoard; board <= kLastBoard; ++board)
    listings_[board] = MessageListing{BoardFile(boardDir_, board).StampForListing()};
  Posts().Clear();
  for (BoardPost& post : ListBoardPosts(boardDir_)) {
    Posts().Add(BoardItemText(post.board, post.title), post.position);
    ++listings_[post.board].blocks;
  }
}

// One stale board refills the whole list. Callers that want only this check pass Failed, which
// tells nothing; the board serves just the message for Changed, so NewPost can pass 0.
bool BbsDialog::RelistIfChanged(RewriteResult result, int board) {
  bool stale = false;
  for (const auto& [number, listing] : listings_) stale = stale || listing.stale;
  if (result == RewriteResult::Changed) TellNotWritten(GetUi(), BoardFilePath(boardDir_, board), result, Caption());
  if (!stale) return false;
  const int current = Posts().Current();
  ListPosts();
  Posts().SetCurrent(std::min(current, Posts().Count() - 1));
  return true;
}

// Deletions and the check before an edit use this file, tied to the board's listing. BoardFile
// alone gives an untied one, which is enough for reading.
MessageFile BbsDialog::Board(int board) {
  MessageFile file = BoardFile(boardDir_, board);
  file.TieTo(&listings_[board]);
  return file;
}

// A failed exchange leaves the window open and the entry as it was. Posts written earlier are in
// their files either way.
void BbsDialog::OnOK() {
  if (!UpdateData(true)) return;
  entry_.annItems = annItems;
  entry_.bulItems = bulItems;
  entry_.rcItems = rcItems;
  entry_.rtnItems = rtnItems;
  entry_.mdnItems = mdnItems;
  entry_.rdItems = rdItems;
  entry_.patrolMode = patrolMode;
  entry_.weekDays = weekDays;
  EndDialog(ui::Result::Ok);
}

// The boxes are read first, since the closing UpdateData(false) fills them from the fields again;
// the same call puts the new stateText on the label.
void BbsDialog::PatrolState() {
  if (!UpdateData(true)) return;
  if (!EditPatrolMode(GetServices(), patrolMode, weekDays)) return;
  PatrolStateText(patrolMode, &weekDays, stateText);
  weekDays += ":3";
  UpdateData(false);
}

// Board and position are 0 for a post that is in no board yet. Gives nothing when the editor is
// not confirmed, and written is then left as it was; otherwise written is the post's position in
// the board it was saved to.
std::optional<BbsPost> BbsDialog::RunEditor(const BbsPost& post, int board, int position, int& written) {
  BbsPostDialog editor(GetServices());
  editor.lineLength = script_.lineLength;
  editor.editFont = script_.editFont;
  editor.SetPost(post);
  editor.WriteIntoBoards(boardDir_, board, position, &listings_);
  if (editor.DoModal() != ui::Result::Ok) return std::nullopt;
  script_.NotePreparedFileWritten();  // the editor wrote its post before it closed
  written = editor.WrittenPosition();
  return editor.Post();
}

void BbsDialog::NewPost() {
  int position = 0;
  std::optional<BbsPost> post = RunEditor(BbsPost{}, 0, 0, position);
  // After a relist the new post is already among the items read from the files, so adding it here
  // would show it twice.
  if (RelistIfChanged(RewriteResult::Failed, 0) || !post) return;
  Posts().SetCurrent(Posts().Add(BoardItemText(post->boardNumber, StoredTitle(*post)), position));
}

void BbsDialog::EditPost() {
  int index = Posts().Current();
  if (index < 0 || index >= Posts().Count()) return;
  int board = BoardOfItemText(Posts().Text(index));
  int position = static_cast<int>(Posts().Data(index));
  // The position is good only for the file as listed: with a post put in before it, the same
  // number would open another one.
  if (!Board(board).StillAsListed()) {
    RelistIfChanged(RewriteResult::Changed, board);
    return;
  }
  BbsPostParser parser;
  // Positions count from 1 and blocks from 0, so position 1 is block 0.
  if (!BoardFile(boardDir_, board).ReadBlock(position - 1, parser)) {
    TellNotRead(GetUi(), BoardFilePath(boardDir_, board), Caption());
    return;
  }
  int written = 0;
  std::optional<BbsPost> post = RunEditor(BbsPost{board, parser.title, parser.key, parser.bodyLines}, board, position,
                                          written);
  if (!post) {
    RelistIfChanged(RewriteResult::Failed, board);
    return;
  }
  MovePost(index, board, position, *post, written);
  RelistIfChanged(RewriteResult::Failed, board);  // a board found changed by a write
}

// A post that stays in its board keeps its position, so only the text is new. For a move, take
// position 2 of board 3, which has four posts, saved to board 5 as its second: the item gets board
// 5 in its text and 2 as its data, and the items at 3 and 4 of board 3 become 2 and 3.
void BbsDialog::MovePost(int index, int board, int position, const BbsPost& post, int written) {
  const std::string text = BoardItemText(post.boardNumber, StoredTitle(post));
  if (post.boardNumber == board) {
    Posts().SetText(index, text);
    Posts().SetCurrent(index);
    return;
  }
  // Another number moves the post: the editor has appended it to its new board, and only
  // now is it taken out of the old one, so that it is never in neither.
  MessageFile oldBoard = Board(board);
  if (!AcceptRewrite(GetUi(), oldBoard, -1, oldBoard.MessagePath()) ||
      !Written(oldBoard.RewriteBlock(position - 1, nullptr))) {
    // The post is now in both files, so the old item stays as it is and a second one is added for
    // the copy.
    Message(BoardFilePath(boardDir_, board) + Sjis(" から発言を消せません\n発言は ") +
                BoardFilePath(boardDir_, post.boardNumber) + Sjis(" に写しましたが、元のボードにも残っています"),
            Caption(), ui::Buttons::Ok, ui::Icon::Warning);
    Posts().SetCurrent(Posts().Add(text, written));
    return;
  }
  // The text must change before ClosePositionGap runs, which picks items by the board number in
  // their text: under the old number this item would lose one from its new position whenever that
  // is higher than the old one.
  Posts().SetText(index, text);
  Posts().SetData(index, written);
  ClosePositionGap(board, position);
  Posts().SetCurrent(index);
}

void BbsDialog::DeletePost() {
  int index = Posts().Current();
  if (index < 0 || index >= Posts().Count()) return;
  int board = BoardOfItemText(Posts().Text(index));
  int position = static_cast<int>(Posts().Data(index));
  MessageFile file = Board(board);
  if (!AcceptRewrite(GetUi(), file, -1, file.MessagePath())) return;
  RewriteResult result = file.RewriteBlock(position - 1, nullptr);
  if (!Written(result)) {
    // A deletion from a board file that is gone has nothing to tell.
    if (result == RewriteResult::FileError) ReportInternalError();
    if (result == RewriteResult::Refused) TellNotWritten(GetUi(), BoardFilePath(boardDir_, board), result, Caption());
    // Tells a Changed result; the item stays in the list unless a stale board makes it fill again.
    RelistIfChanged(result, board);
    return;
  }
  script_.NotePreparedFileWritten();
  UpdateListAfterRewrite(Posts(), result, index, nullptr, AfterDeletion::Previous);
  ClosePositionGap(board, position);
}

// Keeps each item's data equal to its place in the file once a post has left the board. Without
// it, after position 2 is gone, the item still marked 3 would open or delete the post that follows
// the chosen one. Items of other boards and those before the gap stay as they are.
void BbsDialog::ClosePositionGap(int board, int position) {
  ui::ListBox& posts = Posts();
  for (int i = 0; i < posts.Count(); ++i)
    if (BoardOfItemText(posts.Text(i)) == board && posts.Data(i) > position) posts.SetData(i, posts.Data(i) - 1);
}

}  // namespace tesselin
