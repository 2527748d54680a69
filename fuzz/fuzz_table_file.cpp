// The table file on any bytes: reading, the check, and a rewrite that reads back to the same
// directories.
#include <cstdlib>

#include "input_file.h"
#include "table/table_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tesselin::TableSettings;
  std::string path = tesselin::fuzz::PutInput("\\IN.TBL", data, size);
  TableSettings table;
  table.tablePath = path;
  if (!table.ReadTable()) return 0;
  if (!table.CheckTable()) return 0;
  if (!table.WriteTable()) return 0;
  TableSettings again;
  again.tablePath = path;
  if (!again.ReadTable() || !again.CheckTable()) std::abort();
  if (again.scriptDir != table.scriptDir || again.mailDir != table.mailDir || again.forumDir != table.forumDir ||
      again.patioHpDir != table.patioHpDir || again.mesLibDir != table.mesLibDir ||
      again.scanDir + again.scanSuffix != table.scanDir + table.scanSuffix)
    std::abort();
  return 0;
}
