#pragma once
// Finding a valid table file with the user's help, at start-up and when the user switches
// tables, and recording the one in use in the settings.
#include <string>
#include <vector>

#include "table/table_settings.h"
#include "ui/services.h"

namespace tesselin {

// Makes the table valid: reads its path, or the recorded one when it has none; on a file
// that cannot be read or lacks a required variable, the user is told and asked for another
// (without a chooser every choice counts as cancelled) until one is valid. False when the
// user gives up; the table then holds the last path tried.
bool EnsureTable(TableSettings& table, ui::Services& services);

// The table files on the mapped drives, for a first start (a search of a few folder levels
// and about a second): DOS paths in capitals, the shallowest first.
std::vector<std::string> FindTables();

// Records the table's path in the settings (nothing is written when it is recorded
// already). A failure is told to the user with the settings file's path; false then.
bool RecordTablePath(const std::string& tablePath, ui::Ui& ui);

// Before a file that changed on disk since the program read it is written over: the user
// is told which file it is and chooses. True: write over it. False: keep the file on disk
// (the caller goes back to its window, keeping what the user typed).
bool OverwriteChangedFile(const std::string& dosPath, const std::string& caption, ui::Ui& ui);

namespace table_texts {
// The question of OverwriteChangedFile, for the file's DOS path.
std::string ChangedOnDiskQuestion(const std::string& dosPath);
const std::string& ChooserCaption();
const std::string& GiveUpQuestion();
}  // namespace table_texts

}  // namespace tesselin
