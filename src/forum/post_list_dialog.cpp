/*
 * Shows the meeting rooms of one forum with the prepared posts of the selected room, and writes
 * new, edited and deleted posts to that room's message file. Opening fills the room list first,
 * because the posts, marks and total are all derived from its rows. A command checks the selection
 * and the entry's file name, writes through a file tied to listing_, and lists again if that file
 * proved changed; otherwise it adjusts only the affected row, mark and total. listing_ describes
 * the file behind the posts on screen, so code that refills the post list must renew it too.
 */
#include "forum/post_list_dialog.h"

#include <algorithm>

#include "forum/meeting_rooms.h"
#include "messages/list_after_rewrite.h"
#include "messages/post_edit_dialog.h"
#include "messages/rewrite_check.h"
#include "messages/told_failure.h"
#include "platform/codec.h"
#include "script/entry_file_name.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using P = PostListDialog;

constexpr int kButtonX = 214, kButtonW = 64, kButtonH = 14;

ui::Layout MakeLayout() {
  return {P::kResource,
          Sjis("会議室発言"),
          286,
          190,
          {
              {Kind::Label, ui::kNoId, Sjis("会議室(&M)"), {7, 5, 60, 8}},
              {Kind::ListBox, P::kRooms, "", {7, 15, 200, 76}, ui::kSorted},
              {Kind::Label, ui::kNoId, Sjis("作成済(&L)"), {7, 96, 60, 8}},
              {Kind::ListBox, P::kPosts, "", {7, 106, 200, 78}},
              {Kind::DefaultButton, ui::kIdCancel, Sjis("終了(&X)"), {kButtonX, 15, kButtonW, kButtonH}},
              {Kind::Button, P::kNew, Sjis("新規発言(&N)"), {kButtonX, 106, kButtonW, kButtonH}},
              {Kind::Button, P::kDelete, Sjis("発言取消(&D)"), {kButtonX, 124, kButtonW, kButtonH}},
              {Kind::Button, P::kEdit, Sjis("発言編集(&E)"), {kButtonX, 142, kButtonW, kButtonH}},
              {Kind::Label, ui::kNoId, Sjis("全発言数"), {kButtonX, 164, kButtonW, 8}},
              {Kind::Label, P::kTotal, "", {kButtonX, 174, kButtonW, 8}},
          }};
}

}  // namespace

const ui::Layout& PostListDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

PostListDialog::PostListDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script, int requestedRoom)
    : Dialog(services, Layout()), entry_(entry), script_(script), requestedRoom_(requestedRoom) {
  OnClicked(kNew, [this] { NewPost(); });
  OnClicked(kDelete, [this] { DeletePost(); });
  OnClicked(kEdit, [this] { EditPost(); });
  On(kRooms, ui::Notification::SelectionChanged, [this] { FillPosts(); });
  On(kRooms, ui::Notification::DoubleClicked, [this] { NewPost(); });
  On(kPosts, ui::Notification::DoubleClicked, [this] { EditPost(); });
}

void PostListDialog::OnInitDialog() {
  SetCaption(entry_.label + " [" + entry_.name + "]");
  SetAsideOldWorkFile(GetUi(), PostFilePath(script_, entry_, 1), Caption());
  bool found = false;
  for (const MeetingRoom& room : ReadMeetingRooms(MeetingRoomListPath(script_, entry_))) {
    // Rooms enter with the same no-posts mark, so the mark has no influence on the sorted order;
    // MarkRooms puts in the real one afterwards.
    int at = Rooms().Add(RoomItemText(false, room.line), room.number);
    // Only the first room with the requested number is selected; the same number further on in the
    // file does not move the selection.
    if (!found && room.number == requestedRoom_) {
      Rooms().SetCurrent(at);
      found = true;
    }
  }
  // A requested number that matches no room falls back to the first row, except 0, for which
  // nothing is selected here.
  if (!found && requestedRoom_ != 0 && Rooms().Count() > 0) Rooms().SetCurrent(0);
  FillPosts();
  MarkRooms();
  Dialog::OnInitDialog();
}

// Both outputs are set only on success, so callers must test the result first. The line comes back
// without its leading kRoomMarkBytes bytes, the mark RoomItemText puts there.
bool PostListDialog::SelectedRoom(int& number, std::string& line) const {
  int at = Rooms().Current();
  if (at < 0 || at >= Rooms().Count()) return false;
  number = static_cast<int>(Rooms().Data(at));
  line = Rooms().Text(at).substr(kRoomMarkBytes);
  return true;
}

void PostListDialog::FillPosts() {
  int room = 0;
  std::string line;
  // Reset before the room is looked up, so that with no room selected nothing remembered of the
  // previous room's file remains.
  listing_ = MessageListing{};
  if (!SelectedRoom(room, line)) return Posts().Clear();
  const MessageFile file(PostFilePath(script_, entry_, room));
  // With the stamp taken before the texts are read, a write falling between the two leaves an old
  // stamp beside new texts and can be noticed later; a stamp taken afterwards would hide it.
  listing_.stamp = file.StampForListing();
  Posts().SetItems(ListPostTexts(file));
  listing_.blocks = Posts().Count();
  if (Posts().Count() > 0) Posts().SetCurrent(0);
}

// The tie hands out the address of listing_, so the returned file must not outlive the dialog. It
// suits only the selected room, since listing_ describes no other.
MessageFile PostListDialog::RoomFile(int room) {
  MessageFile file(PostFilePath(script_, entry_, room));
  file.TieTo(&listing_);
  return file;
}

bool PostListDialog::RelistIfChanged(RewriteResult result, int room) {
  if (result == RewriteResult::Changed) TellNotWritten(GetUi(), PostFilePath(script_, entry_, room), result, Caption());
  if (!listing_.stale) return false;
  // Read before FillPosts moves the selection to the first post, then cut to the last row: row 4
  // with 3 posts left becomes row 2, and an empty list gives -1.
  const int current = Posts().Current();
  FillPosts();
  MarkRooms();
  Posts().SetCurrent(std::min(current, Posts().Count() - 1));
  return true;
}

// Counts from zero over all the rooms' files: counts of 2, 0 and 3 give a total of 5 and the
// no-posts mark on the second room. The text after each mark is carried over.
void PostListDialog::MarkRooms() {
  total_ = 0;
  for (int i = 0; i < Rooms().Count(); ++i) {
    int room = static_cast<int>(Rooms().Data(i));
    int posts = MessageFile(PostFilePath(script_, entry_, room)).CountBlocks();
    total_ += posts;
    Rooms().SetText(i, RoomItemText(posts > 0, Rooms().Text(i).substr(kRoomMarkBytes)));
  }
  ShowTotal();
}

void PostListDialog::SetRoomMark(bool hasPosts) {
  int at = Rooms().Current();
  if (at < 0) return;
  Rooms().SetText(at, RoomItemText(hasPosts, Rooms().Text(at).substr(kRoomMarkBytes)));
}

void PostListDialog::ShowTotal() { Static(kTotal).SetText(std::to_string(total_)); }

RewriteResult PostListDialog::RunEditor(int room, const std::string& line, int n, PostItem& post) {
  PostEditDialog editor(GetServices(), entry_, script_);
  editor.roomText = line;
  editor.post = post;
  // The editor needs its target before DoModal, because it does the writing itself while open;
  // WriteResult afterwards tells how that went. If it closes without Ok, the caller's post stays
  // as it was.
  editor.WriteInto(RoomFile(room), n);
  if (editor.DoModal() != ui::Result::Ok) return RewriteResult::Failed;
  post = editor.post;
  TitleUntitledPost(post);
  return editor.WriteResult();
}

void PostListDialog::NewPost() {
  int room = 0;
  std::string line;
  if (!SelectedRoom(room, line) || !CheckEntryFileName(GetUi(), entry_)) return;
  PostItem post;
  // One past the last row, which makes the write an append: with 3 posts in rows 0 to 2 the new
  // one is number 3.
  int n = Posts().Count();
  RewriteResult result = RunEditor(room, line, n, post);
  // After a relisting MarkRooms has already counted the new post, so going on to the increment
  // below would count it twice.
  if (RelistIfChanged(result, room)) return;
  if (result != RewriteResult::Rewritten && result != RewriteResult::Created) return;
  UpdatePosts(result, n, &post);
  ++total_;
  ShowTotal();
  if (Posts().Count() > 0) SetRoomMark(true);
}

void PostListDialog::EditPost() {
  int room = 0;
  std::string line;
  int n = Posts().Current();
  if (n < 0 || !SelectedRoom(room, line) || !CheckEntryFileName(GetUi(), entry_)) return;
  // n is a row of the list as shown. In a file changed since then the same number could mean
  // another post, so this comes before the block is read.
  if (!RoomFile(room).StillAsListed()) {
    RelistIfChanged(RewriteResult::Changed, room);
    return;
  }
  PostParser parser;
  if (!MessageFile(PostFilePath(script_, entry_, room)).ReadBlock(n, parser)) return;
  PostItem post = parser.Item();
  RewriteResult result = RunEditor(room, line, n, post);
  if (RelistIfChanged(result, room)) return;
  UpdatePosts(result, n, &post);
}

void PostListDialog::DeletePost() {
  int room = 0;
  std::string line;
  int n = Posts().Current();
  if (n < 0 || !SelectedRoom(room, line) || !CheckEntryFileName(GetUi(), entry_)) return;
  MessageFile file = RoomFile(room);
  if (!AcceptRewrite(GetUi(), file, -1, file.MessagePath())) return;
  RewriteResult result = file.RewriteBlock(n, nullptr);
  // FileError and Refused are reported here, while Changed is left to RelistIfChanged, so that
  // each result brings one report.
  if (result == RewriteResult::FileError) ReportInternalError();
  if (result == RewriteResult::Refused) TellNotWritten(GetUi(), PostFilePath(script_, entry_, room), result, Caption());
  if (RelistIfChanged(result, room)) return;
  if (result != RewriteResult::Rewritten) return;
  UpdatePosts(result, n, nullptr);
  --total_;
  ShowTotal();
  if (Posts().Count() == 0) SetRoomMark(false);
}

void PostListDialog::UpdatePosts(RewriteResult result, int n, const PostItem* post) {
  if (Written(result)) script_.NotePreparedFileWritten();
  std::string text = post ? PostListText(*post) : std::string();
  UpdateListAfterRewrite(Posts(), result, n, post ? &text : nullptr, AfterDeletion::Next);
}

}  // namespace tesselin
