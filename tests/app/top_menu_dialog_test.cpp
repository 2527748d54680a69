/*
 * Plays a scripted user through the top menu dialog and the header and footer dialog, and checks
 * the fields they leave behind. Starting values go into a dialog's public fields or the shared
 * PatrolScript, a lambda then works the controls, and the assertions after the run read the same
 * fields back. Message boxes and inner dialogs have to be announced to the scripted services
 * before the click that raises them. Where reading back matters, the script is saved into a test
 * World and loaded into a second PatrolScript. The line splitting and joining are also checked
 * directly, without a window.
 */
#include "app/top_menu_dialog.h"

#include <gtest/gtest.h>

#include "app/header_footer.h"
#include "app/header_footer_dialog.h"
#include "script/patrol_script.h"
#include "support/scripted_ui.h"
#include "support/world.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using testing::ScriptedServices;
using testing::Sjis;
using H = HeaderFooterDialog;
using T = TopMenuDialog;

// The boxes that follow kModeLine: disabled while it is unticked, enabled once it is ticked. The
// loops check them as one group, so a box left out of this list would go unchecked there.
constexpr int kModeBoxes[] = {T::kCtrlOn, T::kReadByNumber, T::kPageOn, T::kMenuOn};

class TopMenuTest : public ::testing::Test {
 protected:
  ScriptedServices ui;
  PatrolScript script;

  // The caller owns the dialog, because the tests set its fields before the run and read the
  // results from it afterwards.
  ui::Result Run(T& dialog, std::function<void(T&)> play) { return ui.Play<T>(dialog, std::move(play)); }
  // Each call builds a new dialog, so between two runs in one test state passes through script
  // alone.
  ui::Result RunHeaderFooter(std::function<void(H&)> play) {
    H dialog(ui, script);
    return ui.Play<H>(dialog, std::move(play));
  }
};

TEST_F(TopMenuTest, WithoutAModeLineTheModeBoxesAreDisabledAndTickingEnablesThem) {
  T dialog(ui, script);
  dialog.ctrlOn = 1;  // shown as it is, though disabled
  dialog.news = 1;
  dialog.newsItems = "5 6";
  Run(dialog, [](T& d) {
    EXPECT_FALSE(d.Check(T::kModeLine).Checked());
    for (int id : kModeBoxes) EXPECT_FALSE(d.Check(id).Enabled()) << id;
    EXPECT_TRUE(d.Check(T::kCtrlOn).Checked());
    EXPECT_TRUE(d.Check(T::kNews).Checked());
    EXPECT_EQ(d.Edit(T::kNewsItems).Text(), "5 6");
    d.Click(T::kModeLine);
    for (int id : kModeBoxes) EXPECT_TRUE(d.Check(id).Enabled()) << id;
    d.Click(T::kPageOn);
    d.Click(T::kBill);
    d.Type(T::kNewsItems, "7");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(dialog.modeLine, 1);
  // Set before the run and not clicked in it: enabling the boxes must leave a tick that is already
  // there alone.
  EXPECT_EQ(dialog.ctrlOn, 1);
  EXPECT_EQ(dialog.pageOn, 1);
  EXPECT_EQ(dialog.bill, 1);
  EXPECT_EQ(dialog.clock, 0);
  EXPECT_EQ(dialog.newsItems, "7");
}

TEST_F(TopMenuTest, UntickingTheModeLineClearsTheFourModeValues) {
  T dialog(ui, script);
  dialog.modeLine = dialog.ctrlOn = dialog.readByNumber = dialog.pageOn = dialog.menuOn = 1;
  dialog.clock = 1;
  Run(dialog, [](T& d) {
    for (int id : kModeBoxes) EXPECT_TRUE(d.Check(id).Enabled() && d.Check(id).Checked()) << id;
    d.Click(T::kModeLine);
    for (int id : kModeBoxes) EXPECT_FALSE(d.Check(id).Enabled() || d.Check(id).Checked()) << id;
    d.Click(ui::kIdOk);
  });
  // The fields hold 0 or 1 here, so a zero sum means that each of the five was cleared. The clock
  // lies outside the group and must keep its 1.
  EXPECT_EQ(dialog.modeLine + dialog.ctrlOn + dialog.readByNumber + dialog.pageOn + dialog.menuOn, 0);
  EXPECT_EQ(dialog.clock, 1);
}

// CR LF, a lone LF and a lone CR each end a line. The second case splits into "A", "", "B", " \t"
// and "": the last two are blank and at the end, so they go, while the empty line between A and B
// stays.
TEST(ScriptLines, HardLinesOnlyWithTrailingBlankLinesRemoved) {
  const struct {
    const char* text;
    std::vector<std::string> want;
  } cases[] = {
      {"", {}},
      {"A\r\n\r\nB\r\n \t\r\n\r\n", {"A", "", "B"}},
      {"A\nB\rC", {"A", "B", "C"}},
      {" \r\n\t\r\n", {}},
      {"\r\nA", {"", "A"}},
  };
  for (const auto& c : cases) EXPECT_EQ(TakeScriptLines(c.text), c.want) << c.text;
  // Joining ends every line with CR LF, the last one included, but an empty list gives an empty
  // text and not a single line break.
  EXPECT_EQ(JoinScriptLines({"A", "", "B"}), "A\r\n\r\nB\r\n");
  EXPECT_EQ(JoinScriptLines({}), "");
}

TEST_F(TopMenuTest, TheHeaderAndFooterBoxesShowAndReplaceTheLines) {
  script.headerLines = {"CRT:OFF", "SCADATE:999"};
  script.footerLines = {"MCHK", "\tBILL"};
  RunHeaderFooter([](H& d) {
    EXPECT_EQ(d.Edit(H::kHeader).Text(), "CRT:OFF\r\nSCADATE:999\r\n");
    EXPECT_EQ(d.Edit(H::kFooter).Text(), "MCHK\r\n\tBILL\r\n");
    d.Type(H::kHeader, "CRT:OFF\r\n* note\r\n  \r\n\r\n");
    d.Type(H::kFooter, "");
    d.Click(ui::kIdOk);  // trailing blank lines go without a word
  });
  EXPECT_EQ(script.headerLines, (std::vector<std::string>{"CRT:OFF", "* note"}));
  // An emptied box must store no lines at all, not one empty line.
  EXPECT_TRUE(script.footerLines.empty());
  // Both lists changed in this one OK, and modified still ends at 1.
  EXPECT_EQ(script.modified, 1);
}

// The reader skips empty lines: the window leaves them out, says so, and the script read
// again holds what the window stored. A line of blanks between others is read back as it is.
TEST_F(TopMenuTest, EmptyLinesBetweenOthersAreLeftOutAndToldSoTheScriptReadsBackTheSame) {
  testing::World world;
  world.MakeDir("C:\\V");
  script.scriptDir = "C:\\V\\";
  script.id = "AB123";
  // The 3 is counted over both boxes: one empty line after CRT:OFF in the header, then one before
  // MCHK and one after it in the footer. The empty line at the end of the footer is not counted.
  ui.ExpectMessage(H::EmptyLinesRemovedMessage(3), Sjis("ﾍｯﾀﾞｰ・ﾌｯﾀｰ"), ui::Buttons::Ok, ui::Answer::Ok);
  RunHeaderFooter([](H& d) {
    d.Type(H::kHeader, "CRT:OFF\r\n\r\n \t\r\nSCADATE:999\r\n");
    d.Type(H::kFooter, "\r\nMCHK\r\n\r\n\tBILL\r\n\r\n");
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(script.headerLines, (std::vector<std::string>{"CRT:OFF", " \t", "SCADATE:999"}));
  EXPECT_EQ(script.footerLines, (std::vector<std::string>{"MCHK", "\tBILL"}));
  ASSERT_TRUE(script.Save());
  PatrolScript again;
  // Load finds the file through the folder and the id, so both must be copied before the call.
  again.scriptDir = script.scriptDir;
  again.id = script.id;
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.headerLines, script.headerLines);
  EXPECT_EQ(again.footerLines, script.footerLines);
}

TEST_F(TopMenuTest, SavingUnchangedLinesChangesNothingAndCancelKeepsThem) {
  const std::string longLine = "* " + std::string(98, 'x');  // 100 bytes: wider than the box
  script.headerLines = {longLine, "SCADATE:999"};
  script.footerLines = {"MCHK"};
  // If the places where the long line wraps on screen were taken as line ends, this OK would store
  // it in pieces and mark the script as modified.
  RunHeaderFooter([](H& d) { d.Click(ui::kIdOk); });
  EXPECT_EQ(script.headerLines, (std::vector<std::string>{longLine, "SCADATE:999"}));
  EXPECT_EQ(script.modified, 0);
  RunHeaderFooter([](H& d) {
    d.Type(H::kHeader, "X\r\n");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(script.headerLines, (std::vector<std::string>{longLine, "SCADATE:999"}));
  EXPECT_EQ(script.modified, 0);
}

// Two rules are tried at their edges: a line may have 126 bytes but not 127, and a header line may
// not start with "*---", since reading would end the header there. A refusal keeps the window
// open, and after a too long line the focus is in the box that holds it.
TEST_F(TopMenuTest, LinesTheScriptWouldNotReadBackAreRefused) {
  script.headerLines = {"CRT:OFF"};
  script.footerLines = {"MCHK"};
  RunHeaderFooter([&](H& d) {
    d.Type(H::kHeader, "A\r\n" + std::string(127, 'x') + "\r\n");
    ui.ExpectMessage(ui::MaxBytesMessage(126), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusedId(), H::kHeader);
    d.Type(H::kHeader, "A\r\n*--- end\r\n");
    ui.ExpectMessage(Sjis("ヘッダーの 2 行目は「*---」で始まっています\nスクリプトを読むときにそこでヘッダーが終わり、"
                          "後の行が失われます\n行の始めを変えてください"),
                     Sjis("ﾍｯﾀﾞｰ・ﾌｯﾀｰ"), ui::Buttons::Ok, ui::Answer::Ok);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.Type(H::kHeader, std::string(126, 'x') + "\r\n");
    // The header is now exactly at the limit and passes, so the check gets as far as the footer.
    // There the "*---" line is accepted, and the 127 bytes of the second line cause the refusal.
    d.Type(H::kFooter, "*--- fine after the end mark\r\n" + std::string(127, 'y'));
    ui.ExpectMessage(ui::MaxBytesMessage(126), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
    d.Click(ui::kIdOk);
    EXPECT_EQ(d.FocusedId(), H::kFooter);
    d.Type(H::kFooter, "*--- fine after the end mark\r\n");
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(script.headerLines, std::vector<std::string>{std::string(126, 'x')});
  EXPECT_EQ(script.footerLines, std::vector<std::string>{"*--- fine after the end mark"});
  testing::World world;
  world.MakeDir("C:\\V");
  script.scriptDir = "C:\\V\\";
  script.id = "AB123";
  ASSERT_TRUE(script.Save());
  PatrolScript again;
  again.scriptDir = script.scriptDir;
  again.id = script.id;
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.headerLines, script.headerLines) << "the longest line allowed reads back whole";
  EXPECT_EQ(again.footerLines, script.footerLines);
}

TEST_F(TopMenuTest, TheHeaderAndFooterWindowOpensFromTheTopMenuAndStaysAfterItsCancel) {
  script.headerLines = {"CRT:OFF"};
  T dialog(ui, script);
  // The inner window's OK writes straight into script, so the Cancel of the top menu that follows
  // does not take CRT:ON back.
  ui.ExpectDialog<H>([](H& d) {
    d.Type(H::kHeader, "CRT:ON\r\n");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(Run(dialog,
                [](T& d) {
                  d.Click(T::kHeaderFooter);
                  d.Click(ui::kIdCancel);
                }),
            ui::Result::Cancel);
  EXPECT_EQ(script.headerLines, std::vector<std::string>{"CRT:ON"});
}

}  // namespace
}  // namespace tesselin
