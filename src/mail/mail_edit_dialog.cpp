/*
 * Edits one personal mail on top of the message editor base. The edit fields live in mail and pass
 * through Exchange, while the body travels in the base's bodyLines and is copied back to mail
 * after the base has handled OK or Cancel. Destination and attachment are picked with buttons that
 * change mail at once, and ShowChoices then repeats them in their labels. On a save, Exchange ends
 * with CheckComplete, which can refuse the mail and keep the window open.
 */
#include "mail/mail_edit_dialog.h"

#include "mail/destination_chooser_dialog.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/dos_name.h"
#include "script/copy_file.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using M = MailEditDialog;

constexpr int kDefaultLineLength = 72;

ui::Layout MakeLayout() {
  return {M::kResource,
          Sjis("メールの編集"),
          300,
          222,
          {
              {Kind::Button, M::kChooseDestination, Sjis("宛先(&A)"), {7, 6, 46, 14}},
              {Kind::Label, M::kDestination, "", {58, 9, 168, 8}},
              {Kind::Label, ui::kNoId, Sjis("表題(&T)"), {7, 26, 46, 8}},
              {Kind::EditBox, M::kTitle, "", {58, 24, 168, 12}},
              {Kind::Label, ui::kNoId, Sjis("発信名(&N)"), {7, 42, 46, 8}},
              {Kind::EditBox, M::kSender, "", {58, 40, 72, 12}},
              {Kind::Label, ui::kNoId, Sjis("ﾌｧｲﾙ表題(&S)"), {7, 58, 50, 8}},
              {Kind::EditBox, M::kAttachmentTitle, "", {58, 56, 168, 12}},
              {Kind::Button, M::kChooseFile, Sjis("ﾌｧｲﾙ(&F)"), {7, 72, 46, 14}},
              {Kind::Label, M::kAttachmentName, "", {58, 75, 168, 8}},
              {Kind::Label, ui::kNoId, Sjis("内容(&O)"), {7, 92, 46, 8}},
              {Kind::EditBox, M::kBody, "", {7, 102, 286, 114}, ui::kMultiLine | ui::kVScroll},
              {Kind::DefaultButton, ui::kIdOk, Sjis("保存送信(&X)"), {236, 6, 57, 14}},
              {Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {236, 24, 57, 14}},
          }};
}

}  // namespace

const ui::Layout& MailEditDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

const std::string& MailEditDialog::FailedAttachmentName() {
  static const std::string name = Sjis("失敗");
  return name;
}

// The three ids given to the base are the edit boxes its change check compares. Destination and
// attachment name are labels outside that check, so ChooseDestination marks the body box as
// modified and OwnChange answers for the attachment.
MailEditDialog::MailEditDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script,
                               std::vector<std::string> destinations)
    : MessageEditorDialog(services, Layout(), {kAttachmentTitle, kSender, kTitle}, kBody, MessageKind::Mail),
      entry_(entry),
      script_(script),
      destinations_(std::move(destinations)) {
  OnClicked(kChooseDestination, [this] { ChooseDestination(); });
  OnClicked(kChooseFile, [this] { ChooseAttachment(); });
}

void MailEditDialog::OnInitDialog() {
  // The body lines, line length and font must be set before the base's OnInitDialog, which sizes
  // the body box by them and fills it.
  bodyLines = mail.bodyLines;
  // A line length of zero or below in the script counts as not set and gives 72.
  lineLength = script_.lineLength > 0 ? script_.lineLength : kDefaultLineLength;
  editFont = script_.editFont;
  attachmentCopied = false;
  openedAttachmentName_ = mail.attachmentName;
  MessageEditorDialog::OnInitDialog();
  ShowChoices();
}

void MailEditDialog::OnOK() {
  MessageEditorDialog::OnOK();
  // This runs even when the base refused to close; bodyLines then holds what the last save attempt
  // took from the box.
  mail.bodyLines = bodyLines;
}

void MailEditDialog::OnCancel() {
  MessageEditorDialog::OnCancel();  // No to its question saves
  mail.bodyLines = bodyLines;
}

void MailEditDialog::Exchange(ui::DataExchange& dx) {
  dx.Text(kAttachmentTitle, mail.attachmentTitle);
  dx.MaxBytes(kMaxAttachmentTitle);
  dx.Text(kSender, mail.sender);
  dx.MaxBytes(kMaxMailSender);
  dx.Text(kTitle, mail.title);
  dx.MaxBytes(kMaxMailTitle);
  // The check waits until the byte limits have passed, so the user gets one refusal at a time. It
  // does not run when the boxes are being filled.
  if (dx.Saving() && dx.Ok()) CheckComplete(dx);
}

// The mail file names an attachment only with its title, and a mail with nothing in it
// would be sent as an empty "無題": both are refused, saying what is missing.
void MailEditDialog::CheckComplete(ui::DataExchange& dx) {
  // A failed copy counts as no file. With the name "失敗" and a file title the save is refused; once
  // the title is cleared it passes, provided there is a title or a body, and MailBlock leaves the
  // attachment lines out because it wants both name and title.
  const bool failedCopy = mail.attachmentName == FailedAttachmentName();
  const bool hasFile = !mail.attachmentName.empty() && !failedCopy;
  const bool hasFileTitle = !Edit(kAttachmentTitle).Text().empty();
  // A mail stored so would ask Velkarin to send a file named "失敗".
  if (failedCopy && hasFileTitle)
    return dx.Fail(kAttachmentTitle, Sjis("添付ファイルをコピーできませんでした\n"
                                          "ﾌｧｲﾙ ボタンで選び直すか、ﾌｧｲﾙ表題を消してください"));
  if (hasFile && !hasFileTitle)
    return dx.Fail(kAttachmentTitle, Sjis("添付ファイル ") + mail.attachmentName +
                                         Sjis(" の表題がありません\nﾌｧｲﾙ表題を入力してください"));
  if (hasFileTitle && !hasFile)
    return dx.Fail(kAttachmentTitle, Sjis("ﾌｧｲﾙ表題の添付ファイルがありません\n"
                                          "ﾌｧｲﾙ ボタンでファイルを選ぶか、ﾌｧｲﾙ表題を消してください"));
  // bodyLines is current here because the base's Save takes the lines from the box before it runs
  // the exchange.
  if (!hasFile && Edit(kTitle).Text().empty() && bodyLines.empty())
    dx.Fail(kTitle, Sjis("表題も内容も添付ファイルもありません\n表題か内容を入力してください"));
}

void MailEditDialog::WriteMessage(BlockOutput& out) const {
  // A copy is changed, so the mail in the window keeps its empty title. The body comes from the
  // base's member, since mail.bodyLines is brought up to date only after the base's OnOK or
  // OnCancel returns. The copy must outlive the MailBlock, which keeps a reference to it.
  MailItem written = mail;
  written.bodyLines = bodyLines;
  NameUntitledMail(written);
  MailBlock(written).WriteTo(out);
}

// The name alone is not enough: copying another file of the same name leaves it equal to the
// opened one, though a file was copied.
bool MailEditDialog::OwnChange() { return attachmentCopied || mail.attachmentName != openedAttachmentName_; }

void MailEditDialog::ShowChoices() {
  Static(kDestination).SetText(mail.destination);
  Static(kAttachmentName).SetText(mail.attachmentName);
}

void MailEditDialog::ChooseDestination() {
  DestinationChooserDialog chooser(GetServices(), entry_, destinations_);
  chooser.destination = mail.destination;
  // Anything but OK leaves the mail as it was, while confirming the same destination again still
  // marks it as changed.
  if (chooser.DoModal() != ui::Result::Ok) return;
  mail.destination = chooser.destination;
  BodyBox().SetModified(true);  // a new destination is a change of the mail
  ShowChoices();
}

void MailEditDialog::ChooseAttachment() {
  ui::FileChooserRequest request{Sjis("バイナリ転送するファイル"), script_.mailDir, "*.*", false};
  std::optional<std::string> chosen = GetServices().Choose(request);
  if (!chosen) return;
  // The mail stores the name without its folder, since the attachment is expected in the FORUM
  // folder.
  const std::string name = platform::SplitDosPath(*chosen).second;
  // Velkarin sends the file by the name the mail gives; one that is no plain DOS name it
  // could not open.
  if (!platform::IsPlainDosName(name)) {
    Message(Sjis("「") + name +
                Sjis("」はファイル名に使えない文字を含むため、添付できません\n別のファイルを選んでください"),
            CopyCaption(), ui::Buttons::Ok, ui::Icon::Warning);
    return;
  }
  const std::string target = script_.forumDir + name;
  // A file picked from the FORUM folder itself needs no copy, so attachmentCopied stays as it is
  // and OwnChange notices the choice by its name.
  if (*chosen == target) {
    mail.attachmentName = name;
  } else {
    switch (CopyFile(*chosen, target, entry_.name, Messages())) {
      case CopyResult::Copied:
        mail.attachmentName = name;
        attachmentCopied = true;
        break;
      case CopyResult::Kept:  // the existing file was kept: the attachment stays as it was
        break;
      case CopyResult::Failed:
        // The failure name replaces even an attachment chosen earlier, so CheckComplete stops the
        // save for as long as a file title is set.
        mail.attachmentName = FailedAttachmentName();
        break;
    }
  }
  ShowChoices();
}

}  // namespace tesselin
