#pragma once
// Drive C on a temporary folder holding the title file \SCAN\FBIG.L01 of a forum FBIG: a
// header line and lines - 1 title lines, every 97th with the word "月面" in its title.
// \LIST\ is the forum's folder of room and library lists (empty).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "script/patrol_script.h"

namespace tesselin::bench {

class BigLibrary {
 public:
  explicit BigLibrary(int lines)
      : root_(std::filesystem::temp_directory_path() / ("tesselin-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(root_ / "SCAN");
    std::filesystem::create_directories(root_ / "LIST");
    platform::DriveMap drives;
    drives.Set('C', root_);
    platform::Dos().SetDriveMap(drives);
    script.scanDir = "C:\\SCAN\\";
    script.mesLibDir = "C:\\LIST\\";
    forum.name = "FBIG";
    std::ofstream out(root_ / "SCAN" / "FBIG.L01", std::ios::binary);
    out << platform::Sjis("番号   ファイル 登録日     サイズ タイトル") << "\r\n";
    const std::string title = platform::Sjis("星図の資料と観測の記録");
    for (int i = 1; i < lines; ++i) {
      char line[160];
      std::snprintf(line, sizeof line, "%4d  F%07d 96/02/20%8d ", i, i, 1000 + i % 50000);
      out << line << title << (i % 97 == 0 ? platform::Sjis(" 月面") : "") << "\r\n";
    }
  }
  ~BigLibrary() { std::filesystem::remove_all(root_); }
  BigLibrary(const BigLibrary&) = delete;
  BigLibrary& operator=(const BigLibrary&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  PatrolScript script;
  ForumEntry forum;

 private:
  std::filesystem::path root_;
};

}  // namespace tesselin::bench
