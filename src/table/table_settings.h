#pragma once
// Velkarin's table file (ID + ".TBL"): its variables as the program reads them, the check
// of the required ones, and the rewrite that keeps Velkarin's other lines.
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_stamp.h"
#include "platform/text_file.h"
#include "script/table_folders.h"

namespace tesselin {

class PatrolScript;

// The ID and the folders, with the table's path, the rest of B$ and the options of S$.
class TableSettings : public TableFolders {
 public:
  std::string tablePath;       // DOS path of the table file
  std::string scanSuffix;      // B$ from its first "No." on; "No.2" when it has none
  bool dontPageOff = false;    // S$ holds "PAGE:OFF"
  bool dontSendOff = false;    // S$ holds "SEND:OFF"
  bool dontPauseOff = false;   // S$ holds "PAUSE:OFF"
  bool errorFinish = false;    // S$ holds "ERR:FIN"
  bool pageOffAsRead = false;  // "PAGE:OFF" stood in S$ when the file was read

  // Reads tablePath; false (and nothing changed) when it cannot be opened or reading it
  // fails part way.
  bool ReadTable();
  // Whether the required variables are present; fills in mesLibDir.
  bool CheckTable();
  // ReadTable and CheckTable, and id from the file name; false when either fails.
  bool ReadValidTable();
  // id: the table file's name without folder and extension.
  void TakeIdFromPath();
  // Rewrites the table file with the current values; false, with the file unchanged, when
  // a required directory is empty or the file cannot be read or replaced. The settings
  // (RecordTablePath) and the script (TakeNewPageOff) are the caller's to update.
  bool WriteTable();
  // Whether the table file is still the one ReadTable read or WriteTable wrote (identity,
  // size, time and bytes), or holds its bytes again; true when tablePath names another file,
  // or none was read.
  bool UnchangedOnDisk() const;

  // The required variables that are empty, by their names ("A$", "B$", ...).
  std::vector<std::string> MissingVariables() const;

 private:
  bool ReadVariables(platform::ChunkReader& reader);
  void StampFile(const platform::FileStamp& stamp);

  platform::StampedFile read_;  // the file as it was read or last written
};

// After a WriteTable: a PAGE:OFF that the table sets anew (it did not stand in the file when
// it was read) makes the script write a "MODE:" line with "PAGE:OFF ".
void TakeNewPageOff(const TableSettings& table, PatrolScript& script);

// One step of WriteTable: carries the letter's comment lines ("*" and the letter) and then
// either writes the new value (dropping the old lines of the letter) or, without a value,
// carries the old lines over.
bool WriteVariable(platform::TextWriter& file, std::list<std::string>& lines, char letter,
                   std::optional<std::string_view> value);

// The messages and captions of the table check, in Shift-JIS.
namespace table_texts {
const std::string& MissingVariables();  // follows the table path
const std::string& Caption();           // "Velkarin.TBL"
const std::string& PlaceholderLine();   // "DAY WEEK 仮置きデータ"
// Why WriteTable failed, with the table's path: an empty required folder, or the file.
std::string WriteFailedMessage(const TableSettings& table);
}  // namespace table_texts

}  // namespace tesselin
