// The script reader and writer on any bytes: Load, Save, and Load of what Save wrote.
#include <cstdlib>

#include "input_file.h"
#include "script/patrol_script.h"

namespace {

void Configure(tesselin::PatrolScript& script) {
  script.id = "FUZZ";
  for (std::string* dir :
       {&script.scriptDir, &script.scanDir, &script.mailDir, &script.forumDir, &script.patioHpDir, &script.mesLibDir}) {
    *dir = "C:\\V\\";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tesselin::fuzz::PutInput("\\V\\FUZZ.DAT", data, size);
  std::vector<tesselin::DroppedLine> dropped;
  tesselin::PatrolScript script;
  Configure(script);
  if (!script.Load(&dropped)) std::abort();  // an existing, readable file always loads
  if (!script.Save()) std::abort();
  tesselin::PatrolScript again;
  Configure(again);
  if (!again.Load()) std::abort();
  return 0;
}
