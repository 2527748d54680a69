#pragma once
// The mail editor (resource 134, "メールの編集"): destination, title, sender, an attached
// file with its title, and the body of one personal mail. It copies an attached file into
// the FORUM folder; given the mail file (WriteInto), it writes its mail there before it
// closes, so that a failed write is told while everything typed is still in the window.
#include <string>
#include <vector>

#include "mail/mail_item.h"
#include "messages/message_editor_dialog.h"

namespace tesselin {

class ForumEntry;
class PatrolScript;

class MailEditDialog : public MessageEditorDialog {
 public:
  static constexpr int kResource = 134;
  enum Id {
    kChooseDestination = 1027,
    kDestination = 1036,
    kTitle = 1033,
    kSender = 1026,
    kAttachmentTitle = 1035,
    kChooseFile = 1028,
    kAttachmentName = 1037,
    kBody = 1031,
  };

  // destinations: what the destination chooser offers (the personal mail window's list).
  MailEditDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script,
                 std::vector<std::string> destinations);

  // Filled by the caller (a new mail: only the destination); on OK the mail to write, its
  // body lines as the box showed them.
  MailItem mail;
  // A file was copied into the FORUM folder during this opening.
  bool attachmentCopied = false;

  static const ui::Layout& Layout();
  // The attachment name that stands for a failed copy: "失敗".
  static const std::string& FailedAttachmentName();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void Exchange(ui::DataExchange& dx) override;
  // A copied file, and any other change of the attachment name, makes the mail count as
  // changed.
  bool OwnChange() override;
  // The mail as the values taken make it, an empty title written as "無題".
  void WriteMessage(BlockOutput& out) const override;

 private:
  // Refuses an attachment without its title (or a title without a file) and a mail without
  // title, body and attachment.
  void CheckComplete(ui::DataExchange& dx);
  void ChooseDestination();
  void ChooseAttachment();
  void ShowChoices();

  ForumEntry& entry_;
  PatrolScript& script_;
  std::vector<std::string> destinations_;
  std::string openedAttachmentName_;
};

}  // namespace tesselin
