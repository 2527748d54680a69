#pragma once
// Drive C on a temporary folder with count destinations (in descending order, so that each
// one read goes to the front of the list) and count mails.
#include <filesystem>
#include <string>

#include "mail/destination_list.h"
#include "platform/dos_fs.h"
#include "platform/text_file.h"
#include "scratch_drive.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"

namespace tesselin::bench {

struct MailFolder {
  explicit MailFolder(int count) : drive{"V/LIST", "V/MAIL"}, root(drive.root) {
    script.mailDir = "C:\\V\\MAIL\\";
    script.mesLibDir = "C:\\V\\LIST\\";
    entry.isMail = 1;
    entry.name = "MAIL";
    entry.label = "Mail";
    platform::TextWriter list, mails;
    list.Open("C:\\V\\LIST\\MAIL.MES", platform::WriteMode::Truncate);
    mails.Open("C:\\V\\MAIL\\MAIL.NEW", platform::WriteMode::Truncate);
    for (int i = count; i > 0; --i) {
      list.WriteLine(DestinationLine("KV" + std::to_string(100000 + i), "Someone " + std::to_string(i)));
      mails.Write("TO:KV" + std::to_string(100000 + i) + "\n*@*Someone\nSUB:Mail number " + std::to_string(i) +
                  "\nFROM:me\nA line of the body.\nAnother line of the body.\n/POST\n");
    }
    list.Close();
    mails.Close();
  }
  ScratchDrive drive;
  const std::filesystem::path& root;
  PatrolScript script;
  ForumEntry entry;
};

}  // namespace tesselin::bench
