#pragma once
// Cases kept as folders, tests/cases/FORMAT/CASE/: input/ holds the files of drive C before
// the operation and expected/ those after it, with the bytes as Velkarin reads and writes
// them (Shift-JIS, CR LF). tests/cases/README.md tells what each format's cases hold.
#include <filesystem>
#include <string>
#include <vector>

#include "support/world.h"

namespace tesselin::testing {

// The case folders of a format, in name order; the test fails when there is none.
std::vector<std::filesystem::path> CaseFolders(const std::string& format);
// One case folder of a format.
std::filesystem::path CaseFolder(const std::string& format, const std::string& name);

// Copies the case's input/ onto drive C, every file dated 1996-02-20 at noon.
void CopyInput(const std::filesystem::path& caseFolder, const World& world);

// Compares every file of the case's expected/ with the file at its place on drive C, byte for
// byte; a file on drive C that neither input/ nor expected/ has fails the test too.
void ExpectOutput(const std::filesystem::path& caseFolder, const World& world);

// The bytes of a file of the case folder, by its path in the folder ("" when it is not there).
std::string CaseFile(const std::filesystem::path& caseFolder, const std::string& name);
// The lines of such a file, each ended by CR LF (a last line without its end counts too).
std::vector<std::string> CaseLines(const std::filesystem::path& caseFolder, const std::string& name);

}  // namespace tesselin::testing
