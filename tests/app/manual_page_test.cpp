// The manual page and --help tell the same commands and options.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/options.h"

namespace tesselin {
namespace {

// The page's text with troff's escaped hyphens ("\-") as plain ones.
std::string ManualPage() {
  std::ifstream in(TESSELIN_SOURCE_DIR "/data/tesselin.1");
  std::stringstream text;
  text << in.rdbuf();
  return std::regex_replace(text.str(), std::regex(R"(\\-)"), "-");
}

std::set<std::string> Options(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.insert((*it)[1]);
  return found;
}

// "--list", "--drive" and "-h" as they stand in a text.
const std::regex kOption(R"((?:^|[\s(\[,|])(--?[a-z][a-z-]*))");
// The options the page describes: the terms of its tagged paragraphs (".TP" then ".B --list").
const std::regex kPageTerm(R"(\.TP\n\.B[IR]? ([^\n]*))");

TEST(ManualPage, NamesEveryOptionOfTheHelp) {
  const std::string page = ManualPage();
  ASSERT_FALSE(page.empty());
  const std::set<std::string> helpOptions = Options(HelpText(), kOption);
  ASSERT_GE(helpOptions.size(), 7u);  // the four commands and the three options at least
  std::set<std::string> described;
  for (const std::string& term : Options(page, kPageTerm))
    for (const std::string& option : Options(" " + term, kOption)) described.insert(option);
  for (const std::string& option : helpOptions) EXPECT_TRUE(described.count(option)) << option << " is not described";
  for (const std::string& option : described) EXPECT_TRUE(helpOptions.count(option)) << option << " is not in --help";
}

TEST(ManualPage, GivesTheSameDefaultSettingsFileAsTheHelp) {
  const std::string page = ManualPage();
  EXPECT_NE(std::string(HelpText()).find("$XDG_CONFIG_HOME/tesselin/TESSELIN.INI"), std::string::npos);
  EXPECT_NE(page.find("$XDG_CONFIG_HOME/tesselin/TESSELIN.INI"), std::string::npos);
}

}  // namespace
}  // namespace tesselin
