// The help pages: a topic for every window of the program, reachable from the contents.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/main_dialog.h"
#include "app/window_registry.h"
#include "table/path_settings_dialog.h"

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

// Every window of the program, the ones not built yet included, has its page already.
TEST(HelpPagesTest, EveryWindowHasATopicListedInTheContents) {
  const int windows[] = {100, MainDialog::kResource, 129, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140,
                         141, 142, 143, PathSettingsDialog::kResource, 145, 146, 147, 148, 149, 151, 152, 153};
  for (int resource : windows) ExpectTopicInContents(resource);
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
