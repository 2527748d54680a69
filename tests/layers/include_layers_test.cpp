// The folders of src/ depend downwards only, read from their #include lines:
//   platform < ui < {script, settings} < {messages, table} < dialogs < {forum, mail, areas}
//   < app < qt < main.cpp
// Folders of one level include nothing of each other, and only qt/ and main.cpp include Qt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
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
  if (toLevel->second == fromLevel->second) return "a folder includes another of its own level";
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
  EXPECT_NE(Violation({"areas/bbs_board.h", "mail/mail_item.h", true}), "");
  EXPECT_NE(Violation({"script/patrol_script.cpp", "settings/settings.h", true}), "");
  EXPECT_NE(Violation({"messages/message_file.cpp", "dialogs/file_chooser_dialog.h", true}), "");
  EXPECT_NE(Violation({"app/main_dialog.cpp", "QListWidget", false}), "");
  EXPECT_NE(Violation({"extra/thing.cpp", "ui/ui.h", true}), "");
  EXPECT_EQ(Violation({"areas/area_dialog.h", "messages/message_file.h", true}), "");
  EXPECT_EQ(Violation({"forum/post_list_dialog.cpp", "messages/post_edit_dialog.h", true}), "");
  EXPECT_EQ(Violation({"app/window_registry.cpp", "forum/post_list_dialog.h", true}), "");
  EXPECT_EQ(Violation({"qt/dialog_window.cpp", "QListWidget", false}), "");
  EXPECT_EQ(Violation({"main.cpp", "qt/gui.h", true}), "");
  EXPECT_EQ(Violation({"script/copy_file.h", "string_view", false}), "");
}

// Each folder is a library of the top CMakeLists.txt, "tesselin_floor(folder below...)",
// that links only folders of lower levels: the build refuses what this test would.
TEST(IncludeLayersTest, EachFolderIsALibraryLinkedToLowerLevelsOnly) {
  std::ifstream in(fs::path(TESSELIN_SOURCE_DIR) / "CMakeLists.txt");
  const std::string cmake{std::istreambuf_iterator<char>(in), {}};
  static const std::regex floor(R"(\ntesselin_floor\(([a-z]+)([a-z ]*)\))");
  std::map<std::string, int> floors;
  for (std::sregex_iterator it(cmake.begin(), cmake.end(), floor), end; it != end; ++it) {
    const std::string folder = (*it)[1];
    ASSERT_TRUE(Levels().contains(folder)) << folder;
    floors[folder] = Levels().at(folder);
    std::istringstream below((*it)[2]);
    for (std::string dependency; below >> dependency;) {
      ASSERT_TRUE(Levels().contains(dependency)) << dependency;
      EXPECT_LT(Levels().at(dependency), Levels().at(folder)) << folder << " links " << dependency;
    }
  }
  for (const auto& [folder, level] : Levels())
    if (folder != "" && folder != "qt") {
      EXPECT_TRUE(floors.contains(folder)) << folder << " is no library";
    }
}

}  // namespace
}  // namespace tesselin
