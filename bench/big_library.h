#pragma once
// Drive C on a temporary folder holding the title file \SCAN\FBIG.L01 of a forum FBIG: a
// header line and lines - 1 title lines, every 97th with the word "月面" in its title.
// \LIST\ is the forum's folder of room and library lists (empty).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "scratch_drive.h"
#include "script/patrol_script.h"

namespace tesselin::bench {

class BigLibrary {
 public:
  explicit BigLibrary(int lines) : drive_{"SCAN", "LIST"} {
    script.scanDir = "C:\\SCAN\\";
    script.mesLibDir = "C:\\LIST\\";
    forum.name = "FBIG";
    std::ofstream out(Root() / "SCAN" / "FBIG.L01", std::ios::binary);
    out << platform::Sjis("番号   ファイル 登録日     サイズ タイトル") << "\r\n";
    const std::string title = platform::Sjis("星図の資料と観測の記録");
    for (int i = 1; i < lines; ++i) {
      char line[160];
      std::snprintf(line, sizeof line, "%4d  F%07d 96/02/20%8d ", i, i, 1000 + i % 50000);
      out << line << title << (i % 97 == 0 ? platform::Sjis(" 月面") : "") << "\r\n";
    }
  }
  const std::filesystem::path& Root() const { return drive_.root; }
  PatrolScript script;
  ForumEntry forum;

 private:
  ScratchDrive drive_;
};

}  // namespace tesselin::bench
