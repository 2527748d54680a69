#include "platform/profile.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <system_error>

#include "platform/codec.h"
#include "platform/file_error.h"
#include "platform/text_file.h"
#include "platform/write_lock.h"

namespace tesselin::platform {
namespace fs = std::filesystem;

namespace {

struct Line {
  std::string_view text;  // without its line end
  std::string_view end;   // "\r\n", "\n" or nothing (last line)
};

// The file's bytes: empty when there is no file (a link to none, or a path through a file,
// counts as none); nothing when a file is there that cannot be read (a write must then not
// replace it with a file that lost its other lines).
std::optional<std::string> ReadFile(const fs::path& path) {
  OpenResult opened = OpenResult::Missing;
  std::optional<std::string> bytes = ReadFileBytes(path, &opened);
  if (opened == OpenResult::Missing) return std::string();
  return bytes;
}

std::string ReadAll(const fs::path& path) { return ReadFile(path).value_or(std::string()); }

std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  while (!bytes.empty()) {
    size_t lf = bytes.find('\n');
    size_t next = lf == std::string_view::npos ? bytes.size() : lf + 1;
    std::string_view line = bytes.substr(0, lf == std::string_view::npos ? bytes.size() : lf);
    size_t textEnd = line.size();
    if (lf != std::string_view::npos && textEnd > 0 && line[textEnd - 1] == '\r') --textEnd;
    lines.push_back({line.substr(0, textEnd), bytes.substr(textEnd, next - textEnd)});
    bytes.remove_prefix(next);
  }
  return lines;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Section and key names match as Windows ANSI matches them: single-byte letters without
// regard to case, double-byte characters by their bytes (ア 83 41 is not ヂ 83 61).
bool SameName(std::string_view a, std::string_view b) { return a.size() == b.size() && AnsiUpper(a) == AnsiUpper(b); }

// The name of a section line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view text) {
  text = Trim(text);
  if (text.size() < 2 || text.front() != '[') return std::nullopt;
  size_t close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(text.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key, value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view text) {
  std::string_view trimmed = Trim(text);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1))};
}

// The lines [first, last) of the first section of that name; nothing when it is missing.
// first is the section line itself.
std::optional<std::pair<size_t, size_t>> FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    auto name = SectionName(lines[i].text);
    if (!name || !SameName(*name, section)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end].text)) ++end;
    return std::make_pair(i, end);
  }
  return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<Line>& lines, std::pair<size_t, size_t> range, std::string_view key) {
  for (size_t i = range.first + 1; i < range.second; ++i) {
    auto parsed = ParseKeyLine(lines[i].text);
    if (parsed && SameName(parsed->key, key)) return i;
  }
  return std::nullopt;
}

std::string Cut(std::string_view value) { return std::string(value.substr(0, ProfileFile::kMaxValue)); }

// The leading decimal digits of text, at most INT_MAX; 0 when it has none.
int LeadingDigits(std::string_view text) {
  long long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
    if (number > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(number);
}

}  // namespace

std::optional<std::string> ProfileFile::Get(std::string_view section, std::string_view key) const {
  std::string bytes = ReadAll(path_);
  std::vector<Line> lines = SplitLines(bytes);
  auto range = FindSection(lines, section);
  if (!range) return std::nullopt;
  auto index = FindKey(lines, *range, key);
  if (!index) return std::nullopt;
  return Cut(ParseKeyLine(lines[*index].text)->value);
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view fallback) const {
  auto value = Get(section, key);
  return value ? *value : Cut(fallback);
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int fallback) const {
  auto value = Get(section, key);
  return value ? LeadingDigits(*value) : fallback;
}

int ProfileFile::GetSignedInt(std::string_view section, std::string_view key, int fallback) const {
  auto value = Get(section, key);
  if (!value) return fallback;
  std::string_view text = *value;
  if (!text.starts_with('-')) return LeadingDigits(text);
  return -LeadingDigits(text.substr(1));
}

std::vector<std::pair<std::string, std::string>> ProfileFile::Keys(std::string_view section) const {
  std::string bytes = ReadAll(path_);
  std::vector<Line> lines = SplitLines(bytes);
  std::vector<std::pair<std::string, std::string>> keys;
  auto range = FindSection(lines, section);
  if (!range) return keys;
  for (size_t i = range->first + 1; i < range->second; ++i)
    if (auto parsed = ParseKeyLine(lines[i].text); parsed && !parsed->key.empty())
      keys.emplace_back(std::string(parsed->key), Cut(parsed->value));
  return keys;
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  value = value.substr(0, value.find_first_of("\r\n"));
  // From the read to the rename no other copy of the program writes the file. A folder that
  // is not there yet is made below, and has nobody to wait for.
  WriteLock lock;
  if (!lock.Acquire(path_) && LastFileError().kind == FileError::Kind::Busy) return false;
  const std::optional<std::string> existing = ReadFile(path_);
  if (!existing) return false;
  const std::string& old = *existing;
  std::vector<Line> lines = SplitLines(old);
  std::string keyLine = std::string(key) + "=" + std::string(value);

  std::string out;
  out.reserve(old.size() + keyLine.size() + section.size() + 8);
  auto append = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      out += lines[i].text;
      out += lines[i].end;
    }
  };
  // Lines added after a last line without a line end need one first.
  auto endLine = [&] {
    if (!out.empty() && out.back() != '\n') out += "\r\n";
  };

  auto range = FindSection(lines, section);
  if (!range) {
    append(0, lines.size());
    endLine();
    if (!out.empty()) out += "\r\n";
    out += "[" + std::string(section) + "]\r\n" + keyLine + "\r\n";
  } else if (auto index = FindKey(lines, *range, key)) {
    std::string_view oldKey = ParseKeyLine(lines[*index].text)->key;
    append(0, *index);
    out += std::string(oldKey) + "=" + std::string(value);
    out += lines[*index].end.empty() && *index + 1 < lines.size() ? "\r\n" : lines[*index].end;
    append(*index + 1, lines.size());
  } else {
    // After the section's last line that is not blank.
    size_t at = range->second;
    while (at > range->first + 1 && Trim(lines[at - 1].text).empty()) --at;
    append(0, at);
    endLine();
    out += keyLine + "\r\n";
    append(at, lines.size());
  }
  if (out == old) return true;

  std::error_code ec;
  if (path_.has_parent_path() && !fs::is_directory(path_.parent_path(), ec)) {
    fs::create_directories(path_.parent_path(), ec);
    if (ec) {
      SetLastFileError(FileError::Kind::System, ec.value());
      return false;
    }
  }
  FileReplacement replacement;
  return replacement.BeginHost(path_) && replacement.Writer().WriteBytes(out) && replacement.Commit();
}

bool ProfileFile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

}  // namespace tesselin::platform
