/*
 * Serialises a message as one terminated block of a message file.
 */
#include "messages/message_item.h"

#include "platform/codec.h"

namespace tesselin {

void MessageItemBlock::WriteTo(BlockOutput& out) const {
  out.WriteLine("SUB:" + (message_.title.empty() ? platform::Sjis("無題") : message_.title));
  for (const std::string& line : message_.bodyLines) out.WriteLine(line);
  out.WriteLine("/POST");
}

// WriteTo substitutes the title only in its output; this changes the message itself.
void TitleUntitledMessage(MessageItem& message) {
  if (message.title.empty()) message.title = platform::Sjis("無題");
}

}  // namespace tesselin
