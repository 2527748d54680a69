/*
 * Opens with copies of the entry's options and patrol settings, edits those copies and puts them
 * back only when the window is confirmed, while posts go to the new-post file at once. A new,
 * edited or deleted post ends in UpdatePosts, which brings the entry, the script and the list in
 * line with what the rewrite did. A post's index in the list is its block number in the file. That
 * holds only while the file is as it was listed, so listing_ keeps the stamp of the last listing,
 * and a stale one is filled again from the file.
 */
#include "areas/area_dialog.h"

#include <algorithm>

#include "areas/new_post_file.h"
#include "dialogs/patrol_mode_dialog.h"
#include "messages/list_after_rewrite.h"
#include "messages/rewrite_check.h"
#include "messages/told_failure.h"
#include "platform/codec.h"
#include "script/entry_file_name.h"

namespace tesselin {

using platform::Sjis;

// The kind brings only its texts and control ids; the places are the same for both windows. A
// label sits 2 units lower than its edit box: the second text has its label at y = 68 and its box
// at y = 66.
ui::Layout MakeAreaLayout(int resource, const char* caption, const AreaControl (&checks)[3],
                          const AreaControl (&texts)[2], AreaDialog::PostButtons buttons) {
  using ui::Kind;
  constexpr int kRightX = 194, kButtonW = 64, kButtonH = 14;
  ui::Layout layout{resource, Sjis(caption), 266, 196, {}};
  auto& c = layout.controls;
  for (int i = 0; i < 3; ++i)
    c.push_back({Kind::CheckBox, checks[i].id, Sjis(checks[i].text), {8, 8 + i * 13, 120, 10}});
  for (int i = 0; i < 2; ++i) {
    c.push_back({Kind::Label, ui::kNoId, Sjis(texts[i].text), {8, 52 + i * 16, 62, 8}});
    c.push_back({Kind::EditBox, texts[i].id, "", {72, 50 + i * 16, 110, 12}});
  }
  c.push_back({Kind::Button, AreaDialog::kPatrolState, Sjis("巡回の状態(&T)"), {kRightX, 8, kButtonW, kButtonH}});
  c.push_back({Kind::Label, AreaDialog::kStateLabel, Sjis("休止中"), {kRightX, 26, kButtonW, 20}});
  c.push_back({Kind::Label, ui::kNoId, Sjis("作成済(&L)"), {8, 86, 60, 8}});
  c.push_back({Kind::ListBox, AreaDialog::kPosts, "", {8, 96, 174, 92}});
  c.push_back({Kind::Button, buttons.newPost, Sjis("新規発言(&N)"), {kRightX, 96, kButtonW, kButtonH}});
  c.push_back({Kind::Button, buttons.deletePost, Sjis("発言取消(&D)"), {kRightX, 114, kButtonW, kButtonH}});
  c.push_back({Kind::Button, buttons.editPost, Sjis("発言編集(&E)"), {kRightX, 132, kButtonW, kButtonH}});
  c.push_back({Kind::DefaultButton, ui::kIdOk, Sjis("保存終了(&X)"), {kRightX, 156, kButtonW, kButtonH}});
  c.push_back({Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {kRightX, 174, kButtonW, kButtonH}});
  return layout;
}

AreaDialog::AreaDialog(ui::Services& services, const ui::Layout& layout, PostButtons buttons, ForumEntry& entry,
                       PatrolScript& script)
    : Dialog(services, layout), entry_(entry), script_(script), file_(NewPostFilePath(script, entry)) {
  // Later listings are assigned into listing_ in place, so this address stays good as long as the
  // window exists.
  file_.TieTo(&listing_);
  OnClicked(kPatrolState, [this] { ChangePatrolState(); });
  OnClicked(buttons.newPost, [this] { NewPost(); });
  OnClicked(buttons.deletePost, [this] { DeletePost(); });
  OnClicked(buttons.editPost, [this] { EditPost(); });
  On(kPosts, ui::Notification::DoubleClicked, [this] { EditPost(); });
}

void AreaDialog::OnInitDialog() {
  mesOn = entry_.mesOn;
  libOn = entry_.libOn;
  annOn = entry_.annOn;
  rdItems = entry_.rdItems;
  rcItems = entry_.rcItems;
  rtnItems = entry_.rtnItems;
  patrolMode = entry_.patrolMode;
  weekDays = entry_.weekDays;
  PatrolStateText(patrolMode, &weekDays, stateText);
  Static(kStateLabel).SetText(stateText);
  caption_ = AreaCaption(entry_);
  SetCaption(caption_);
  // The window names the area, never the file: its name is made from the password.
  SetAsideOldWorkFile(GetUi(), file_.MessagePath(), caption_);
  ListPosts();
  Dialog::OnInitDialog();
}

// The stamp is taken before the titles are read: a change made between the two then shows as a
// difference later, instead of passing for the listed state.
void AreaDialog::ListPosts() {
  listing_ = MessageListing{file_.StampForListing()};
  Posts().Clear();
  for (std::string& text : ListTexts()) Posts().Add(std::move(text));
  listing_.blocks = Posts().Count();
}

// True tells the caller that the list already shows the file's present posts. The selection is
// kept where it still exists: index 5 becomes 2 when three posts are left, and -1, no selection,
// when none are.
bool AreaDialog::RelistIfChanged(RewriteResult result) {
  if (result == RewriteResult::Changed) TellNotWritten(GetUi(), caption_, result, caption_);
  if (!listing_.stale) return false;
  const int current = Posts().Current();
  ListPosts();
  Posts().SetCurrent(std::min(current, Posts().Count() - 1));
  return true;
}

// When the exchange fails, the window stays open and the entry keeps its old values.
void AreaDialog::OnOK() {
  if (!UpdateData(true)) return;
  entry_.mesOn = mesOn;
  entry_.libOn = libOn;
  entry_.annOn = annOn;
  entry_.rdItems = rdItems;
  entry_.rcItems = rcItems;
  entry_.rtnItems = rtnItems;
  entry_.patrolMode = patrolMode;
  entry_.weekDays = weekDays;
  EndDialog(ui::Result::Ok);
}

// The controls are read into the fields first, because UpdateData(false) at the end writes the
// fields back over them and would lose what was typed since.
void AreaDialog::ChangePatrolState() {
  if (!UpdateData(true) || !EditPatrolMode(GetServices(), patrolMode, weekDays)) return;
  PatrolStateText(patrolMode, &weekDays, stateText);
  weekDays += ":3";
  Static(kStateLabel).SetText(stateText);
  UpdateData(false);
}

void AreaDialog::NewPost() {
  if (!CheckEntryFileName(GetUi(), entry_)) return;
  // One past the last post: with three listed, blocks 0 to 2, the new one becomes block 3.
  int n = Posts().Count();
  std::string title;
  RewriteResult result = EditBlock(n, false, title);
  UpdatePosts(result, n, &title);
}

void AreaDialog::EditPost() {
  int n = Posts().Current();
  if (n < 0 || !CheckEntryFileName(GetUi(), entry_)) return;
  // Block n may be another post by now, so a changed file is told and listed again before an
  // editor opens on it.
  if (!file_.StillAsListed()) {
    RelistIfChanged(RewriteResult::Changed);
    return;
  }
  std::string title;
  RewriteResult result = EditBlock(n, true, title);
  UpdatePosts(result, n, &title);
}

void AreaDialog::DeletePost() {
  int n = Posts().Current();
  if (n < 0 || !CheckEntryFileName(GetUi(), entry_)) return;
  // The file's name is made from the password: the question names the area.
  if (!AcceptRewrite(GetUi(), file_, -1, caption_)) return;
  RewriteResult result = file_.RewriteBlock(n, nullptr);
  // Changed is not told here but in RelistIfChanged, which UpdatePosts calls.
  if (result == RewriteResult::FileError) ReportInternalError();
  if (result == RewriteResult::Refused) TellNotWritten(GetUi(), caption_, result, caption_);
  UpdatePosts(result, n, nullptr);
}

// A written file is noted first, since the return after a relist would skip it. After a relist the
// list already holds the result, and applying the rewrite to it as well would add or remove an
// item too many.
void AreaDialog::UpdatePosts(RewriteResult result, int n, const std::string* title) {
  if (Written(result)) {
    entry_.DeriveNewPostFile();
    script_.NotePreparedFileWritten();
  }
  if (RelistIfChanged(result)) return;
  UpdateListAfterRewrite(Posts(), result, n, title, AfterDeletion::Previous);
}

}  // namespace tesselin
