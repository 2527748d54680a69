/*
 * Runs file tests from case folders on disk. CopyInput puts a case's input on the World's drive C,
 * the test then runs its operation, and ExpectOutput compares the drive with what the case
 * expects. FilesUnder lists both sides by relative path, so a case's file and its place on the
 * drive share one name.
 */
#include "support/case_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/clock.h"

namespace tesselin::testing {
namespace fs = std::filesystem;
namespace {

// The files under a folder, by their paths relative to it ("V/TEST.DAT").
std::set<std::string> FilesUnder(const fs::path& folder) {
  std::set<std::string> files;
  // A missing folder counts as an empty one, where the iterator would throw.
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).generic_string());
  return files;
}

fs::path FormatFolder(const std::string& format) { return fs::path(TESSELIN_SOURCE_DIR) / "tests" / "cases" / format; }

}  // namespace

fs::path CaseFolder(const std::string& format, const std::string& name) { return FormatFolder(format) / name; }

std::vector<fs::path> CaseFolders(const std::string& format) {
  const fs::path root = FormatFolder(format);
  std::vector<fs::path> cases;
  if (fs::is_directory(root))
    for (const auto& entry : fs::directory_iterator(root))
      if (entry.is_directory()) cases.push_back(entry.path());
  // The iterator gives no fixed order; sorting makes each run take the cases alike.
  std::sort(cases.begin(), cases.end());
  if (cases.empty()) ADD_FAILURE() << "no cases in " << root;
  return cases;
}

void CopyInput(const fs::path& caseFolder, const World& world) {
  for (const std::string& file : FilesUnder(caseFolder / "input")) {
    world.Write(file, ReadHost(caseFolder / "input" / file));
    // Comes after Write, which would set the time anew.
    world.Touch(file, platform::LocalNoon(1996, 2, 20));
  }
}

void ExpectOutput(const fs::path& caseFolder, const World& world) {
  const std::set<std::string> expected = FilesUnder(caseFolder / "expected");
  for (const std::string& file : expected) {
    SCOPED_TRACE(file);
    // ReadHost gives "" for a missing file, which would pass for an empty expected one.
    ASSERT_TRUE(fs::is_regular_file(world.Root() / "c" / file)) << "not written";
    EXPECT_EQ(ReadHost(world.Root() / "c" / file), ReadHost(caseFolder / "expected" / file));
  }
  const std::set<std::string> input = FilesUnder(caseFolder / "input");
  for (const std::string& file : FilesUnder(world.Root() / "c"))
    EXPECT_TRUE(expected.count(file) || input.count(file)) << file << " is left on the drive";
}

std::string CaseFile(const fs::path& caseFolder, const std::string& name) { return ReadHost(caseFolder / name); }

std::vector<std::string> CaseLines(const fs::path& caseFolder, const std::string& name) {
  const std::string text = CaseFile(caseFolder, name);
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // Steps over CR LF. For "a\r\nb" (size 4) the first line ends at 1 and start becomes 3; the
    // second ends at 4 and start becomes 6, past the size, which stops the loop.
    start = end + 2;
  }
  return lines;
}

}  // namespace tesselin::testing
