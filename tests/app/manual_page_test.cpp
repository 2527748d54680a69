// The manual page and --help tell the same commands and options.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "app/options.h"

namespace tesselin {
namespace {

// The page's text with troff's escaped hyphens ("\-") as plain ones.
std::string ManualPage() {
  std::ifstream in(TESSELIN_SOURCE_DIR "/data/tesselin.1");
  std::stringstream text;
  text << in.rdbuf();
  std::string page = text.str();
  for (size_t at = 0; (at = page.find("\\-", at)) != std::string::npos;) page.erase(at, 1);
  return page;
}

// The options in a text: "--list", "--drive" (of "--drive X=DIR"), "-platform", each after a
// blank, a bracket, a comma, a bar or a quote.
std::set<std::string> Options(std::string_view text) {
  std::set<std::string> found;
  auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '-' || (i > 0 && std::string_view(" \t\n([,|\"").find(text[i - 1]) == std::string_view::npos))
      continue;
    size_t end = i;
    while (end < text.size() && text[end] == '-') ++end;
    if (end - i > 2 || end == text.size() || !lower(text[end])) continue;
    while (end < text.size() && (lower(text[end]) || text[end] == '-')) ++end;
    found.insert(std::string(text.substr(i, end - i)));
    i = end;
  }
  return found;
}

// The options the page gives a paragraph each: the terms of its tagged paragraphs (".TP"
// followed by ".B --list", ".BI --table PATH" or ".BR ...").
std::set<std::string> DescribedOptions(const std::string& page) {
  std::set<std::string> found;
  std::istringstream lines(page);
  std::string line, previous;
  while (std::getline(lines, line)) {
    if (previous == ".TP" && line.starts_with(".B"))
      for (const std::string& option : Options(line.substr(line.find(' ')))) found.insert(option);
    previous = line;
  }
  return found;
}

TEST(ManualPage, DescribesEveryOptionOfTheHelp) {
  const std::string page = ManualPage();
  ASSERT_FALSE(page.empty());
  const std::set<std::string> helpOptions = Options(HelpText());
  ASSERT_GE(helpOptions.size(), 7u);  // the four commands and the three options at least
  const std::set<std::string> described = DescribedOptions(page);
  const std::set<std::string> pageOptions = Options(page);
  for (const std::string& option : helpOptions) {
    // The program's own options have a paragraph each; the toolkit's are named.
    if (option.starts_with("--"))
      EXPECT_TRUE(described.count(option)) << option << " has no paragraph in the manual page";
    else
      EXPECT_TRUE(pageOptions.count(option)) << option << " is not in the manual page";
  }
  for (const std::string& option : described) EXPECT_TRUE(helpOptions.count(option)) << option << " is not in --help";
}

TEST(ManualPage, GivesTheSameDefaultSettingsFileAsTheHelp) {
  const std::string page = ManualPage();
  EXPECT_NE(std::string(HelpText()).find("$XDG_CONFIG_HOME/tesselin/TESSELIN.INI"), std::string::npos);
  EXPECT_NE(page.find("$XDG_CONFIG_HOME/tesselin/TESSELIN.INI"), std::string::npos);
}

}  // namespace
}  // namespace tesselin
