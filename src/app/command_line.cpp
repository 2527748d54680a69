#include "app/command_line.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <array>
#include <optional>
#include <utility>

#include "app/environment.h"
#include "app/file_report.h"
#include "app/recovery_file.h"
#include "app/recovery_offer.h"
#include "app/terminal_ui.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/file_error.h"
#include "platform/line_diff.h"
#include "platform/text_file.h"
#include "script/list_line.h"
#include "script/load_report.h"
#include "script/patrol_script.h"
#include "settings/settings.h"
#include "table/table_choice.h"
#include "table/table_settings.h"

namespace tesselin {

namespace {

std::string Text(const std::string& sjis) { return platform::Cp932ToUtf8(sjis); }

// The table's six folders, each with the variable that names it.
std::array<std::pair<const char*, const std::string*>, 6> NamedFolders(const TableFolders& folders) {
  return {{{"A$", &folders.scriptDir},
           {"B$", &folders.scanDir},
           {"C$", &folders.mailDir},
           {"D$", &folders.forumDir},
           {"E$", &folders.patioHpDir},
           {"R$", &folders.mesLibDir}}};
}

// A message of several lines, its later lines indented.
std::string Indented(std::string text) {
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 3) text.replace(at, 1, "\n  ");
  return text;
}

const char* ReasonText(DropReason reason) {
  switch (reason) {
    case DropReason::EmptyLine:
      return "an empty line";
    case DropReason::Comment:
      return "a comment";
    case DropReason::UnknownGlobalLine:
      return "a global line not understood";
    case DropReason::UnknownCommand:
      return "a command line no rule takes";
    case DropReason::MailCommand:
      return "a command line of the MAIL entry";
  }
  return "dropped";
}

Environment CommandEnvironment(const Options& options, TerminalUi& ui, bool writeSettings) {
  // Giving up is the safe answer when no table file can be chosen.
  ui.SetAnswer(table_texts::GiveUpQuestion(), ui::Answer::Yes);
  Environment env;
  env.tablePath = options.tableDosPath;
  env.writeSettings = writeSettings;
  return env;
}

std::string TablePathOf(const Options& options) {
  if (!options.tableDosPath.empty()) return options.tableDosPath;
  return GetSettingString(settings::kFile, settings::kTable, settings::kDefaultTable);
}

// Why a DOS path cannot be used, for a message: its drive is not mapped, or it holds a NUL.
std::optional<std::string> UnusablePath(const std::string& dosPath) {
  if (dosPath.find('\0') != std::string::npos) return "holds a NUL byte; nothing is read or written through it";
  if (!platform::Dos().Resolve(dosPath)) {
    char drive = platform::Dos().Absolute(dosPath)[0];
    return std::string("is on drive ") + drive + ":, which is not mapped (map it with --drive " + drive +
           "=DIR or in [DRIVES] of the settings file)";
  }
  return std::nullopt;
}

// " (host path)", or nothing when the path has none.
std::string HostNote(const std::string& dosPath) {
  auto host = platform::Dos().Resolve(dosPath);
  return host ? " (" + host->string() + ")" : std::string();
}

// A text as one word of a POSIX shell, in single quotes.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// With no table set: the table files found on the mapped drives, each with the command
// line that uses it.
void ReportFoundTables(std::FILE* err) {
  std::vector<std::string> found = FindTables();
  if (found.empty()) {
    std::fprintf(err, "  no table file (*.TBL) was found on the mapped drives\n");
    return;
  }
  for (const std::string& path : found)
    std::fprintf(err, "  found %s: run with --table %s\n", Text(path).c_str(), ShellQuoted(Text(path)).c_str());
}

// Reads and checks the table file; when it fails, says why on err.
bool ReportTable(TableSettings& table, std::FILE* err) {
  std::string path = Text(table.tablePath);
  if (table.tablePath == settings::kDefaultTable) {
    std::fprintf(err, "tesselin: no table file is set: [FILE] TABLE in %s names none; give one with --table PATH\n",
                 SettingsPath().c_str());
    ReportFoundTables(err);
    return false;
  }
  if (auto why = UnusablePath(table.tablePath)) {
    std::fprintf(err, "tesselin: table file %s %s\n", path.c_str(), why->c_str());
    return false;
  }
  if (!table.ReadTable()) {
    std::string why = platform::Describe(platform::LastFileError());
    if (!platform::Dos().Exists(table.tablePath))
      why = "does not exist";
    else if (platform::Dos().IsDirectory(table.tablePath))
      why = "is a folder, not a file";
    else
      why = "cannot be read: " + why;
    std::fprintf(err, "tesselin: table file %s %s%s\n", path.c_str(), why.c_str(), HostNote(table.tablePath).c_str());
    return false;
  }
  if (!table.CheckTable()) {
    std::string missing;
    for (const std::string& name : table.MissingVariables()) missing += (missing.empty() ? "" : ", ") + name;
    std::fprintf(err, "tesselin: table file %s\n  missing or empty: %s\n",
                 Indented(Text(table.tablePath + table_texts::MissingVariables())).c_str(), missing.c_str());
    return false;
  }
  for (const auto& [name, dir] : NamedFolders(table)) {
    if (dir->find('\0') == std::string::npos) continue;
    std::fprintf(err, "tesselin: table file %s: %s holds a NUL byte; nothing is read or written through it\n",
                 path.c_str(), name);
    return false;
  }
  return true;
}

// The drive map in use, each drive with where it came from.
void ReportDrives(std::FILE* out) {
  const platform::DriveMap& drives = platform::Dos().Drives();
  for (char letter : drives.Letters())
    std::fprintf(out, "drive %c: %s (%s)\n", letter, drives.Root(letter)->c_str(),
                 platform::DescribeSource(*drives.Source(letter)).c_str());
}

// Why the script cannot be loaded, when Load failed.
std::string LoadFailure(const PatrolScript& script) {
  return LoadErrorText(script.LastLoadError()) + ": " + platform::Describe(platform::LastFileError());
}

// Loads the environment and the script, without writing the settings. A missing script is
// an error, or, for a save, created empty as the window does.
bool LoadForCommand(const Options& options, PatrolScript& script, std::FILE* err, LoadReport* findings,
                    std::FILE* report, bool createMissing = false) {
  TableSettings table;
  table.tablePath = TablePathOf(options);
  if (report) ReportDrives(report);
  if (!ReportTable(table, err)) return false;
  if (report) {
    std::fprintf(report, "table file %s: ok\n", Text(table.tablePath).c_str());
    for (const auto& [name, dir] : NamedFolders(table))
      if (!platform::Dos().IsDirectory(*dir))
        std::fprintf(report, "  warning: %s %s is no folder\n", name, Text(*dir).c_str());
  }

  TerminalUi ui(err);
  ui::Services services{ui, {}};
  Environment env = CommandEnvironment(options, ui, false);
  env.tablePath = table.tablePath;
  if (!LoadEnvironment(script, services, env)) return false;

  std::string path = script.ScriptPath();
  if (auto why = UnusablePath(path)) {
    std::fprintf(err, "tesselin: script file %s %s\n", Text(path).c_str(), why->c_str());
    return false;
  }
  if (!createMissing && !platform::Dos().Exists(path)) {
    std::fprintf(err, "tesselin: script file %s does not exist (the program would create it empty)%s\n",
                 Text(path).c_str(), HostNote(path).c_str());
    return false;
  }
  if (!(findings ? LoadReporting(script, *findings) : script.Load())) {
    std::fprintf(err, "tesselin: script file %s: %s\n", Text(path).c_str(), LoadFailure(script).c_str());
    return false;
  }
  NameRecoveryFile(script, err);
  return true;
}

// The script a command reads. When the process ends with the command, the script is not
// freed: the system takes its memory back at once, where freeing a million entries one by
// one takes a while. It stays reachable, so a leak check does not count it.
class CommandScript {
 public:
  explicit CommandScript(const Options& options) : leftToTheEnd_(options.processEndsWithCommand) {}
  ~CommandScript() {
    if (leftToTheEnd_) LeftToTheEnd().push_back(script_.release());
  }
  CommandScript(const CommandScript&) = delete;
  CommandScript& operator=(const CommandScript&) = delete;
  PatrolScript& operator*() const { return *script_; }

 private:
  static std::vector<PatrolScript*>& LeftToTheEnd() {
    static auto* scripts = new std::vector<PatrolScript*>;
    return *scripts;
  }
  bool leftToTheEnd_;
  std::unique_ptr<PatrolScript> script_ = std::make_unique<PatrolScript>();
};

int List(const Options& options, std::FILE* out, std::FILE* err) {
  CommandScript held(options);
  PatrolScript& script = *held;
  if (!LoadForCommand(options, script, err, nullptr, nullptr)) return kExitFailed;
  for (size_t i = 0; i < script.EntryCount(); ++i)
    std::fprintf(out, "%s\n", Text(ListLineText(*script.EntryAt(i))).c_str());
  return kExitOk;
}

void ReportChange(const ChangedLine& change, std::FILE* out) {
  switch (change.kind) {
    case ChangeKind::EndMark:
      std::fprintf(out, "  line %ld: a Ctrl-Z ends the file for the reader: the %lld bytes after it are lost\n",
                   change.lineNumber, change.bytes);
      break;
    case ChangeKind::LongLine:
      std::fprintf(out, "  line %ld: a header or footer line of %lld bytes, over 127: written as %ld lines\n",
                   change.lineNumber, change.bytes, change.pieces);
      break;
    case ChangeKind::LongBodyLine:
      std::fprintf(out, "  line %ld: a line of %lld bytes, over 127: read as %ld lines of its pieces\n",
                   change.lineNumber, change.bytes, change.pieces);
      break;
    case ChangeKind::LoneCr:
      std::fprintf(out,
                   "  line %ld: %lld bytes whose line ends are CR without LF (no line ends to the reader): "
                   "cut into %ld lines of at most 127 bytes with CR LF\n",
                   change.lineNumber, change.bytes, change.pieces);
      break;
    case ChangeKind::PieceStartsEntry:
      std::fprintf(out, "  line %ld: the piece from byte %lld starts an entry of its own: %s\n", change.lineNumber,
                   change.bytes + 1, Text(change.text).c_str());
      break;
    case ChangeKind::PieceEndsBody:
      std::fprintf(out, "  line %ld: the piece from byte %lld ends the entries: %s\n", change.lineNumber,
                   change.bytes + 1, Text(change.text).c_str());
      break;
  }
}

// Gathers the names of host files that differ only by letter case among those the check
// looks up, while it lives.
class AmbiguityWatch {
 public:
  AmbiguityWatch() { platform::Dos().WatchAmbiguousNames(&found_); }
  ~AmbiguityWatch() { platform::Dos().WatchAmbiguousNames(nullptr); }
  AmbiguityWatch(const AmbiguityWatch&) = delete;
  AmbiguityWatch& operator=(const AmbiguityWatch&) = delete;

  void Report(std::FILE* out) const {
    for (const platform::AmbiguousName& name : found_) {
      std::string names;
      for (size_t i = 0; i < name.names.size(); ++i)
        names += (i == 0 ? "" : i + 1 == name.names.size() ? " and " : ", ") + name.names[i];
      std::fprintf(out,
                   "warning: %s holds %s, names that differ only by letter case: which one is used depends on "
                   "how the path is spelled\n",
                   name.folder.c_str(), names.c_str());
    }
  }

 private:
  std::vector<platform::AmbiguousName> found_;
};

// Goes through what a save would write, into memory, so that every file the save looks at is
// looked up.
void RehearseSave(PatrolScript& script) {
  int fd = ::memfd_create("tesselin-check", MFD_CLOEXEC);
  if (fd < 0) return;
  platform::TextWriter sink;
  sink.Adopt(fd);
  script.WriteContent(sink);
  sink.Discard();
}

int Check(const Options& options, std::FILE* out, std::FILE* err) {
  AmbiguityWatch ambiguity;
  CommandScript held(options);
  PatrolScript& script = *held;
  LoadReport findings;
  if (!LoadForCommand(options, script, err, &findings, out)) {
    ambiguity.Report(out);
    return kExitFailed;
  }
  RehearseSave(script);
  ReportEntryFiles(script, out);
  ambiguity.Report(out);
  if (LineLengthSetting length = ReadLineLength(); length.refused)
    std::fprintf(out, "warning: %s\n", LineLengthRefusedReport(*length.refused).c_str());
  std::fprintf(out, "script file %s: reads, %zu entries\n", Text(script.ScriptPath()).c_str(), script.EntryCount());
  const std::vector<DroppedLine>& dropped = findings.dropped;
  const std::vector<ChangedLine>& changes = findings.changes;
  if (findings.Empty()) {
    std::fprintf(out, "a save keeps every line\n");
    return kExitOk;
  }
  if (!dropped.empty()) {
    std::fprintf(out, "a save would drop %zu line%s:\n", dropped.size(), dropped.size() == 1 ? "" : "s");
    for (const DroppedLine& line : dropped)
      std::fprintf(out, "  line %ld: %s: %s\n", line.lineNumber, ReasonText(line.reason), Text(line.text).c_str());
  }
  if (!changes.empty()) {
    std::fprintf(out, "a save would change %zu line%s:\n", changes.size(), changes.size() == 1 ? "" : "s");
    for (const ChangedLine& change : changes) ReportChange(change, out);
  }
  return kExitOk;
}

// What a save records in the settings, as the window does: the table file of --table, and
// the default line length where no usable one is set. False, with the reason on err, on a failure.
bool RecordSettings(const Options& options, std::FILE* err) {
  bool ok = true;
  if (!options.tableDosPath.empty() && !WriteSettingString(settings::kFile, settings::kTable, options.tableDosPath)) {
    std::fprintf(err, "tesselin: settings file %s could not be written (%s): the table file is not recorded\n",
                 SettingsPath().c_str(), platform::Describe(platform::LastFileError()).c_str());
    ok = false;
  }
  if (ok && !ReadLineLength().recorded &&
      !WriteSettingInt(settings::kEdit, settings::kLen, settings::kDefaultLineLength)) {
    std::fprintf(err, "tesselin: settings file %s could not be written (%s): the line length is not recorded\n",
                 SettingsPath().c_str(), platform::Describe(platform::LastFileError()).c_str());
    ok = false;
  }
  return ok;
}

int Save(const Options& options, std::FILE* out, std::FILE* err) {
  CommandScript held(options);
  PatrolScript& script = *held;
  if (!LoadForCommand(options, script, err, nullptr, nullptr, true)) return kExitFailed;
  TerminalUi ui(err);
  if (!AcceptEndMark(script, ui)) {
    std::fprintf(err, "tesselin: script file %s not written; it is unchanged\n", Text(script.ScriptPath()).c_str());
    return kExitFailed;
  }
  // Read a moment ago; a change meanwhile is another program's, and no one is here to ask. The
  // file is compared while the new one is written, before that one replaces it.
  std::future<bool> unchanged = script.UnchangedOnDiskLater();
  bool changed = false;
  const bool saved = script.Save([&] {
    changed = !unchanged.get();
    return !changed;
  });
  if (changed) {
    std::fprintf(err, "tesselin: script file %s changed on disk while it was read; not written\n",
                 Text(script.ScriptPath()).c_str());
    return kExitFailed;
  }
  if (!saved) {
    std::fprintf(err, "tesselin: script file %s could not be written (%s)%s; the old file is unchanged\n",
                 Text(script.ScriptPath()).c_str(), platform::Describe(platform::LastFileError()).c_str(),
                 HostNote(script.ScriptPath()).c_str());
    return kExitFailed;
  }
  std::fprintf(out, "script file %s written\n", Text(script.ScriptPath()).c_str());
  // Only a save that worked records its table file.
  return RecordSettings(options, err) ? kExitOk : kExitFailed;
}

std::string ShowLine(std::string_view sjis) { return platform::Cp932ToUtf8(sjis); }

// What a save would write over the script, as a unified diff; nothing is written. The
// status is diff's: 0 the same bytes, 1 changes, 2 trouble.
int Diff(const Options& options, std::FILE* out, std::FILE* err) {
  CommandScript held(options);
  PatrolScript& script = *held;
  if (!LoadForCommand(options, script, err, nullptr, nullptr)) return kExitDiffTrouble;
  const std::string path = script.ScriptPath();
  std::optional<std::string> before = platform::ReadFileBytes(*platform::Dos().Resolve(path));
  std::optional<std::string> after = ContentOf(script);
  if (!before || !after) {
    std::fprintf(err, "tesselin: script file %s: %s\n", Text(path).c_str(),
                 before ? "what a save would write could not be made" : "cannot be read again");
    return kExitDiffTrouble;
  }
  platform::UnifiedDiffOptions diff;
  diff.oldLabel = Text(path);
  diff.newLabel = Text(path) + " (as a save would write it)";
  diff.show = ShowLine;
  std::fputs(platform::UnifiedDiff(*before, *after, diff).c_str(), out);
  return *before == *after ? kExitOk : kExitFailed;
}

// A settings file that is there but no regular file (a FIFO, a device) is refused.
bool ReportSettingsFile(std::FILE* err) {
  struct stat st;
  if (::stat(SettingsPath().c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
  std::fprintf(err, "tesselin: settings file %s: not a regular file\n", SettingsPath().c_str());
  return false;
}

}  // namespace

int RunCommand(const Options& options, std::FILE* out, std::FILE* err) {
  const bool takesFiles = options.command != Command::Help && options.command != Command::Version &&
                          options.command != Command::Window;
  if (takesFiles && !ReportSettingsFile(err)) return options.command == Command::Diff ? kExitDiffTrouble : kExitFailed;
  switch (options.command) {
    case Command::List:
      return List(options, out, err);
    case Command::Check:
      return Check(options, out, err);
    case Command::Save:
      return Save(options, out, err);
    case Command::Diff:
      return Diff(options, out, err);
    case Command::Help:
      std::fputs(HelpText(), out);
      return kExitOk;
    case Command::Version:
      std::fprintf(out, "tesselin %s\n", VersionText());
      return kExitOk;
    case Command::Window:
      break;
  }
  return kExitUsage;
}

std::optional<Options> TakeOptions(ParsedOptions parsed, std::FILE* err) {
  if (!parsed.error.empty()) {
    std::fprintf(err, "tesselin: %s\nTry 'tesselin --help'.\n", parsed.error.c_str());
    return std::nullopt;
  }
  // The help and the version need no settings, drives or table.
  if (parsed.options.command == Command::Help || parsed.options.command == Command::Version)
    return std::move(parsed.options);
  std::string error;
  if (!ApplyOptions(parsed.options, error)) {
    std::fprintf(err, "tesselin: %s\n", error.c_str());
    return std::nullopt;
  }
  return std::move(parsed.options);
}

}  // namespace tesselin
