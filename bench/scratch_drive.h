#pragma once
// Drive C on a temporary folder of its own, with the folders given, removed at the end.
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/dos_fs.h"

namespace tesselin::bench {

struct ScratchDrive {
  explicit ScratchDrive(std::initializer_list<std::filesystem::path> folders) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tesselin-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    for (const std::filesystem::path& folder : folders) std::filesystem::create_directories(root / folder);
    platform::DriveMap drives;
    drives.Set('C', root);
    platform::Dos().SetDriveMap(drives);
  }
  ~ScratchDrive() { std::filesystem::remove_all(root); }
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;
  std::filesystem::path root;
};

}  // namespace tesselin::bench
