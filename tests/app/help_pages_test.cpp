// The help pages: a topic for every window of the program, reachable from the contents.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/window_registry.h"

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
