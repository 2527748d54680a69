/*
 * Gives the fuzz targets a private drive C, a fixed clock and a way to stop on a failed condition.
 * The first input written sets up the folder and the process-wide state; later ones reuse both, so
 * a file from an earlier input stays until it is overwritten or removed. An exit handler deletes
 * the folder.
 */
#include "input_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/clock.h"
#include "platform/dos_fs.h"

namespace tesselin::fuzz {
namespace {
// At namespace scope because an exit handler takes no arguments.
std::string rootFolder;

// The folder goes when the run ends normally (tools/fuzz.sh also removes its whole scratch
// folder, which holds it, after a crash).
void RemoveRoot() {
  std::error_code ec;
  std::filesystem::remove_all(rootFolder, ec);
}

std::filesystem::path Root() {
  static std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tesselin-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    rootFolder = pattern;
    std::atexit(RemoveRoot);
    ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    platform::DriveMap drives;
    drives.Set('C', pattern);
    platform::Dos().SetDriveMap(drives);
    // A fixed date keeps a run repeatable, whatever day it takes place.
    platform::SetNowForTest(platform::LocalNoon(1996, 3, 1));
    return std::filesystem::path(pattern);
  }();
  return root;
}
}  // namespace

void CheckAt(bool holds, const char* condition, const char* file, int line) {
  if (holds) return;
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

std::string PutInput(const std::string& dosPath, const uint8_t* data, size_t size) {
  // Has to come first: Resolve can find drive C only after Root has mapped it.
  Root();
  std::filesystem::path file = *platform::Dos().Resolve("C:" + dosPath);
  std::filesystem::create_directories(file.parent_path());
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return "C:" + dosPath;
}

}  // namespace tesselin::fuzz
