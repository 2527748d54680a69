#pragma once
// Sysop mail, bulletin-board messages and HP posts, as blocks of a message file:
//   "SUB:" title
//   body lines
//   "/POST"
#include <string>

#include "messages/message_file.h"
#include "messages/message_text.h"

namespace tesselin {

struct MessageItem {
  std::string title;  // at most 20 bytes
  BodyLines bodyLines;
};

inline constexpr size_t kMaxMessageTitleBytes = 20;

// Reads a message block: the title from "SUB:", the lines after it as the body.
class MessageParser : public TitledBlockParser {
 public:
  MessageItem Item() const { return {title, bodyLines}; }
};

// Writes a message block.
class MessageItemBlock : public MessageBlock {
 public:
  explicit MessageItemBlock(const MessageItem& message) : message_(message) {}
  void WriteTo(BlockOutput& out) const override;

 private:
  const MessageItem& message_;
};

// A message without a title is written, and kept, as "無題".
void TitleUntitledMessage(MessageItem& message);

}  // namespace tesselin
