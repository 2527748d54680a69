#include "table/table_settings.h"

#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/write_lock.h"
#include "script/patrol_script.h"

namespace tesselin {

using platform::Sjis;

namespace {

constexpr std::string_view kNoMark = "No.";
constexpr std::string_view kDefaultSuffix = "No.2";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The value of a variable line: after the "X$", any run of blanks and "=", then up to the
// first blank, tab or "*".
std::string VariableValue(std::string_view line) {
  size_t i = 2;
  while (i < line.size() && (IsBlank(line[i]) || line[i] == '=')) ++i;
  size_t end = i;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != '*') ++end;
  return std::string(line.substr(i, end - i));
}

// A line as the reader takes it, without its blanks in front, when it is a variable line
// ("X$..."); empty otherwise.
std::string_view VariableLine(std::string_view piece) {
  if (!piece.empty() && piece.back() == '\n') piece.remove_suffix(1);
  while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
  if (piece.size() < 2 || piece.front() == '*' || piece[1] != '$') return {};
  return piece;
}

// A variable line is read back in pieces of one chunk; a value whose line " X$ = value" is
// longer would read back cut, so it is never written.
bool FitsOneLine(std::string_view value) {
  constexpr size_t kLinePrefix = std::string_view(" A$ = ").size();
  return kLinePrefix + value.size() <= platform::ChunkReader::kChunk;
}

}  // namespace

namespace table_texts {
const std::string& MissingVariables() {
  static const std::string text = Sjis(
      " には\n必要な変数が設定されていません\n\n誤ったﾌｧｲﾙを指定している可能性があります\nもう一度指定してください");
  return text;
}
const std::string& Caption() {
  static const std::string text = Sjis("Velkarin.TBL");
  return text;
}
const std::string& PlaceholderLine() {
  static const std::string text = Sjis("DAY WEEK 仮置きデータ");
  return text;
}
std::string WriteFailedMessage(const TableSettings& table) {
  std::string missing;
  for (const std::string& name : table.MissingVariables()) missing += (missing.empty() ? "" : " ") + name;
  if (!missing.empty()) return table.tablePath + Sjis(" に書き込めません\n空のパスがあります：") + missing;
  return table.tablePath + Sjis(" に書き込めません\nパスの設定は保存されていません");
}
}  // namespace table_texts

bool TableSettings::ReadTable() {
  // Stamped before the reading: a change made while it reads shows at the write.
  auto host = platform::Dos().Resolve(tablePath);
  const platform::FileStamp before = host ? platform::StampOf(*host, true) : platform::FileStamp{};
  platform::ChunkReader reader;
  if (reader.Open(tablePath) != platform::OpenResult::Ok) return false;
  // Read into a copy: a read error part way leaves this table as it was.
  TableSettings read = *this;
  if (!read.ReadVariables(reader)) return false;
  *this = std::move(read);
  StampFile(before);
  return true;
}

void TableSettings::StampFile(const platform::FileStamp& stamp) { read_ = {platform::Dos().Resolve(tablePath), stamp}; }

bool TableSettings::UnchangedOnDisk() const { return read_.UnchangedAt(tablePath); }

bool TableSettings::ReadVariables(platform::ChunkReader& reader) {
  scriptDir.clear();
  mailDir.clear();
  forumDir.clear();
  patioHpDir.clear();
  mesLibDir.clear();
  dontPageOff = dontSendOff = dontPauseOff = errorFinish = false;

  std::string chunk;
  while (reader.ReadLine(chunk)) {
    std::string_view line = VariableLine(chunk);
    if (line.empty()) continue;
    switch (line[0]) {
      case 'A':
        scriptDir = VariableValue(line);
        break;
      case 'C':
        mailDir = VariableValue(line);
        break;
      case 'D':
        forumDir = VariableValue(line);
        break;
      case 'E':
        patioHpDir = VariableValue(line);
        break;
      case 'R':
        mesLibDir = VariableValue(line);
        break;
      case 'B': {
        std::string value = VariableValue(line);
        size_t no = value.find(kNoMark);
        scanSuffix = no == std::string::npos ? std::string(kDefaultSuffix) : value.substr(no);
        scanDir = value.substr(0, no);
        break;
      }
      case 'S':
        if (line.find("PAGE:OFF") != std::string_view::npos) dontPageOff = pageOffAsRead = true;
        if (line.find("SEND:OFF") != std::string_view::npos) dontSendOff = true;
        if (line.find("PAUSE:OFF") != std::string_view::npos) dontPauseOff = true;
        if (line.find("ERR:FIN") != std::string_view::npos) errorFinish = true;
        break;
      default:
        break;
    }
  }
  // A read error half way would leave half a table: treat it as unreadable.
  return !reader.Failed();
}

std::vector<std::string> TableSettings::MissingVariables() const {
  std::vector<std::string> missing;
  const std::pair<const char*, const std::string*> required[] = {
      {"A$", &scriptDir}, {"B$", &scanDir}, {"C$", &mailDir}, {"D$", &forumDir}, {"E$", &patioHpDir}};
  for (const auto& [name, value] : required)
    if (value->empty()) missing.emplace_back(name);
  return missing;
}

bool TableSettings::CheckTable() {
  if (!MissingVariables().empty()) return false;
  if (mesLibDir.empty()) mesLibDir = scriptDir;
  return true;
}

void TableSettings::TakeIdFromPath() {
  std::string name = platform::SplitDosPath(tablePath).second;
  id = name.substr(0, name.rfind('.'));
}

bool TableSettings::ReadValidTable() {
  if (!ReadTable() || !CheckTable()) return false;
  TakeIdFromPath();
  return true;
}

bool WriteVariable(platform::TextWriter& file, std::list<std::string>& lines, char letter,
                   std::optional<std::string_view> value) {
  for (auto it = lines.begin(); it != lines.end();) {
    if (it->size() >= 2 && (*it)[0] == '*' && (*it)[1] == letter) {
      file.Write(*it);
      it = lines.erase(it);
    } else {
      ++it;
    }
  }
  if (value) {
    file.Write(" ");
    file.Write(std::string_view(&letter, 1));
    file.Write("$ = ");
    file.Write(*value);
    file.Write("\n");
  }
  for (auto it = lines.begin(); it != lines.end();) {
    if ((!it->empty() && (*it)[0] == letter) || (it->size() >= 2 && (*it)[1] == letter)) {
      if (!value) file.Write(*it);
      it = lines.erase(it);
    } else {
      ++it;
    }
  }
  return !file.Failed();
}

bool TableSettings::WriteTable() {
  if (scriptDir.empty() || mailDir.empty() || forumDir.empty() || patioHpDir.empty()) return false;
  for (const std::string& value : {scriptDir, scanDir + scanSuffix, mailDir, forumDir, patioHpDir, mesLibDir})
    if (!FitsOneLine(value)) return false;

  // From the read to the rename no other copy of the program writes in the folder.
  platform::WriteLock lock;
  if (!lock.AcquireDos(tablePath)) return false;
  std::list<std::string> lines;
  {
    platform::ChunkReader reader;
    if (reader.Open(tablePath) != platform::OpenResult::Ok) return false;
    // A line longer than one piece is carried or dropped whole: written piece by piece, its
    // first piece would lack a line end and swallow the line written after it.
    std::string chunk;
    bool lineOpen = false;
    while (reader.ReadChunk(chunk)) {
      // A later piece that reads as a variable line is a variable of the table; moved with
      // its line, it would come after the letter's new value and undo it.
      if (lineOpen && !VariableLine(chunk).empty()) return false;
      if (lineOpen)
        lines.back() += chunk;
      else
        lines.push_back(chunk);
      lineOpen = chunk.back() != '\n';
    }
    if (reader.Failed()) return false;
    // The file's last line may lack its line end; a line written after it must not join it.
    if (!lines.empty() && lines.back().back() != '\n') lines.back() += '\n';
  }

  // The placeholder line is carried to the end; one that reads as a variable line of
  // another letter would then come after that letter's value and replace it.
  for (const std::string& line : lines) {
    if (line.find(table_texts::PlaceholderLine()) == std::string::npos) continue;
    std::string_view variable = VariableLine(line);
    if (!variable.empty() && variable.front() != 'G') return false;
    break;
  }

  platform::FileReplacement replacement;
  if (!replacement.Begin(tablePath)) return false;
  platform::TextWriter& file = replacement.Writer();

  while (!lines.empty() && lines.front().front() == '*') {
    file.Write(lines.front());
    lines.pop_front();
  }
  WriteVariable(file, lines, 'A', scriptDir);
  WriteVariable(file, lines, 'B', scanDir + scanSuffix);
  WriteVariable(file, lines, 'C', mailDir);
  WriteVariable(file, lines, 'D', forumDir);
  WriteVariable(file, lines, 'E', patioHpDir);
  for (char letter : std::string_view("FHIJKLMNOPQ")) WriteVariable(file, lines, letter, std::nullopt);
  WriteVariable(file, lines, 'R', mesLibDir);
  std::string options;
  const std::pair<bool, const char*> flags[] = {
      {dontPageOff, "PAGE:OFF"}, {dontSendOff, "SEND:OFF"}, {dontPauseOff, "PAUSE:OFF"}, {errorFinish, "ERR:FIN"}};
  for (const auto& [set, name] : flags) {
    if (!set) continue;
    options += options.empty() ? "DONT:" : "/";
    options += name;
  }
  if (!options.empty()) WriteVariable(file, lines, 'S', options);
  for (char letter : std::string_view("TUVWXYZ")) WriteVariable(file, lines, letter, std::nullopt);
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (it->find(table_texts::PlaceholderLine()) == std::string::npos) continue;
    file.Write(*it);
    lines.erase(it);
    WriteVariable(file, lines, 'G', std::nullopt);
    break;
  }
  if (!replacement.Commit()) return false;
  if (auto host = platform::Dos().Resolve(tablePath)) StampFile(platform::StampOf(*host, true));
  return true;
}

void TakeNewPageOff(const TableSettings& table, PatrolScript& script) {
  if (!table.dontPageOff || table.pageOffAsRead) return;
  script.modeLine = 1;
  script.pageOn = 0;
}

}  // namespace tesselin
