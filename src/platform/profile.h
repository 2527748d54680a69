#pragma once
// A private-profile settings file: "[SECTION]" lines and "KEY=value" lines.
//
// Sections and keys are found without regard to letter case; a write changes or adds one
// line and keeps every other line of the file byte for byte. The file is read anew on every
// call (nothing is cached) and replaced as a whole on a write, so a failed write never
// leaves a cut file behind. A missing or unreadable file reads as empty: every key takes
// its default.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tesselin::platform {

class ProfileFile {
 public:
  // String values are read into a buffer of 260 bytes: at most 259 bytes are used.
  static constexpr size_t kMaxValue = 259;

  explicit ProfileFile(std::filesystem::path hostPath) : path_(std::move(hostPath)) {}
  const std::filesystem::path& Path() const { return path_; }

  // The value of the first such key of the first such section, cut to kMaxValue bytes.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // The value's leading decimal digits; a value without one reads as 0, a missing key as
  // the fallback.
  int GetInt(std::string_view section, std::string_view key, int fallback) const;
  // GetInt for a value that may be negative: a "-" before the leading digits makes it so
  // (as WriteInt writes a negative value).
  int GetSignedInt(std::string_view section, std::string_view key, int fallback) const;
  // Every key of the section with its value, in file order.
  std::vector<std::pair<std::string, std::string>> Keys(std::string_view section) const;

  // Sets the key, adding the section and the key where they are missing. A value is one
  // line: it ends before its first CR or LF. False when the file could not be written; the
  // old file is then unchanged.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInt(std::string_view section, std::string_view key, int value);

 private:
  std::filesystem::path path_;
};

}  // namespace tesselin::platform
