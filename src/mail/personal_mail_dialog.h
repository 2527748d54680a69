#pragma once
// The personal mail window (resource 132, "個人宛メール", captioned with the entry's label):
// the destinations (the user's address book, kept in the MAIL entry's ".MES" and written
// only by "保存終了(&X)") and the mails prepared in "MAIL.NEW" (each new, changed or
// deleted mail written at once). Every closing sets the entry's patrol mode from the mails
// there are: paused without any, daily otherwise.
#include <string>
#include <vector>

#include "messages/message_file.h"
#include "platform/file_stamp.h"
#include "platform/whole_lines.h"
#include "ui/dialog.h"

namespace tesselin {

class ForumEntry;
class PatrolScript;
struct MailItem;

class PersonalMailDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 132;
  enum Id {
    kDestinations = 1027,
    kMails = 1025,
    kAddDestination = 1028,
    kDeleteDestination = 1029,
    kEditDestination = 1030,
    kNewMail = 1031,
    kDeleteMail = 1032,
    kEditMail = 1033,
  };

  // entry: the personal-mail entry.
  PersonalMailDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script);

  // The destination list differs from the file.
  bool destinationsModified = false;

  static const ui::Layout& Layout();

  // The commands.
  void AddDestination();
  void DeleteDestination();
  void EditDestination();
  void NewMail();
  void EditMail();
  void DeleteMail();

  // The destination lines as the list shows them now.
  std::vector<std::string> DestinationLines() const;

 protected:
  void OnInitDialog() override;
  // "保存終了(&X)": writes a changed destination list and closes; a failed write is told
  // and the window stays open. A list file that could not be read is not replaced, and one
  // whose Ctrl-Z hides bytes is replaced only when the user agrees to lose them.
  void OnOK() override;
  // "中止(&C)": asks before changed destinations are dropped.
  void OnCancel() override;

 private:
  ui::ListBox& Destinations() const { return List(kDestinations); }
  ui::ListBox& Mails() const { return List(kMails); }
  // Adds a line at its sorted place; gives the place.
  int AddDestinationLine(std::string line);
  // Runs the mail editor on mail, writing into block n of the mail file, and updates the mail
  // list when it was written.
  void RunMailEditor(MailItem& mail, int n);
  // The mail list after a rewrite of block n: with the title of the mail written there, or
  // without (nullptr) when it was deleted.
  void ShowRewrite(RewriteResult result, int n, const std::string* title);
  bool SaveAndClose();
  // Whether the changed destinations may replace the file; tells why not.
  bool MayReplaceDestinations();
  void Close(ui::Result result);
  // Fills the mail list from the mail file and remembers what it listed.
  void ListMails();
  // Tells the user when the mail file changed since it was listed and lists it again; true
  // then.
  bool RelistIfChanged(RewriteResult result);

  ForumEntry& entry_;
  PatrolScript& script_;
  // The destination file as the window read it, and the changes made to the list since.
  platform::FileStamp destinationStamp_;
  std::vector<std::string> addedDestinations_, removedDestinations_;
  void DestinationAdded(std::string line);
  void DestinationRemoved(std::string line);
  // The destination file changed since it was read: offers to read it again with the
  // window's changes done to it (the window stays open); false closes without writing.
  bool MergeChangedDestinations();
  MessageListing mailListing_;
  MessageFile mailFile_;  // its rewrites tied to mailListing_
  std::string destinationPath_;
  platform::LinesRead destinationsRead_ = platform::LinesRead::Missing;
  platform::EndMark destinationsEnd_;
};

}  // namespace tesselin
