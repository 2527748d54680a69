// The personal mail files on any bytes: every block of a mail file read with the mail
// parser and its destination split again, and every line of a destination list split and
// joined again, checking that a line made from a split splits the same way.
#include <cstdlib>

#include "input_file.h"
#include "mail/destination_list.h"
#include "mail/mail_item.h"
#include "messages/message_file.h"

namespace {
using namespace tesselin;

void CheckLine(const std::string& line) {
  Destination split = SplitDestinationLine(line);
  if (split.number.find_first_of(" \t") != std::string::npos) std::abort();
  if (!split.note.empty() && (split.note[0] == ' ' || split.note[0] == '\t')) std::abort();
  if (!split.number.empty() && SplitDestinationLine(DestinationLine(split.number, split.note)) != split) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MessageFile file(fuzz::PutInput("\\M\\MAIL.NEW", data, size));
  int blocks = file.CountBlocks();
  for (int n = 0; n <= blocks && n < 50; ++n) {
    MailParser parser;
    if (!file.ReadBlock(n, parser)) std::abort();
    CheckLine(parser.Mail().destination);
  }
  for (const std::string& line : ReadDestinationFile(fuzz::PutInput("\\L\\MAIL.MES", data, size))) CheckLine(line);
  return 0;
}
