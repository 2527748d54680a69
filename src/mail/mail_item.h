#pragma once
// Personal mail: one mail (MailItem) as a block of the mail file "MAIL.NEW" in the MAIL.NEW
// folder, its writer and its parser.
//
//   TO:number          *@*note
//   TYPE:BIN  FILE:name  TITL:title     (only when both attachment fields are set)
//   SUB:title          (an empty title is written, and kept, as "無題")
//   FROM:sender        (only when set)
//   body lines ...     /POST
#include <string>
#include <string_view>
#include <vector>

#include "messages/message_file.h"
#include "messages/message_text.h"

namespace tesselin {

class PatrolScript;

inline constexpr size_t kMaxMailTitle = 40;
inline constexpr size_t kMaxMailSender = 16;
inline constexpr size_t kMaxAttachmentTitle = 40;

struct MailItem {
  std::string destination;     // a destination line: the number padded, then the note
  std::string attachmentName;  // a file name without folder, in the FORUM folder
  std::string attachmentTitle;
  std::string sender;
  std::string title;
  BodyLines bodyLines;
  bool operator==(const MailItem&) const = default;
};

// The title a mail without one is written with: "無題".
const std::string& UntitledMailTitle();
// Gives a mail without a title the title it is written with.
void NameUntitledMail(MailItem& mail);

// The mail as a block. The mail must have been given its title (NameUntitledMail) first;
// an empty one is written as "無題" all the same.
class MailBlock : public MessageBlock {
 public:
  explicit MailBlock(const MailItem& mail) : mail_(mail) {}
  void WriteTo(BlockOutput& out) const override;

 private:
  const MailItem& mail_;
};

// Reads a mail block back: "TO:" (the number padded as in the destination list), "*@*"
// (the note appended), "SUB:", "FILE:", "TITL:", "FROM:"; every other line after the title
// is a body line, every other line before it ("TYPE:BIN" ...) is dropped.
class MailParser : public TitledBlockParser {
 public:
  // The mail read; its title and body lines are taken from the parser's own fields.
  MailItem Mail() const;

 protected:
  bool TakeKeyword(std::string_view text) override;
  bool IsHeadLine(std::string_view text) const override { return text.starts_with("TYPE:"); }

 private:
  MailItem mail_;
};

// mailDir + "MAIL.NEW".
std::string MailFilePath(const PatrolScript& script);

}  // namespace tesselin
