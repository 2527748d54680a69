#include "app/command_line.h"

#include "app/environment.h"
#include "settings/settings.h"
#include "app/terminal_ui.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "script/list_line.h"
#include "script/patrol_script.h"
#include "table/table_settings.h"

namespace tesselin {

namespace {

std::string Text(const std::string& sjis) { return platform::Cp932ToUtf8(sjis); }

// A message of several lines, its later lines indented.
std::string Indented(std::string text) {
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 3) text.replace(at, 1, "\n  ");
  return text;
}

const char* ReasonText(DropReason reason) {
  switch (reason) {
    case DropReason::EmptyLine: return "an empty line";
    case DropReason::Comment: return "a comment";
    case DropReason::UnknownGlobalLine: return "a global line not understood";
    case DropReason::UnknownCommand: return "a command line no rule takes";
    case DropReason::MailCommand: return "a command line of the MAIL entry";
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

// Reads and checks the table file; when it fails, says why on err.
bool ReportTable(TableSettings& table, std::FILE* err) {
  std::string path = Text(table.tablePath);
  if (table.tablePath == settings::kDefaultTable) {
    std::fprintf(err,
                 "tesselin: no table file is set: [FILE] TABLE in %s names none; give one with --table PATH\n",
                 SettingsPath().c_str());
    return false;
  }
  if (!table.ReadTable()) {
    const char* why = "cannot be read";
    if (!platform::Dos().Exists(table.tablePath)) why = "does not exist";
    else if (platform::Dos().IsDirectory(table.tablePath)) why = "is a folder, not a file";
    auto host = platform::Dos().Resolve(table.tablePath);
    std::fprintf(err, "tesselin: table file %s %s%s%s%s\n", path.c_str(), why, host ? " (" : "",
                 host ? host->c_str() : "", host ? ")" : " (its drive is not mapped)");
    return false;
  }
  if (!table.CheckTable()) {
    std::string missing;
    for (const std::string& name : table.MissingVariables()) missing += (missing.empty() ? "" : ", ") + name;
    std::fprintf(err, "tesselin: table file %s\n  missing or empty: %s\n", Indented(Text(table.tablePath + table_texts::MissingVariables())).c_str(),
                 missing.c_str());
    return false;
  }
  return true;
}

// Loads the environment and checks that the script file is there, without writing anything.
bool LoadReadOnly(const Options& options, PatrolScript& script, std::FILE* err,
                  std::vector<DroppedLine>* dropped, std::FILE* report) {
  TableSettings table(&script);
  table.tablePath = TablePathOf(options);
  if (!ReportTable(table, err)) return false;
  if (report) {
    std::fprintf(report, "table file %s: ok\n", Text(table.tablePath).c_str());
    const std::pair<const char*, const std::string*> dirs[] = {
        {"A$", &table.scriptDir}, {"B$", &table.scanDir},    {"C$", &table.mailDir},
        {"D$", &table.forumDir},  {"E$", &table.patioHpDir}, {"R$", &table.mesLibDir}};
    for (const auto& [name, dir] : dirs)
      if (!platform::Dos().IsDirectory(*dir))
        std::fprintf(report, "  warning: %s %s is no folder\n", name, Text(*dir).c_str());
  }

  TerminalUi ui(err);
  ui::Services services{ui, {}};
  Environment env = CommandEnvironment(options, ui, false);
  env.tablePath = table.tablePath;
  if (!LoadEnvironment(script, services, env)) return false;

  std::string path = script.ScriptPath();
  if (!platform::Dos().Exists(path)) {
    std::fprintf(err, "tesselin: script file %s does not exist (the program would create it empty)\n",
                 Text(path).c_str());
    return false;
  }
  if (!script.Load(dropped)) {
    std::fprintf(err, "tesselin: script file %s: %s\n", Text(path).c_str(),
                 LoadErrorText(script.LastLoadError()).c_str());
    return false;
  }
  return true;
}

int List(const Options& options, std::FILE* out, std::FILE* err) {
  PatrolScript script;
  if (!LoadReadOnly(options, script, err, nullptr, nullptr)) return kExitFailed;
  for (size_t i = 0; i < script.EntryCount(); ++i)
    std::fprintf(out, "%s\n", Text(ListLineText(*script.EntryAt(i))).c_str());
  return kExitOk;
}

int Check(const Options& options, std::FILE* out, std::FILE* err) {
  PatrolScript script;
  std::vector<DroppedLine> dropped;
  if (!LoadReadOnly(options, script, err, &dropped, out)) return kExitFailed;
  std::fprintf(out, "script file %s: reads, %zu entries\n", Text(script.ScriptPath()).c_str(), script.EntryCount());
  if (dropped.empty()) {
    std::fprintf(out, "a save keeps every line\n");
  } else {
    std::fprintf(out, "a save would drop %zu line%s:\n", dropped.size(), dropped.size() == 1 ? "" : "s");
    for (const DroppedLine& line : dropped)
      std::fprintf(out, "  line %ld: %s: %s\n", line.lineNumber, ReasonText(line.reason), Text(line.text).c_str());
  }
  return kExitOk;
}

int Save(const Options& options, std::FILE* out, std::FILE* err) {
  PatrolScript script;
  TableSettings probe(&script);
  probe.tablePath = TablePathOf(options);
  if (!ReportTable(probe, err)) return kExitFailed;
  TerminalUi ui(err);
  ui::Services services{ui, {}};
  if (!LoadAtStartup(script, services, CommandEnvironment(options, ui, true), nullptr)) return kExitFailed;
  if (!script.Save()) {
    std::fprintf(err, "tesselin: script file %s could not be written; the old file is unchanged\n",
                 Text(script.ScriptPath()).c_str());
    return kExitFailed;
  }
  std::fprintf(out, "script file %s written\n", Text(script.ScriptPath()).c_str());
  return kExitOk;
}

}  // namespace

int RunCommand(const Options& options, std::FILE* out, std::FILE* err) {
  switch (options.command) {
    case Command::List: return List(options, out, err);
    case Command::Check: return Check(options, out, err);
    case Command::Save: return Save(options, out, err);
    case Command::Help: std::fputs(HelpText(), out); return kExitOk;
    case Command::Window: break;
  }
  return kExitUsage;
}

int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, bool& wantsWindow) {
  wantsWindow = false;
  ParsedOptions parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(err, "tesselin: %s\nTry 'tesselin --help'.\n", parsed.error.c_str());
    return kExitUsage;
  }
  if (parsed.options.command == Command::Help) return RunCommand(parsed.options, out, err);
  std::string error;
  if (!ApplyOptions(parsed.options, error)) {
    std::fprintf(err, "tesselin: %s\n", error.c_str());
    return kExitUsage;
  }
  SetCurrentOptions(parsed.options);
  if (parsed.options.command == Command::Window) {
    wantsWindow = true;
    return kExitOk;
  }
  return RunCommand(parsed.options, out, err);
}

}  // namespace tesselin
