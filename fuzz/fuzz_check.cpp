// The analysis of "tesselin --check" on any bytes: the input, cut in two at its first NUL
// byte, is the script and the content of every file its entries may name (message, upload,
// title, destination, board and post files); the check reads them all and reports.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/options.h"
#include "input_file.h"
#include "platform/dos_fs.h"

namespace {
using namespace tesselin;

constexpr const char kTable[] =
    " A$ = C:\\V\\\r\n B$ = C:\\V\\SCAN\\\r\n C$ = C:\\V\\MAIL\\\r\n D$ = C:\\V\\FORUM\\\r\n"
    " E$ = C:\\V\\PATIO\\\r\n R$ = C:\\V\\LIST\\\r\n";
constexpr const char* kFiles[] = {
    "\\V\\FORUM\\FSTAR.SYM", "\\V\\FORUM\\FSTAR.BUL", "\\V\\FORUM\\FSTAR.M01", "\\V\\FORUM\\FSTAR.UPL",
    "\\V\\SCAN\\FSTAR.L01",  "\\V\\LIST\\FSTAR.MES",  "\\V\\LIST\\FSTAR.LIB",  "\\V\\LIST\\MAIL.MES",
    "\\V\\MAIL\\MAIL.NEW",   "\\V\\PATIO\\BBS.1",     "\\V\\PATIO\\BBS.12",
};

const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t scriptSize = nul ? static_cast<size_t>(nul - data) : size;
  const uint8_t* rest = nul ? nul + 1 : data + size;
  const size_t restSize = static_cast<size_t>(data + size - rest);
  const std::string table = fuzz::PutInput("\\V\\ID.TBL", Bytes(kTable), sizeof kTable - 1);
  fuzz::PutInput("\\V\\ID.DAT", data, scriptSize);
  for (const char* file : kFiles) fuzz::PutInput(file, rest, restSize);
  static const std::string root = platform::Dos().Resolve("C:\\")->string();

  ParsedOptions parsed = ParseOptions(
      {"tesselin", "--settings", root + "/fuzz.ini", "--drive", "C=" + root, "--table", "C:\\V\\ID.TBL", "--check"});
  std::FILE* sink = std::fopen("/dev/null", "w");
  if (!sink) std::abort();
  if (std::optional<Options> options = TakeOptions(std::move(parsed), sink)) {
    int status = RunCommand(*options, sink, sink);
    if (status != kExitOk && status != kExitFailed) std::abort();
  }
  std::fclose(sink);
  return 0;
}
