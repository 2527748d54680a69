#include "areas/bbs_dialog.h"

#include "areas/bbs_post_dialog.h"
#include "dialogs/patrol_mode_dialog.h"
#include "messages/list_after_rewrite.h"
#include "messages/told_failure.h"
#include "platform/codec.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using B = BbsDialog;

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
  dx.Text(kScanNew, annItems);
  dx.Text(kScanId, bulItems);
  dx.Text(kScanKey, rcItems);
  dx.Text(kScanTitles, rtnItems);
  dx.Text(kRead, mdnItems);
  dx.Text(kDeleteDocuments, rdItems);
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
  boardDir_ = script_.patioHpDir;
  for (BoardPost& post : ListBoardPosts(boardDir_)) Posts().Add(BoardItemText(post.board, post.title), post.position);
  UpdateData(false);
}

void BbsDialog::OnOK() {
  UpdateData(true);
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

void BbsDialog::PatrolState() {
  UpdateData(true);
  if (!EditPatrolMode(GetServices(), patrolMode, weekDays)) return;
  PatrolStateText(patrolMode, &weekDays, stateText);
  weekDays += ":3";
  UpdateData(false);
}

std::optional<BbsPost> BbsDialog::RunEditor(const BbsPost& post, int board, int position, int& written) {
  BbsPostDialog editor(GetServices());
  editor.lineLength = script_.lineLength;
  editor.editFont = script_.editFont;
  editor.SetPost(post);
  editor.WriteIntoBoards(boardDir_, board, position);
  if (editor.DoModal() != ui::Result::Ok) return std::nullopt;
  written = editor.WrittenPosition();
  return editor.Post();
}

void BbsDialog::NewPost() {
  int position = 0;
  std::optional<BbsPost> post = RunEditor(BbsPost{}, 0, 0, position);
  if (!post) return;
  Posts().SetCurrent(Posts().Add(BoardItemText(post->boardNumber, StoredTitle(*post)), position));
}

void BbsDialog::EditPost() {
  int index = Posts().Current();
  if (index < 0 || index >= Posts().Count()) return;
  int board = BoardOfItemText(Posts().Text(index));
  int position = static_cast<int>(Posts().Data(index));
  BbsPostParser parser;
  if (!BoardFile(boardDir_, board).ReadBlock(position - 1, parser)) {
    TellNotRead(GetUi(), BoardFilePath(boardDir_, board), Caption());
    return;
  }
  int written = 0;
  std::optional<BbsPost> post = RunEditor(BbsPost{board, parser.title, parser.key, parser.bodyLines}, board, position,
                                          written);
  if (!post) return;
  const std::string text = BoardItemText(post->boardNumber, StoredTitle(*post));
  if (post->boardNumber == board) {
    Posts().SetText(index, text);
    Posts().SetCurrent(index);
    return;
  }
  // Another number moves the post: the editor has appended it to its new board, and only
  // now is it taken out of the old one, so that it is never in neither.
  if (!Written(BoardFile(boardDir_, board).RewriteBlock(position - 1, nullptr))) {
    Message(BoardFilePath(boardDir_, board) + Sjis(" から発言を消せません\n発言は ") +
                BoardFilePath(boardDir_, post->boardNumber) + Sjis(" に写しましたが、元のボードにも残っています"),
            Caption(), ui::Buttons::Ok, ui::Icon::Warning);
    Posts().SetCurrent(Posts().Add(text, written));
    return;
  }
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
  RewriteResult result = BoardFile(boardDir_, board).RewriteBlock(position - 1, nullptr);
  if (!Written(result)) {
    // A deletion from a board file that is gone has nothing to tell.
    if (result == RewriteResult::FileError) ReportInternalError();
    return;
  }
  UpdateListAfterRewrite(Posts(), result, index, nullptr, AfterDeletion::Previous);
  ClosePositionGap(board, position);
}

void BbsDialog::ClosePositionGap(int board, int position) {
  ui::ListBox& posts = Posts();
  for (int i = 0; i < posts.Count(); ++i)
    if (BoardOfItemText(posts.Text(i)) == board && posts.Data(i) > position) posts.SetData(i, posts.Data(i) - 1);
}

}  // namespace tesselin
