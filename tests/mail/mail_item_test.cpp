/*
 * Checks the stored form of a mail in both directions: MailBlock turns a MailItem into text, and
 * MailParser builds one from the chunks it is fed, either by MessageFile or directly by a test.
 * The two are not exact mirrors, because the writer leaves out an incomplete attachment and gives
 * an untitled mail a name. A round trip therefore returns what was written, which can be less than
 * what was handed in.
 */
#include "mail/mail_item.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "mail/destination_list.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {

using testing::CrLf;
using testing::Sjis;
using testing::World;

constexpr const char* kMailFile = "C:\\V\\MAIL\\MAIL.NEW";

// What a block writes, as bytes on disk.
std::string Written(const MailItem& mail) {
  // Stands in for the file and expands each newline to CR LF, so the text can be compared with the
  // bytes that MessageFile puts on disk.
  struct Collect : BlockOutput {
    std::string text;
    void Write(std::string_view t) override {
      for (char c : t) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
  } out;
  MailBlock(mail).WriteTo(out);
  return out.text;
}

// Sets each field the block can write. The body holds an empty line and one that begins with
// TYPE:BIN, and both have to survive as body text.
MailItem FullMail() {
  MailItem mail;
  mail.destination = DestinationLine("KVA01234", Sjis("ミナト"));
  mail.attachmentName = "NORTH.LZH";
  mail.attachmentTitle = Sjis("北天の星図");
  mail.sender = Sjis("ユキ");
  mail.title = Sjis("星図のお礼");
  mail.bodyLines = {Sjis("ありがとうございました。"), "", "TYPE:BIN in the body"};
  return mail;
}

TEST(MailBlock, WritesTheFieldsInTheirOrder) {
  EXPECT_EQ(Written(FullMail()), CrLf({"TO:KVA01234", Sjis("*@*ミナト"), "TYPE:BIN", "FILE:NORTH.LZH",
                                       Sjis("TITL:北天の星図"), Sjis("SUB:星図のお礼"), Sjis("FROM:ユキ"),
                                       Sjis("ありがとうございました。"), "", "TYPE:BIN in the body", "/POST"}));
}

// The TYPE, FILE and TITL lines go together: if either the name or the title is missing, all three
// are left out. The note line is written even when the note is empty.
TEST(MailBlock, LeavesOutWhatIsNotSet) {
  const struct {
    const char* what;
    void (*change)(MailItem&);
    std::string bytes;
  } cases[] = {
      {"a file name without its title", [](MailItem& m) { m.attachmentTitle.clear(); },
       CrLf({"TO:KVA01234", Sjis("*@*ミナト"), Sjis("SUB:星図のお礼"), Sjis("FROM:ユキ"),
             Sjis("ありがとうございました。"), "", "TYPE:BIN in the body", "/POST"})},
      {"a file title without its name", [](MailItem& m) { m.attachmentName.clear(); },
       CrLf({"TO:KVA01234", Sjis("*@*ミナト"), Sjis("SUB:星図のお礼"), Sjis("FROM:ユキ"),
             Sjis("ありがとうございました。"), "", "TYPE:BIN in the body", "/POST"})},
      {"no sender, no note, no body, no title",
       [](MailItem& m) {
         m = MailItem{};
         // The number is longer than the 20-column padding, and it is written whole, without the
         // space that follows it in the destination line.
         m.destination = DestinationLine(std::string(25, '7'), "");
       },
       CrLf({"TO:" + std::string(25, '7'), "*@*", Sjis("SUB:無題"), "/POST"})},
  };
  for (const auto& c : cases) {
    MailItem mail = FullMail();
    c.change(mail);
    EXPECT_EQ(Written(mail), c.bytes) << c.what;
  }
}

TEST(MailBlock, AMailWithoutTitleIsNamedUntitled) {
  MailItem mail;
  NameUntitledMail(mail);
  EXPECT_EQ(mail.title, Sjis("無題"));
  mail.title = "Kept";
  NameUntitledMail(mail);
  EXPECT_EQ(mail.title, "Kept");
}

TEST(MailParser, ReadsBackWhatTheBlockWrote) {
  World world;
  world.MakeDir("\\V\\MAIL");
  MailItem first = FullMail(), second = FullMail();
  second.destination = DestinationLine(std::string(19, '1'), "Two words");
  second.attachmentTitle.clear();
  second.title = "second";
  MessageFile file(kMailFile);
  MailBlock firstBlock(first), secondBlock(second);
  ASSERT_EQ(file.RewriteBlock(0, &firstBlock), RewriteResult::Created);
  // Index 1 is one past the only block, so this appends, and the existing file is reported as
  // Rewritten instead of Created.
  ASSERT_EQ(file.RewriteBlock(1, &secondBlock), RewriteResult::Rewritten);
  EXPECT_EQ(world.Read("\\V\\MAIL\\MAIL.NEW"), Written(first) + Written(second));

  MailParser one, two;
  ASSERT_TRUE(file.ReadBlock(0, one));
  ASSERT_TRUE(file.ReadBlock(1, two));
  EXPECT_EQ(one.Mail(), first);
  MailItem secondBack = second;
  secondBack.attachmentName.clear();  // not written without its title
  EXPECT_EQ(two.Mail(), secondBack);
  EXPECT_EQ(file.ListTitles(), (std::vector<std::string>{Sjis("星図のお礼"), "second"}));
}

TEST(MailParser, PadsTheNumberAsTheDestinationListShowsIt) {
  // Numbers of 8 and 19 characters get 12 spaces and 1 space to reach 20 columns; those of 20 and
  // 25 still get one space, which keeps number and note apart.
  const struct {
    std::string number, note;
  } cases[] = {{std::string(19, 'a'), "N"}, {std::string(20, 'b'), "N"}, {std::string(25, 'c'), ""}, {"KVA01234", ""}};
  for (const auto& c : cases) {
    MailParser parser;
    for (const std::string& chunk : {"TO:" + c.number + "\n", "*@*" + c.note + "\n", std::string("SUB:t\n")})
      parser.TakeChunk(chunk);
    EXPECT_EQ(parser.Mail().destination, DestinationLine(c.number, c.note)) << c.number;
  }
}

TEST(MailParser, DropsHeadLinesItDoesNotKnowAndTakesFieldsAnywhere) {
  MailParser parser;
  // The first three lines come before any known field and vanish. FROM and TITL are taken although
  // the body has begun, the bare newline is an empty body line, and the last chunk counts without
  // a line end.
  for (const char* chunk : {"/POST\n", "TYPE:BIN\n", "X-OTHER:1\n", "TO:KVB55120\n", "*@*note\n", "SUB:\n",
                            "body one\n", "FROM:late sender\n", "\n", "TITL:late\n", "body two"})
    parser.TakeChunk(chunk);
  MailItem mail = parser.Mail();
  EXPECT_EQ(mail.destination, "KVB55120            note");
  EXPECT_EQ(mail.title, "");
  EXPECT_EQ(mail.sender, "late sender");
  EXPECT_EQ(mail.attachmentTitle, "late");
  EXPECT_EQ(mail.bodyLines, (BodyLines{"body one", "", "body two"}));
}

}  // namespace
}  // namespace tesselin
