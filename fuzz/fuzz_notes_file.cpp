// The notes file of an upload on any bytes: the title and keys it fills are whole
// characters and fit the lines of the upload list, which read them back unchanged.
#include <cstdlib>

#include "forum/upload_list.h"
#include "input_file.h"
#include "platform/codec.h"

namespace {
using namespace tesselin;

// The text ends on a character boundary and holds no line end.
void CheckField(const std::string& text, size_t limit) {
  FUZZ_CHECK(text.size() <= limit && text.find('\n') == std::string::npos);
  size_t i = 0;
  while (i < text.size()) i += platform::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  FUZZ_CHECK(i == text.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UploadItem item{0, "old", "old", "A.LZH", "A.DOC"};
  FillFromNotesFile(fuzz::PutInput("\\F\\N.DOC", data, size), item);
  CheckField(item.title, MaxFieldBytes("DATA:"));
  CheckField(item.keys, MaxFieldBytes("KEY:"));
  // What the fill gives, the upload list keeps.
  UploadList list("C:\\F\\NOTES.UPL");
  list.Rewrite(0, nullptr);
  FUZZ_CHECK(list.Rewrite(0, &item) == RewriteResult::Created);
  UploadItem back;
  FUZZ_CHECK(list.Load(0, back));
  FUZZ_CHECK(back == item);
  FUZZ_CHECK(list.Rewrite(0, nullptr) == RewriteResult::Rewritten);
  return 0;
}
