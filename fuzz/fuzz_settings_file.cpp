// The settings file on any bytes: every key reads, and a write changes only its own line.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path path = std::filesystem::temp_directory_path() / "tesselin-fuzz-settings.ini";
  {
    // The inner block closes the stream, which flushes the bytes to the file before the profile is
    // opened on it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  tesselin::platform::ProfileFile profile(path);
  // Kept from before the write, to show below that changing LEN leaves TABLE alone. The two reads
  // that follow have no expected value; they only have to return.
  std::string table = profile.GetString("FILE", "TABLE", "*.TBL");
  profile.GetInt("EDIT", "LEN", 0);
  profile.Keys("DRIVES");
  if (table.size() > tesselin::platform::ProfileFile::kMaxValue) std::abort();
  if (!profile.WriteInt("EDIT", "LEN", 72)) std::abort();
  if (profile.GetInt("EDIT", "LEN", 0) != 72) std::abort();
  if (profile.GetString("FILE", "TABLE", "*.TBL") != table) std::abort();
  return 0;
}
