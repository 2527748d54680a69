// Library title files on any bytes: the lines read, marked, requested, searched and counted,
// then written back and read again, which must give the same lines.
#include <cstdlib>

#include "forum/library_titles.h"
#include "input_file.h"

namespace {
using namespace tesselin;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PutInput("\\S\\FSTAR.L05", data, size);
  TitleFile file;
  FUZZ_CHECK(LoadTitleFile("C:\\S\\", "FSTAR", 5, file) == TitleRead::Ok);
  FUZZ_CHECK(file.path == "C:\\S\\FSTAR.L05");
  // Holds every valid index plus the two just outside: with 3 lines it is 0, 1, 2, -1, 3. The
  // outer two must not be counted, so CountSelection has to give 3, not 5.
  std::vector<int> all;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    FUZZ_CHECK(!file.lines[i].empty() && file.lines[i].find('\n') == std::string::npos);
    all.push_back(static_cast<int>(i));
  }
  all.push_back(-1);
  all.push_back(static_cast<int>(file.lines.size()));
  // Taken before any marking: setting and clearing marks must leave the byte length of each line
  // as it was, which the loop after the second MarkTitles compares.
  std::vector<size_t> lengths;
  for (const std::string& line : file.lines) lengths.push_back(line.size());

  SelectionCount count = CountSelection(file.lines, all);
  FUZZ_CHECK(count.files == static_cast<int>(file.lines.size()));
  std::vector<int> found = FindTitles(file.lines, "");
  FUZZ_CHECK(found.size() == file.lines.size());
  if (!file.lines.empty()) {
    // Only the hits are checked, so a search that finds nothing passes.
    std::string needle = file.lines.back().substr(0, 3);
    for (int i : FindTitles(file.lines, needle)) FUZZ_CHECK(file.lines[i].find(needle) != std::string::npos);
  }
  MarkTitles(file.lines, all, true);
  DownloadRequests requests(5, "1:4");
  std::vector<int> requested = RequestTitles(file.lines, all, requests);
  FUZZ_CHECK(requests.Requested() == !requested.empty());
  MarkTitles(file.lines, all, false);
  for (size_t i = 0; i < file.lines.size(); ++i) FUZZ_CHECK(file.lines[i].size() == lengths[i]);
  GroupDigits(count.bytes);

  // Saves the lines as requesting and unmarking left them, so the comparison below is with these
  // and not with the input bytes.
  FUZZ_CHECK(WriteTitleFile(file.path, file.lines));
  TitleFile again;
  FUZZ_CHECK(LoadTitleFile("C:\\S\\", "FSTAR", 5, again) == TitleRead::Ok);
  FUZZ_CHECK(again.lines == file.lines);
  return 0;
}
