#include "script/entry_file_name.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"

namespace tesselin {
namespace {

using testing::ScriptedUi;

ForumEntry Entry(const char* kind, std::string name) {
  ForumEntry entry;
  entry.name = std::move(name);
  std::string k = kind;
  entry.isHp = k == "HP";
  entry.isPatio = k == "PATIO";
  entry.isBbs = k == "BBS";
  entry.isMail = k == "MAIL";
  return entry;
}

TEST(EntryFileName, PlainNamesPassWithoutAWord) {
  for (const ForumEntry& entry : {Entry("forum", "FTEST"), Entry("HP", "TOKYO:PASS"), Entry("PATIO", "OSAKA PW"),
                                  Entry("BBS", ""), Entry("MAIL", "MAIL"), Entry("HP", "A?B:PASS")}) {
    ScriptedUi ui;
    EXPECT_TRUE(CheckEntryFileName(ui, entry)) << entry.name;
  }
}

// A name written into the script by hand or by another program: the window refuses to write
// under it and says why; a password is never shown.
TEST(EntryFileName, ANameThatMakesNoPlainFileNameIsRefused) {
  struct Case {
    ForumEntry entry;
    std::string message;
  } cases[] = {
      {Entry("forum", "A?B"), UnplainNameMessage("A?B")},
      {Entry("forum", "SUB\\DIR"), UnplainNameMessage("SUB\\DIR")},
      {Entry("forum", "NUL"), UnplainNameMessage("NUL")},
      {Entry("HP", "TOKYO:PA*SS"), UnplainPasswordMessage()},
      {Entry("PATIO", "OSAKA:A:B"), UnplainPasswordMessage()},
      {Entry("PATIO", "OSAKA"), UnplainPasswordMessage()},  // no password: the file would be ".NEW"
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    ui.ExpectMessage(c.message, UnplainNameCaption(), ui::Buttons::Ok, ui::Answer::Ok);
    EXPECT_FALSE(CheckEntryFileName(ui, c.entry)) << c.entry.name;
    EXPECT_EQ(c.message.find("PA*SS"), std::string::npos);
  }
}

}  // namespace
}  // namespace tesselin
