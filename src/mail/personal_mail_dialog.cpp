/*
 * Edits two lists that are saved differently: destination changes stay in memory until
 * SaveAndClose writes them, while mails go to the mail file at once. The destination commands
 * update the list box and also log the line in addedDestinations_ or removedDestinations_, so that
 * the changes can be applied again to a file that has changed meanwhile. The mail commands use the
 * row index as the block number, which holds only while the file matches mailListing_;
 * RelistIfChanged refills the rows once that record is stale. Both files are stamped before they
 * are read, and that order must be kept.
 */
#include "mail/personal_mail_dialog.h"

#include <algorithm>

#include "mail/destination_edit_dialog.h"
#include "mail/destination_list.h"
#include "mail/mail_edit_dialog.h"
#include "mail/mail_item.h"
#include "messages/list_after_rewrite.h"
#include "messages/rewrite_check.h"
#include "messages/told_failure.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/file_stamp.h"
#include "platform/text_file.h"
#include "platform/write_lock.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"

namespace tesselin {
namespace {

// The stamp of a file a window reads (with a hash: these files are small), taken before it
// reads, and whether the file is still as stamped.
platform::FileStamp ListingStamp(const std::string& dosPath) {
  // A path that does not resolve gives an empty stamp instead of an error.
  auto host = platform::Dos().Resolve(dosPath);
  return host ? platform::StampOf(platform::ReplacementTarget(*host), true) : platform::FileStamp{};
}

// Looks at the same ReplacementTarget as ListingStamp, so both judge the same file. A path that no
// longer resolves counts as changed.
bool StillListed(const platform::FileStamp& stamp, const std::string& dosPath) {
  auto host = platform::Dos().Resolve(dosPath);
  return host && platform::StillUnchanged(stamp, platform::ReplacementTarget(*host));
}

}  // namespace
namespace {

using platform::Sjis;
using ui::Kind;
using P = PersonalMailDialog;

// The destination and mail lists both end at 7 + 220 = 227, which leaves 7 units before this
// column.
constexpr int kButtonX = 234, kButtonW = 60, kButtonH = 14;
ui::ControlLayout Side(int id, const char* text, int y, Kind kind = Kind::Button) {
  return {kind, id, Sjis(text), {kButtonX, y, kButtonW, kButtonH}};
}

// Only the destination list is sorted. The mail list must keep file order, because its row index
// is used as the block number.
ui::Layout MakeLayout() {
  return {P::kResource,
          Sjis("個人宛メール"),
          302,
          164,
          {
              {Kind::Label, ui::kNoId, Sjis("宛先(&T)"), {7, 5, 60, 8}},
              {Kind::ListBox, P::kDestinations, "", {7, 15, 220, 64}, ui::kSorted | ui::kHScroll},
              {Kind::Label, ui::kNoId, Sjis("作成済(&L)"), {7, 84, 60, 8}},
              {Kind::ListBox, P::kMails, "", {7, 94, 220, 64}},
              Side(ui::kIdOk, "保存終了(&X)", 15, Kind::DefaultButton),
              Side(ui::kIdCancel, "中止(&C)", 31),
              Side(P::kAddDestination, "宛先追加(&A)", 53),
              Side(P::kDeleteDestination, "宛先削除(&D)", 69),
              Side(P::kEditDestination, "宛先編集(&E)", 85),
              Side(P::kNewMail, "新規発信(&G)", 110),
              Side(P::kDeleteMail, "ﾒｰﾙ取消(&M)", 126),
              Side(P::kEditMail, "ﾒｰﾙ編集(&R)", 142),
          }};
}

}  // namespace

const ui::Layout& PersonalMailDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

PersonalMailDialog::PersonalMailDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script)
    : Dialog(services, Layout()),
      entry_(entry),
      script_(script),
      mailFile_(MailFilePath(script)),
      destinationPath_(DestinationFilePath(script, entry)) {
  // mailFile_ is given the address of mailListing_, so ListMails assigns new contents to that
  // member and never replaces the object. mailListing_ is declared before mailFile_ and is
  // therefore destroyed after it.
  mailFile_.TieTo(&mailListing_);
  OnClicked(kAddDestination, [this] { AddDestination(); });
  OnClicked(kDeleteDestination, [this] { DeleteDestination(); });
  OnClicked(kEditDestination, [this] { EditDestination(); });
  On(kDestinations, ui::Notification::DoubleClicked, [this] { EditDestination(); });
  OnClicked(kNewMail, [this] { NewMail(); });
  OnClicked(kDeleteMail, [this] { DeleteMail(); });
  OnClicked(kEditMail, [this] { EditMail(); });
  On(kMails, ui::Notification::DoubleClicked, [this] { EditMail(); });
}

void PersonalMailDialog::OnInitDialog() {
  SetCaption(entry_.label);
  destinationsModified = false;
  // Sorted once, and each list filled in one step: the order adding them one by one would
  // give, without moving the list's items or telling the window once per line.
  destinationStamp_ = ListingStamp(destinationPath_);
  std::vector<std::string> lines;
  // The stamp is already taken here. If the file changes between the stamp and this read, the
  // later comparison fails and the change is noticed; stamping after the read could pair a new
  // stamp with old lines. The read result and end mark are kept for MayReplaceDestinations.
  destinationsRead_ = ReadDestinationFile(destinationPath_, lines, &destinationsEnd_);
  if (destinationsRead_ == platform::LinesRead::Unreadable || destinationsRead_ == platform::LinesRead::Failed)
    Message(DestinationUnreadableMessage(destinationPath_), Caption(), ui::Buttons::Ok, ui::Icon::Warning);
  // AddDestinationLine searches by halving, so the lines must be in order from the start.
  SortDestinations(lines);
  Destinations().SetItems(std::move(lines));
  if (Destinations().Count() > 0) Destinations().SetCurrent(0);
  SetAsideOldWorkFile(GetUi(), mailFile_.MessagePath(), entry_.label);
  ListMails();
  if (Mails().Count() > 0) Mails().SetCurrent(0);
}

void PersonalMailDialog::ListMails() {
  // Stamped before the titles are read, for the same reason as the destination file; the block
  // count can only be filled in afterwards.
  mailListing_ = MessageListing{mailFile_.StampForListing()};
  Mails().SetItems(mailFile_.ListTitles());
  mailListing_.blocks = Mails().Count();
}

// The result decides only whether the user is told; whether the list is read again depends on the
// stale flag. True tells the caller that the rows are fresh and must not be adjusted for the
// rewrite again.
bool PersonalMailDialog::RelistIfChanged(RewriteResult result) {
  if (result == RewriteResult::Changed) TellNotWritten(GetUi(), mailFile_.MessagePath(), result, entry_.label);
  if (!mailListing_.stale) return false;
  const int current = Mails().Current();
  ListMails();
  // Keeps the selection near its old place: with row 4 selected and three rows left, min(4, 2)
  // selects row 2. An empty list gives -1, which is no selection.
  Mails().SetCurrent(std::min(current, Mails().Count() - 1));
  return true;
}

std::vector<std::string> PersonalMailDialog::DestinationLines() const {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(Destinations().Count()));
  for (int i = 0; i < Destinations().Count(); ++i) lines.push_back(Destinations().Text(i));
  return lines;
}

int PersonalMailDialog::AddDestinationLine(std::string line) {
  // The list's own order is the destination order, so that the window, the chooser and the
  // file agree on it.
  ui::ListBox& list = Destinations();
  // Finds the first row that the new line sorts before, so a line equal to existing ones goes
  // after them. For rows a, c, c, d and a new c, the middle is 2 and low becomes 3; then the
  // middle is 3, d sorts after c, high becomes 3, and the line goes in at 3.
  int low = 0, high = list.Count();
  while (low < high) {
    int middle = (low + high) / 2;
    if (DestinationBefore(line, list.Text(middle)))
      high = middle;
    else
      low = middle + 1;
  }
  return list.Insert(low, std::move(line));
}

void PersonalMailDialog::AddDestination() {
  DestinationEditDialog editor(GetServices());
  if (editor.DoModal() != ui::Result::Ok) return;
  destinationsModified = true;
  DestinationAdded(DestinationLine(editor.number, editor.note));
  int at = AddDestinationLine(DestinationLine(editor.number, editor.note));
  // With nothing selected "新規発信(&G)" would do nothing; the new destination is the one
  // the user wants to write to.
  if (Destinations().Current() < 0) Destinations().SetCurrent(at);
}

void PersonalMailDialog::DeleteDestination() {
  int current = Destinations().Current();
  if (current < 0 || current >= Destinations().Count()) return;
  Destination destination = SplitDestinationLine(Destinations().Text(current));
  std::string question = "TO:" + destination.number + "\n[" + destination.note + Sjis("]を\n削除しますか？");
  if (Message(question, Sjis("送信先の削除"), ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes) return;
  destinationsModified = true;
  // The row's text must be logged before Remove takes the row away.
  DestinationRemoved(Destinations().Text(current));
  Destinations().Remove(current);
  // Selects the row above the deleted one: deleting row 2 selects row 1, deleting row 0 selects
  // the new row 0, and deleting the last remaining row selects nothing.
  Destinations().SetCurrent(Destinations().Count() == 0 ? -1 : current > 0 ? current - 1 : 0);
}

// An edit is logged as one removal and one addition, and counts as a modification even when the
// user confirms the line unchanged.
void PersonalMailDialog::EditDestination() {
  int current = Destinations().Current();
  if (current < 0 || current >= Destinations().Count()) return;
  Destination destination = SplitDestinationLine(Destinations().Text(current));
  DestinationEditDialog editor(GetServices());
  editor.number = destination.number;
  editor.note = destination.note;
  if (editor.DoModal() != ui::Result::Ok) return;
  destinationsModified = true;
  DestinationRemoved(Destinations().Text(current));
  DestinationAdded(DestinationLine(editor.number, editor.note));
  Destinations().Remove(current);
  AddDestinationLine(DestinationLine(editor.number, editor.note));
  // One row was removed and one added, so the index is still in range even if the edited line
  // moved elsewhere.
  Destinations().SetCurrent(current);  // whatever now stands there
}

void PersonalMailDialog::DestinationAdded(std::string line) { addedDestinations_.push_back(std::move(line)); }

// Adding X and then editing it to Y leaves only Y in the added lines and nothing in the removed
// ones. Just one match is erased, so a duplicate added twice still counts once.
void PersonalMailDialog::DestinationRemoved(std::string line) {
  // A line added in this window and taken out again was never in the file.
  auto added = std::find(addedDestinations_.begin(), addedDestinations_.end(), line);
  if (added != addedDestinations_.end())
    addedDestinations_.erase(added);
  else
    removedDestinations_.push_back(std::move(line));
}

// The logged changes and destinationsModified are left as they are, because the merged lines are
// not on disk yet. The next save compares against the new stamp and can merge again from the same
// logs.
bool PersonalMailDialog::MergeChangedDestinations() {
  if (Message(DestinationsChangedQuestion(destinationPath_), DestinationWriteFailedCaption(), ui::Buttons::YesNo,
              ui::Icon::Warning) != ui::Answer::Yes)
    return false;
  destinationStamp_ = ListingStamp(destinationPath_);
  std::vector<std::string> read;
  destinationsRead_ = ReadDestinationFile(destinationPath_, read, &destinationsEnd_);
  std::vector<std::string> lines = MergeDestinationChanges(std::move(read), addedDestinations_, removedDestinations_);
  Destinations().Clear();
  for (std::string& line : lines) Destinations().Insert(-1, std::move(line));
  if (Destinations().Count() > 0) Destinations().SetCurrent(0);
  return true;
}

// The editor itself writes into block n, so nothing is written here. NameUntitledMail therefore
// affects only the title passed on for the list row.
void PersonalMailDialog::RunMailEditor(MailItem& mail, int n) {
  MailEditDialog editor(GetServices(), entry_, script_, DestinationLines());
  editor.mail = mail;
  editor.WriteInto(mailFile_, n);
  if (editor.DoModal() != ui::Result::Ok) {
    // Failed is passed because there is nothing to tell after a cancelled edit; the list is still
    // refilled if it went stale while the editor was open.
    RelistIfChanged(RewriteResult::Failed);
    return;
  }
  mail = editor.mail;
  NameUntitledMail(mail);
  ShowRewrite(editor.WriteResult(), n, &mail.title);
}

void PersonalMailDialog::NewMail() {
  int current = Destinations().Current();
  if (current < 0 || current >= Destinations().Count()) return;
  MailItem mail;
  mail.destination = Destinations().Text(current);
  // The row count is one past the last block, so the mail is appended: with three mails it becomes
  // block 3.
  RunMailEditor(mail, Mails().Count());
}

void PersonalMailDialog::EditMail() {
  int n = Mails().Current();
  if (n < 0 || n >= Mails().Count()) return;
  // Checked before reading, since in a changed file block n may be a different mail from the one
  // selected.
  if (!mailFile_.StillAsListed()) {
    RelistIfChanged(RewriteResult::Changed);
    return;
  }
  MailParser parser;
  if (!mailFile_.ReadBlock(n, parser)) return;
  MailItem mail = parser.Mail();
  RunMailEditor(mail, n);
}

void PersonalMailDialog::DeleteMail() {
  int n = Mails().Current();
  if (n < 0 || n >= Mails().Count()) return;
  if (!AcceptRewrite(GetUi(), mailFile_, -1, mailFile_.MessagePath())) return;
  ShowRewrite(mailFile_.RewriteBlock(n, nullptr), n, nullptr);
}

void PersonalMailDialog::ShowRewrite(RewriteResult result, int n, const std::string* title) {
  // Failed: the mail editor has told the failed write and stayed open.
  if (result == RewriteResult::FileError) ReportInternalError();
  if (Written(result)) script_.NotePreparedFileWritten();
  if (result == RewriteResult::Refused) TellNotWritten(GetUi(), mailFile_.MessagePath(), result, entry_.label);
  // A refilled list already shows the outcome of the rewrite, so updating the single row as well
  // would apply it twice.
  if (RelistIfChanged(result)) return;
  UpdateListAfterRewrite(Mails(), result, n, title, AfterDeletion::Previous);
}

bool PersonalMailDialog::MayReplaceDestinations() {
  // After a failed read the list lacks lines the file may still hold, and writing it would lose
  // them. A missing file does not stop the save.
  if (destinationsRead_ == platform::LinesRead::Unreadable || destinationsRead_ == platform::LinesRead::Failed) {
    Message(DestinationNotReplacedMessage(destinationPath_), DestinationWriteFailedCaption(), ui::Buttons::Ok,
            ui::Icon::Error);
    return false;
  }
  if (!destinationsEnd_.HidesBytes()) return true;
  return Message(DestinationEndMarkQuestion(destinationPath_, destinationsEnd_), DestinationWriteFailedCaption(),
                 ui::Buttons::YesNo, ui::Icon::Warning) == ui::Answer::Yes;
}

// Returns true once the window has been closed and false while it stays open.
// MayReplaceDestinations comes first because it may wait for the user, which should not happen
// under the lock.
bool PersonalMailDialog::SaveAndClose() {
  if (destinationsModified && !MayReplaceDestinations()) return false;
  // From the check to the rename no other copy of the program writes in the folder.
  platform::WriteLock lock;
  if (destinationsModified && lock.AcquireDos(destinationPath_) && !StillListed(destinationStamp_, destinationPath_)) {
    // Released before the question, so the lock is not held while the user decides.
    lock.Release();
    if (MergeChangedDestinations()) return false;  // the window shows what would be written
    // The user declined the merge, so the window ends as cancelled and the destination changes are
    // dropped.
    Close(ui::Result::Cancel);
    return true;
  }
  if (destinationsModified) {
    if (!WriteDestinationFile(destinationPath_, DestinationLines())) {
      Message(DestinationWriteFailedMessage(destinationPath_), DestinationWriteFailedCaption(), ui::Buttons::Ok,
              ui::Icon::Error);
      return false;
    }
    // Cleared only after a successful write; after a failure the flag stays set and the user can
    // try again.
    destinationsModified = false;
  }
  Close(ui::Result::Ok);
  return true;
}

// Every ending in this file goes through here; calling EndDialog directly would leave the patrol
// mode out of date.
void PersonalMailDialog::Close(ui::Result result) {
  // The mails are on disk whatever the window's ending; Velkarin patrols only to send some.
  entry_.patrolMode = Mails().Count() == 0 ? kPatrolPaused : kPatrolDaily;
  EndDialog(result);
}

void PersonalMailDialog::OnOK() { SaveAndClose(); }

void PersonalMailDialog::OnCancel() {
  if (!destinationsModified) return Close(ui::Result::Cancel);
  // The question asks whether it is all right not to save, so Yes discards the changes and No
  // saves them. That save can still fail or merge, which leaves the window open.
  switch (Message(Sjis("アドレスは変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                  ui::Buttons::YesNoCancel, ui::Icon::Question)) {
    case ui::Answer::Yes:
      Close(ui::Result::Cancel);
      break;
    case ui::Answer::No:
      SaveAndClose();
      break;
    default:
      break;  // the window stays open
  }
}

}  // namespace tesselin
