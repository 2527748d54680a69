/*
 * Keeps the program's settings in a profile file of sections and keys, and turns the line length,
 * the edit font and the drive entries into the forms the program uses. Reads and writes go through
 * a ProfileFile opened on the path in force at that moment, so a path chosen with SetSettingsPath
 * must be set before the first read that should see it. Texts for message boxes are built in code
 * page 932, while the line-length report is UTF-8.
 */
#include "settings/settings.h"

#include <climits>

#include "platform/codec.h"
#include "platform/profile.h"
#include "platform/user_folders.h"

namespace tesselin {
namespace fs = std::filesystem;
using platform::Sjis;

namespace {
// Made at the first call, so it can be used however early another file's initialiser asks. No lock
// guards it: set the path before other threads use the settings.
std::optional<fs::path>& ChosenPath() {
  static std::optional<fs::path> path;
  return path;
}

platform::ProfileFile Profile() { return platform::ProfileFile(SettingsPath()); }

// A decimal integer after optional blanks and a sign, as the C library reads one; nothing
// when no digit follows. Values beyond 32 bits are clamped.
std::optional<long long> ReadNumber(std::string_view& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  size_t digits = i;
  long long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Growth stops once the value passes INT_MAX, so no run of digits can overflow it, yet the
    // remaining digits are still consumed. "99999999999" stops growing at 9999999999 and ends as
    // 2147483647.
    if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    ++i;
  }
  // The text is left as it was, even when blanks or a sign were passed over.
  if (i == digits) return std::nullopt;
  text.remove_prefix(i);
  // The negative limit is one larger, so "-2147483648" comes through exactly.
  if (value > INT_MAX) value = negative ? static_cast<long long>(INT_MAX) + 1 : INT_MAX;
  return negative ? -value : value;
}

// The first bytes of the face, never cutting a double-byte character in two.
std::string CutFace(std::string_view face) {
  constexpr size_t kMaxFace = 31;
  size_t end = 0;
  while (end < face.size()) {
    size_t width = platform::IsLeadByte(static_cast<unsigned char>(face[end])) ? 2 : 1;
    // A double-byte character starting at offset 30 would end at 32, so the face stops at 30
    // bytes. A lead byte with nothing after it is dropped too.
    if (end + width > kMaxFace || end + width > face.size()) break;
    end += width;
  }
  return std::string(face.substr(0, end));
}
}  // namespace

fs::path DefaultSettingsPath() {
  return platform::UserFolder("XDG_CONFIG_HOME", ".config") / "tesselin" / std::string(settings::kFileName);
}

void SetSettingsPath(std::optional<fs::path> path) { ChosenPath() = std::move(path); }

fs::path SettingsPath() { return ChosenPath() ? *ChosenPath() : DefaultSettingsPath(); }

int GetSettingInt(std::string_view section, std::string_view key, int fallback) {
  return Profile().GetInt(section, key, fallback);
}

int GetSignedSettingInt(std::string_view section, std::string_view key, int fallback) {
  return Profile().GetSignedInt(section, key, fallback);
}

bool WriteSettingInt(std::string_view section, std::string_view key, int value) {
  return Profile().WriteInt(section, key, value);
}

std::string GetSettingString(std::string_view section, std::string_view key, std::string_view fallback) {
  return Profile().GetString(section, key, fallback);
}

bool WriteSettingString(std::string_view section, std::string_view key, std::string_view value) {
  return Profile().WriteString(section, key, value);
}

namespace {

// The settings file's path for a message box.
std::string SettingsPathText() {
  const std::string path = SettingsPath().string();
  // A path that has no form in code page 932 is shown unconverted.
  return platform::Utf8ToCp932(path).value_or(path);
}

}  // namespace

std::string SettingsNotWrittenMessage() { return Sjis("設定ファイルに書き込めませんでした\n") + SettingsPathText(); }

LineLengthSetting ReadLineLength() {
  LineLengthSetting setting;
  int length = GetSettingInt(settings::kEdit, settings::kLen, 0);
  // A missing key reads as 0 as well, and both leave the setting at its defaults.
  if (length == 0) return setting;
  if (length > kMaxLineLength) {
    // Read again as text, so that the message can quote the value as the file has it.
    setting.refused = GetSettingString(settings::kEdit, settings::kLen, "");
    return setting;
  }
  setting.length = length;
  setting.recorded = true;
  return setting;
}

std::string LineLengthRefusedMessage(const std::string& value) {
  return Sjis("設定ファイルの [EDIT] LEN=") + value + Sjis(" は 1 から 99 の範囲にありません\n") +
         Sjis("1行の文字数は ") + std::to_string(settings::kDefaultLineLength) + Sjis(" にします\n") +
         SettingsPathText();
}

std::string LineLengthRefusedReport(const std::string& value) {
  return "settings file " + SettingsPath().string() + ": [EDIT] LEN=" + platform::Cp932ToUtf8(value) +
         " is outside 1 to 99: the line length is " + std::to_string(settings::kDefaultLineLength);
}

void TellSettingsNotWritten(ui::Ui& ui) {
  ui.MessageBox(SettingsNotWrittenMessage(), ui::kProgramName, ui::Buttons::Ok, ui::Icon::Warning);
}

void ReportSettingsNotWritten(std::FILE* err) {
  std::fprintf(err, "tesselin: the settings could not be written to %s\n", SettingsPath().c_str());
}

// The text is the face, then up to nine numbers, each after a comma. Without a comma the other
// fields keep their LogicalFont defaults; with one, numbers that are missing become 0.
platform::LogicalFont ParseEditFont(std::string_view text) {
  platform::LogicalFont font;
  size_t comma = text.find(',');
  font.face = CutFace(text.substr(0, comma));
  if (comma == std::string_view::npos) return font;
  std::string_view rest = text.substr(comma);
  long long numbers[9] = {};
  for (long long& number : numbers) {
    // The first malformed field ends the reading: "F,12,,400" gives height 12 and weight 0, and
    // "F,12x,5" gives height 12 and width 0.
    if (rest.empty() || rest.front() != ',') break;
    rest.remove_prefix(1);
    auto value = ReadNumber(rest);
    if (!value) break;
    number = *value;
  }
  font.height = static_cast<int32_t>(numbers[0]);
  font.width = static_cast<int32_t>(numbers[1]);
  font.escapement = static_cast<int32_t>(numbers[2]);
  font.orientation = static_cast<int32_t>(numbers[3]);
  font.weight = static_cast<int32_t>(numbers[4]);
  font.italic = static_cast<uint8_t>(numbers[5] & 0xFF);
  font.underline = static_cast<uint8_t>(numbers[6] & 0xFF);
  font.strikeout = static_cast<uint8_t>(numbers[7] & 0xFF);
  font.charset = static_cast<uint8_t>(numbers[8] & 0xFF);
  return font;
}

// The order must stay that of the numbers in ParseEditFont, which tells them apart by position
// alone. The casts give the braced list a single element type.
std::string FormatEditFont(const platform::LogicalFont& font) {
  std::string text = font.face;
  for (long long number : {static_cast<long long>(font.height), static_cast<long long>(font.width),
                           static_cast<long long>(font.escapement), static_cast<long long>(font.orientation),
                           static_cast<long long>(font.weight), static_cast<long long>(font.italic),
                           static_cast<long long>(font.underline), static_cast<long long>(font.strikeout),
                           static_cast<long long>(font.charset)}) {
    text += ',';
    text += std::to_string(number);
  }
  return text;
}

void ApplyDriveSettings(platform::DriveMap& map) {
  for (const auto& [key, value] : Profile().Keys(settings::kDrives)) {
    // Only one-character keys with a value reach the map.
    if (key.size() != 1 || value.empty()) continue;
    map.SetFromText(key + "=" + value);
  }
}

}  // namespace tesselin
