// The folders of src/ depend downwards only, read from their #include lines:
//   platform < ui < {script, settings} < {messages, table} < dialogs < {forum, mail, areas}
//   < app < qt < main.cpp
// Folders of one level include nothing of each other, and only qt/ and main.cpp include Qt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace tesselin {
namespace {
namespace fs = std::filesystem;

const fs::path kSource = fs::path(TESSELIN_SOURCE_DIR) / "src";

// The level of each folder; main.cpp is the folder "".
const std::map<std::string, int>& Levels() {
  static const std::map<std::string, int> levels = {
      {"platform", 0}, {"ui", 1},   {"script", 2}, {"settings", 2}, {"messages", 3}, {"table", 3}, {"dialogs", 4},
      {"forum", 5},    {"mail", 5}, {"areas", 5},  {"app", 6},      {"qt", 7},       {"", 8},
  };
  return levels;
}

struct Include {
  std::string file;    // the including file, relative to src/
  std::string target;  // what it includes, as written
  bool quoted;         // "..." rather than <...>
};

std::vector<Include> Includes() {
  static const std::regex line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string text;
    std::smatch m;
    while (std::getline(in, text))
      if (std::regex_search(text, m, line))
        found.push_back({fs::relative(entry.path(), kSource).generic_string(), m[2], m[1] == "\""});
  }
  return found;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// Why the edge runs against the layers, or "" when it does not.
std::string Violation(const Include& include) {
  const std::string from = FolderOf(include.file);
  const auto fromLevel = Levels().find(from);
  if (fromLevel == Levels().end()) return "the folder " + from + " has no place in the layers";
  if (!include.quoted) {
    bool qt = include.target.starts_with("Q") || include.target.starts_with("qt");
    if (qt && from != "qt" && from != "") return "only qt/ and main.cpp include Qt";
    return "";
  }
  const std::string to = FolderOf(include.target);
  const auto toLevel = Levels().find(to);
  if (to.empty() || toLevel == Levels().end()) return "an include outside the folders of src/";
  if (to == from) return "";
  if (toLevel->second > fromLevel->second) return "a lower layer includes a higher one";
  // The message editor base is no window of its own: the BBS post editor derives from it.
  if (toLevel->second == fromLevel->second && include.target.ends_with("_dialog.h") &&
      include.target != "messages/message_editor_dialog.h")
    return "a window of a folder of the same level (join them in app/)";
  return "";
}

TEST(IncludeLayersTest, EveryIncludeRunsDownwards) {
  const std::vector<Include> includes = Includes();
  ASSERT_GT(includes.size(), 100u) << "the sources were not found in " << kSource;
  for (const Include& include : includes) {
    std::string why = Violation(include);
    EXPECT_EQ(why, "") << include.file << " includes " << include.target;
  }
}

TEST(IncludeLayersTest, TheRuleSeesEdgesAgainstTheOrder) {
  EXPECT_NE(Violation({"table/table_settings.cpp", "app/settings.h", true}), "");
  EXPECT_NE(Violation({"ui/dialog.h", "script/patrol_script.h", true}), "");
  EXPECT_NE(Violation({"areas/area_dialog.cpp", "forum/post_list_dialog.h", true}), "");
  EXPECT_NE(Violation({"app/main_dialog.cpp", "QListWidget", false}), "");
  EXPECT_NE(Violation({"extra/thing.cpp", "ui/ui.h", true}), "");
  EXPECT_EQ(Violation({"areas/area_dialog.h", "messages/message_file.h", true}), "");
  EXPECT_EQ(Violation({"app/window_registry.cpp", "forum/post_list_dialog.h", true}), "");
  EXPECT_EQ(Violation({"qt/dialog_window.cpp", "QListWidget", false}), "");
  EXPECT_EQ(Violation({"main.cpp", "qt/gui.h", true}), "");
  EXPECT_EQ(Violation({"script/copy_file.h", "string_view", false}), "");
}

}  // namespace
}  // namespace tesselin
