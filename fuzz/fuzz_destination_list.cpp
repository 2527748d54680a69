// The destination list of personal mail on any bytes: the lines read, written back and read
// again give the same lines, and each splits into a number and a note that make it again.
#include <cstdlib>

#include "input_file.h"
#include "mail/destination_list.h"

namespace {
using namespace tesselin;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines = ReadDestinationFile(fuzz::PutInput("\\L\\MAIL.MES", data, size));
  for (const std::string& line : lines) {
    FUZZ_CHECK(!line.empty() && line.find('\n') == std::string::npos);
    Destination split = SplitDestinationLine(line);
    FUZZ_CHECK(split.number.find_first_of(" \t") == std::string::npos);
    FUZZ_CHECK(line.starts_with(split.number) && line.ends_with(split.note));
  }
  std::vector<std::string> sorted;
  for (const std::string& line : lines) AddSorted(sorted, line);
  for (size_t i = 1; i < sorted.size(); ++i) FUZZ_CHECK(!DestinationBefore(sorted[i], sorted[i - 1]));
  FUZZ_CHECK(WriteDestinationFile("C:\\L\\COPY.MES", sorted));
  std::vector<std::string> back = ReadDestinationFile("C:\\L\\COPY.MES");
  FUZZ_CHECK(back == sorted);
  return 0;
}
