/*
 * Writes a mail as keyword lines closed by "/POST" and gathers such lines back into a MailItem.
 * The destination line is split into "TO:" and "*@*" on writing and joined again on reading. The
 * parser keeps its keyword values in mail_, while title and body collect in the base's fields
 * until Mail() puts them together.
 */
#include "mail/mail_item.h"

#include "mail/destination_list.h"
#include "platform/codec.h"
#include "script/patrol_script.h"

namespace tesselin {

const std::string& UntitledMailTitle() {
  static const std::string title = platform::Sjis("無題");
  return title;
}

void NameUntitledMail(MailItem& mail) {
  if (mail.title.empty()) mail.title = UntitledMailTitle();
}

void MailBlock::WriteTo(BlockOutput& out) const {
  Destination to = SplitDestinationLine(mail_.destination);
  out.WriteLine("TO:" + to.number);
  out.WriteLine("*@*" + to.note);
  // A name without a title, or a title without a name, writes none of the three lines.
  if (!mail_.attachmentName.empty() && !mail_.attachmentTitle.empty()) {
    out.WriteLine("TYPE:BIN");
    out.WriteLine("FILE:" + mail_.attachmentName);
    out.WriteLine("TITL:" + mail_.attachmentTitle);
  }
  out.WriteLine("SUB:" + (mail_.title.empty() ? UntitledMailTitle() : mail_.title));
  if (!mail_.sender.empty()) out.WriteLine("FROM:" + mail_.sender);
  for (const std::string& line : mail_.bodyLines) out.WriteLine(line);
  out.WriteLine("/POST");
}

bool MailParser::TakeKeyword(std::string_view text) {
  auto rest = [&](std::string_view keyword) { return std::string(text.substr(keyword.size())); };
  // "TO:" replaces the destination and "*@*" appends to it, so they must come in that order:
  // "TO:12345" gives the number and 15 spaces, and "*@*Bob" then puts the note at byte 20.
  if (text.starts_with("TO:"))
    mail_.destination = PadDestinationNumber(text.substr(3));
  else if (text.starts_with("*@*"))
    mail_.destination += rest("*@*");
  else if (text.starts_with("FILE:"))
    mail_.attachmentName = rest("FILE:");
  else if (text.starts_with("TITL:"))
    mail_.attachmentTitle = rest("TITL:");
  else if (text.starts_with("FROM:"))
    mail_.sender = rest("FROM:");
  else
    return false;
  return true;
}

MailItem MailParser::Mail() const {
  MailItem mail = mail_;
  mail.title = title;
  mail.bodyLines = bodyLines;
  return mail;
}

std::string MailFilePath(const PatrolScript& script) { return script.mailDir + "MAIL.NEW"; }

}  // namespace tesselin
