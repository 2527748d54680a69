// The help pages: a topic for every window of the program, reachable from the contents.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/about_dialog.h"
#include "app/header_footer.h"
#include "app/header_footer_dialog.h"
#include "app/name_edit_dialog.h"
#include "app/window_registry.h"
#include "areas/bbs_board.h"
#include "areas/bbs_post_dialog.h"
#include "forum/upload_edit_dialog.h"
#include "mail/destination_edit_dialog.h"
#include "mail/destination_list.h"
#include "mail/mail_edit_dialog.h"
#include "mail/mail_item.h"
#include "messages/message_edit_dialog.h"
#include "messages/message_file.h"
#include "messages/message_item.h"
#include "messages/post_edit_dialog.h"
#include "messages/post_item.h"
#include "platform/codec.h"
#include "settings/settings.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {
namespace fs = std::filesystem;

const fs::path kHelp = fs::path(TESSELIN_SOURCE_DIR) / "help";

std::string ReadPage(const std::string& name) {
  std::ifstream in(kHelp / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string TopicPage(int resource) {
  char name[32];
  std::snprintf(name, sizeof name, "topic-%x.html", 0x20000 + resource);
  return name;
}

void ExpectTopicInContents(int resource) {
  const std::string contents = ReadPage("index.html");
  const std::string page = TopicPage(resource);
  const std::string text = ReadPage(page);
  EXPECT_NE(text.find("<title>"), std::string::npos) << page;
  EXPECT_NE(text.find("name=\"keywords\""), std::string::npos) << page;
  EXPECT_NE(contents.find("href=\"" + page + "\""), std::string::npos) << page << " is not in the contents";
}

TEST(HelpPagesTest, EveryRegisteredWindowHasATopicListedInTheContents) {
  ASSERT_FALSE(WindowRegistry().empty());
  for (const RegisteredWindow& window : WindowRegistry()) {
    SCOPED_TRACE(window.name);
    ExpectTopicInContents(window.resource);
  }
}

// The resource numbers of the windows in the sources: of every class that declares its kResource.
std::set<int> WindowsOfTheSources() {
  static const std::regex declaration(R"(static\s+constexpr\s+int\s+kResource\s*=\s*(\d+)\s*;)");
  std::set<int> resources;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(TESSELIN_SOURCE_DIR) / "src")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, declaration)) resources.insert(std::stoi(m[1]));
  }
  return resources;
}

// So that no window goes without its page, the registry that the test above walks holds
// every window of the sources.
TEST(HelpPagesTest, EveryWindowOfTheSourcesIsRegistered) {
  std::set<int> registered;
  for (const RegisteredWindow& window : WindowRegistry()) registered.insert(window.resource);
  EXPECT_EQ(WindowsOfTheSources(), registered);
}

// The text a reader sees: the page without its tags, the entities it uses decoded.
std::string ReadableText(const std::string& html) {
  std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&amp;", "&"}};
  for (const auto& [entity, character] : kEntities)
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string(entity).size(), character);
  return text;
}

// A control's label as the page names it: without its accelerator, "(&X)" or a bare "&".
std::string LabelWithoutAccelerator(std::string label) {
  label = std::regex_replace(label, std::regex(R"(\(&.\))"), "");
  std::string plain;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '&' && i + 1 < label.size()) ++i;
    plain += label[i];
  }
  return plain;
}

// Buttons, boxes and the fixed labels and frames; a static text with a number of its own is
// written by the window (a path, a counter), and its layout text only holds its place.
bool IsLabelled(const ui::ControlLayout& control) {
  switch (control.kind) {
    case ui::Kind::Label:
    case ui::Kind::CentredLabel:
    case ui::Kind::RightLabel:
    case ui::Kind::Group:
      return control.id == ui::kNoId;
    case ui::Kind::Button:
    case ui::Kind::DefaultButton:
    case ui::Kind::CheckBox:
    case ui::Kind::RadioButton:
      return true;
    default:
      return false;
  }
}

// The windows made on a copy of the demo, as the renderer and the layout test make them.
class HelpPageOfWindowTest : public ::testing::Test {
 protected:
  tesselin::testing::World world;
  tesselin::testing::ScriptedServices ui;
  PatrolScript script;

  void SetUp() override {
    fs::copy(fs::path(TESSELIN_SOURCE_DIR) / "examples" / "demo", world.Root() / "c",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_TRUE(LoadDemoScript(world.Root() / "c", world.Root() / "help-test.ini", script));
  }
  void TearDown() override { SetSettingsPath(std::nullopt); }
};

TEST_F(HelpPageOfWindowTest, NamesEveryLabelledControlAndSystemMenuItemOfItsWindow) {
  for (const RegisteredWindow& registered : WindowRegistry()) {
    SCOPED_TRACE(registered.name);
    std::unique_ptr<ui::Dialog> dialog = registered.make(ui, script);
    const std::string pageName = TopicPage(registered.resource);
    const std::string page = ReadableText(ReadPage(pageName));
    auto expectNamed = [&](const std::string& text) {
      EXPECT_NE(page.find(text), std::string::npos) << pageName << " lacks \"" << text << "\"";
    };
    for (const ui::ControlLayout& control : dialog->GetLayout().controls) {
      if (!IsLabelled(control)) continue;
      const std::string label = LabelWithoutAccelerator(platform::Cp932ToUtf8(control.text));
      if (label.find_first_not_of(' ') != std::string::npos) expectNamed(label);
    }
    for (const ui::SystemMenuItem& item : dialog->SystemMenuItems())
      if (!item.text.empty()) expectNamed(platform::Cp932ToUtf8(item.text));
  }
}

// The description a page gives of the control it names in a <dt>: the text of the <dd> that
// follows; empty when no <dt> names it.
std::string DescriptionOf(const std::string& html, const std::string& label) {
  static const std::regex entry(R"(<dt>([\s\S]*?)</dt>\s*<dd>([\s\S]*?)</dd>)");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), entry); it != std::sregex_iterator(); ++it)
    if (ReadableText((*it)[1]).find(label) != std::string::npos) return ReadableText((*it)[2]);
  return "";
}

bool StatesNumber(const std::string& text, long long number) {
  return std::regex_search(text, std::regex("(^|[^0-9])" + std::to_string(number) + "([^0-9]|$)"));
}

// A limit the window checks, by the label of its control: the page's description of that
// control states it, so that a page cannot go on giving a limit the code no longer has.
struct StatedLimit {
  int resource;
  const char* label;
  long long first;  // the lower end of a number range; -1 for a byte limit
  long long last;   // the highest value or the most bytes
};

TEST(HelpPagesTest, StatesTheLimitsTheWindowsCheck) {
  const StatedLimit limits[] = {
      {AboutDialog::kResource, "1行の文字数", 1, kMaxLineLength},
      {NameEditDialog::kResource, "名称(&N)", -1, NameEditDialog::kMaxName},
      {NameEditDialog::kResource, "ﾊﾟｽﾜｰﾄﾞ", -1, NameEditDialog::kMaxPassword},
      {NameEditDialog::kResource, "説明", -1, NameEditDialog::kMaxDescription},
      {DestinationEditDialog::kResource, "番号", -1, kMaxDestinationNumber},
      {DestinationEditDialog::kResource, "注釈", -1, kMaxDestinationNote},
      {MailEditDialog::kResource, "表題(&T)", -1, kMaxMailTitle},
      {MailEditDialog::kResource, "発信名", -1, kMaxMailSender},
      {MailEditDialog::kResource, "ﾌｧｲﾙ表題", -1, kMaxAttachmentTitle},
      {MessageEditDialog::kResource, "表題", -1, kMaxMessageTitleBytes},
      {PostEditDialog::kResource, "表題", -1, MaxFieldBytes("SUB:")},
      {PostEditDialog::kResource, "参照", -1, kMaxReferenceBytes},
      {UploadEditDialog::kResource, "番号", 0, UploadEditDialog::kMaxLibraryNumber},
      {UploadEditDialog::kResource, "表題", -1, UploadEditDialog::kMaxTitle},
      {UploadEditDialog::kResource, "キー", -1, UploadEditDialog::kMaxKeys},
      {HeaderFooterDialog::kResource, "ﾍｯﾀﾞｰ", -1, kMaxScriptLine},
      {BbsPostDialog::kResource, "番号", kFirstBoard, kLastBoard},
      {BbsPostDialog::kResource, "表題", -1, BbsPostDialog::kMaxTitle},
      {BbsPostDialog::kResource, "キー", -1, BbsPostDialog::kMaxKey},
  };
  for (const StatedLimit& limit : limits) {
    const std::string page = TopicPage(limit.resource);
    SCOPED_TRACE(page + " " + limit.label);
    const std::string description = DescriptionOf(ReadPage(page), limit.label);
    ASSERT_FALSE(description.empty()) << "no <dt> names the control";
    EXPECT_TRUE(StatesNumber(description, limit.last)) << description;
    if (limit.first >= 0) {
      EXPECT_TRUE(StatesNumber(description, limit.first)) << description;
    }
  }
}

TEST(HelpPagesTest, EveryLinkLeadsToAPage) {
  const std::string href = "href=\"";
  for (const auto& file : fs::directory_iterator(kHelp)) {
    const std::string text = ReadPage(file.path().filename().string());
    for (size_t at = text.find(href); at != std::string::npos; at = text.find(href, at + 1)) {
      size_t start = at + href.size();
      std::string target = text.substr(start, text.find('"', start) - start);
      EXPECT_TRUE(fs::is_regular_file(kHelp / target)) << file.path().filename() << " links to " << target;
    }
  }
  for (const char* page : {"index.html", "search.html", "help-on-help.html"})
    EXPECT_TRUE(fs::is_regular_file(kHelp / page)) << page;
}

}  // namespace
}  // namespace tesselin
