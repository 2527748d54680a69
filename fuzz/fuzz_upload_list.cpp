// The upload list on any bytes: its titles, every upload loaded, the first one written back
// as it was loaded, and an upload appended and deleted again, with the titles checked after
// each rewrite.
#include <cstdlib>

#include "forum/upload_list.h"
#include "input_file.h"
#include "platform/dos_fs.h"

namespace {
using namespace tesselin;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UploadList list(fuzz::PutInput("\\F\\IN.UPL", data, size));
  platform::Dos().Remove(list.BackupPath());
  std::vector<std::string> titles = list.Titles();
  const int count = static_cast<int>(titles.size());
  for (int k = 0; k <= count && k < 50; ++k) {
    UploadItem item;
    FUZZ_CHECK(list.Load(k, item));
    FUZZ_CHECK(k < count || item == UploadItem{});
  }
  if (count > 0) {
    UploadItem first;
    FUZZ_CHECK(list.Load(0, first));
    FUZZ_CHECK(list.Rewrite(0, &first) == RewriteResult::Rewritten);
    std::vector<std::string> after = list.Titles();
    FUZZ_CHECK(static_cast<int>(after.size()) == count && after[0] == first.title);
    UploadItem again;
    FUZZ_CHECK(list.Load(0, again) && again == first);
  }
  UploadItem added{12, "fuzz", "keys", "A.LZH", "A.DOC"};
  RewriteResult appended = list.Rewrite(count, &added);
  FUZZ_CHECK(appended == RewriteResult::Rewritten || appended == RewriteResult::Created);
  std::vector<std::string> grown = list.Titles();
  FUZZ_CHECK(static_cast<int>(grown.size()) == count + 1 && grown.back() == "fuzz");
  UploadItem loaded;
  FUZZ_CHECK(list.Load(count, loaded) && loaded == added);
  FUZZ_CHECK(list.Rewrite(count, nullptr) == RewriteResult::Rewritten);
  FUZZ_CHECK(static_cast<int>(list.Titles().size()) == count);
  FUZZ_CHECK(!platform::Dos().Exists(list.BackupPath()));
  return 0;
}
