#pragma once
// A small world of files for a test: a temporary folder mapped as drive C, a settings
// folder and a state folder (XDG_STATE_HOME), a fixed clock, and helpers to write and read files by their DOS paths.
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace tesselin::testing {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // Host path of a DOS path on drive C ("C:\V\A.DAT" or "\V\A.DAT").
  std::filesystem::path Host(std::string_view dosPath) const;
  // Writes bytes exactly as given (folders are created).
  void Write(std::string_view dosPath, std::string_view bytes) const;
  // Writes lines with CR LF after each.
  void WriteLines(std::string_view dosPath, std::initializer_list<std::string_view> lines) const;
  std::string Read(std::string_view dosPath) const;
  bool Exists(std::string_view dosPath) const;
  void MakeDir(std::string_view dosPath) const;
  // Sets the file's modification time.
  void Touch(std::string_view dosPath, std::time_t when) const;
  // Another program's edit: the first `from` in the file becomes `to`, written in place (the
  // same file). With keepTime its modification time is set back to what it was, as after an
  // edit within one tick of the clock.
  void EditInPlace(std::string_view dosPath, std::string_view from, std::string_view to, bool keepTime) const;
  // From now on the settings file cannot be read or written, even by root: its folder is
  // a plain file (each new world has its own settings folder again).
  void BlockSettings() const;

 private:
  std::filesystem::path root_;
};

// The bytes of a host file (empty when it cannot be read).
std::string ReadHost(const std::filesystem::path& path);

// Joins lines with CR LF after each, as the program writes them.
std::string CrLf(std::initializer_list<std::string_view> lines);

}  // namespace tesselin::testing
