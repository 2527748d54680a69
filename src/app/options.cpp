/*
 * Turns the command line into Options in two stages. ParseOptions only looks at the words and
 * reports the first error as text; ApplyOptions then changes the program's shared state, namely
 * the settings path and the drive map, and works out the table's DOS path. The order inside
 * ApplyOptions matters: the settings path is set before the drives are read from the settings, and
 * the drive map is installed before DosPathForHost uses it to translate a host path.
 */
#include "app/options.h"

#include <cctype>
#include <string_view>

#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "settings/settings.h"

namespace tesselin {
namespace fs = std::filesystem;

namespace {

// The window toolkit's own options, which window mode passes on: those that take a value,
// then those that stand alone.
constexpr std::string_view kToolkitOptionsWithValue[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin",      "-display", "-style", "-stylesheet",
    "-geometry", "-qwindowgeometry",    "-qwindowtitle",  "-qwindowicon", "-session", "-name",  "-title",
    "-visual",   "-fontengine"};
// These are compared with the whole argument, so "-sync=1" matches none of them and ends as an
// unknown option.
constexpr std::string_view kToolkitFlags[] = {"-reverse", "-widgetcount", "-sync", "-nograb", "-dograb"};

// Keeps a toolkit option (with its value) for the toolkit; any other single-dash option is
// an error, so that the toolkit never sees, and never stops on, one it does not know.
void TakeToolkitOption(const std::vector<std::string>& args, size_t& i, std::vector<std::string>& rest,
                       std::string& error) {
  std::string_view arg = args[i];
  // Without a '=' find gives npos, and substr then returns the whole argument.
  std::string_view name = arg.substr(0, arg.find('='));
  for (std::string_view option : kToolkitFlags) {
    if (arg == option) {
      rest.push_back(args[i]);
      return;
    }
  }
  for (std::string_view option : kToolkitOptionsWithValue) {
    if (name != option) continue;
    rest.push_back(args[i]);
    // In "-style=fusion" the name has 6 characters of 13, so the value is already inside the
    // argument and the next one must not be taken.
    if (name.size() < arg.size()) return;  // -style=fusion
    if (i + 1 >= args.size()) {
      error = std::string(arg) + " needs a value";
      return;
    }
    // i is the caller's loop index, so moving it on here keeps ParseOptions from reading the value
    // as an argument of its own. The value is taken even when it starts with a dash.
    rest.push_back(args[++i]);
    return;
  }
  error = "unknown option " + std::string(arg);
}

// A leading backslash or a letter and a colon makes a DOS path: "\V\ID.TBL" and "C:\V\ID.TBL" do,
// "/home/me/id.tbl" does not. The cast is needed because isalpha is undefined for negative char
// values, which UTF-8 bytes can give.
bool LooksLikeDosPath(const std::string& path) {
  if (!path.empty() && path[0] == '\\') return true;
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}
}  // namespace

// The commands and options named here are matched one by one in ParseOptions, so a new one has to
// be added in both places. The short form -h is accepted there too.
const char* HelpText() {
  return "Usage: tesselin [OPTION]... [COMMAND]\n"
         "Edits the patrol definitions of Velkarin. Without a command it opens the main window.\n"
         "\n"
         "Commands (no window is opened; text is printed in UTF-8):\n"
         "  --list            print the patrol entries as the main window lists them\n"
         "  --check           check the table file and the script; report every script line\n"
         "                    that a save would drop, with its line number and the reason\n"
         "  --save            load the script and write it again, as \"保存終了\" does\n"
         "  --diff            print what --save would change in the script, as a unified\n"
         "                    diff in UTF-8, writing nothing; exit status 0 when nothing\n"
         "                    would change, 1 when something would, 2 on trouble\n"
         "  --help            show this text\n"
         "  --version         print the program's version\n"
         "\n"
         "Options:\n"
         "  --settings FILE   use FILE as the settings file (default:\n"
         "                    $XDG_CONFIG_HOME/tesselin/TESSELIN.INI)\n"
         "  --table PATH      use this table file (a DOS path such as C:\\V\\ID.TBL, or a host\n"
         "                    path on a mapped drive); the window and --save record it in\n"
         "                    the settings as a table file chosen there would be\n"
         "  --drive X=DIR     let DOS drive X stand for the host folder DIR (may be repeated)\n"
         "\n"
         "The drive map: first the drives of Wine ($WINEPREFIX/dosdevices, or\n"
         "~/.wine/dosdevices, where each x: link names drive X), then the [DRIVES] section of\n"
         "the settings file (C=/home/me/velkarin), then --drive; a later one replaces a letter\n"
         "of an earlier one. Only when none of them names any drive, drive C is the root folder /.\n"
         "--check prints the map in use and where each drive came from.\n"
         "\n"
         "The window toolkit's own options (-platform NAME, -display NAME, -style NAME, ...)\n"
         "are passed to it in window mode; other single-dash options are refused.\n"
         "\n"
         "Questions that would need a window get the safe answer (No, Cancel, give up) and are\n"
         "shown on standard error. Exit status: 0 success, 1 failure, 2 a wrong command line.\n";
}

const char* VersionText() { return TESSELIN_VERSION_TEXT; }

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  // rest[0] is the program name even when args is empty, so the toolkit's own options start at
  // index 1.
  options.rest.push_back(args.empty() ? "tesselin" : args[0]);
  bool tableGiven = false;
  auto setCommand = [&](Command command, const std::string& arg) {
    // Window stands for "no command yet". Giving the same command twice is accepted; two different
    // ones are an error.
    if (options.command != Command::Window && options.command != command)
      parsed.error = "only one command at a time: " + arg;
    options.command = command;
  };
  for (size_t i = 1; i < args.size() && parsed.error.empty(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    // Only double-dash arguments are split, at the first '=': "--drive=C=/home/me" becomes
    // "--drive" and "C=/home/me". Single-dash ones stay whole, since TakeToolkitOption splits them
    // itself.
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    auto takeValue = [&]() -> bool {
      // An empty value, as in "--table=", still counts as given here; the tests after the loop
      // refuse it.
      if (hasValue) return true;
      if (i + 1 >= args.size()) {
        parsed.error = arg + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    if (arg == "--list")
      setCommand(Command::List, arg);
    else if (arg == "--check")
      setCommand(Command::Check, arg);
    else if (arg == "--save")
      setCommand(Command::Save, arg);
    else if (arg == "--diff")
      setCommand(Command::Diff, arg);
    else if (arg == "--help" || arg == "-h")
      setCommand(Command::Help, arg);
    else if (arg == "--version")
      setCommand(Command::Version, arg);
    else if (arg == "--settings") {
      if (takeValue()) options.settingsFile = fs::path(value);
    } else if (arg == "--table") {
      if (takeValue()) options.table = value, tableGiven = true;
    } else if (arg == "--drive") {
      if (takeValue()) options.drives.push_back(value);
    } else if (arg.starts_with("--"))
      parsed.error = "unknown option " + arg;
    else if (arg.starts_with("-") && arg.size() > 1)
      TakeToolkitOption(args, i, options.rest, parsed.error);
    else
      parsed.error = "unknown argument " + arg;
    // Refuses "--list=x". By now arg has lost its value, so the message names the option alone.
    if (hasValue && parsed.error.empty() && arg != "--settings" && arg != "--table" && arg != "--drive")
      parsed.error = arg + " takes no value";
  }
  // Toolkit options are of use only in window mode, so a command that works on the script refuses
  // them, while help and version let them pass. This waits until after the loop because the
  // command may follow the option.
  if (parsed.error.empty() && options.command != Command::Window && options.command != Command::Help &&
      options.command != Command::Version && options.rest.size() > 1)
    parsed.error = "unknown argument " + options.rest[1];
  if (parsed.error.empty() && options.settingsFile && options.settingsFile->empty())
    parsed.error = "--settings needs a file";
  // An empty table otherwise means that no --table was given, so tableGiven is what tells the two
  // cases apart.
  if (parsed.error.empty() && tableGiven && options.table.empty()) parsed.error = "--table needs a path";
  return parsed;
}

// When this returns false, the steps before the failing one stay in effect; a bad --drive, for
// example, leaves the new settings path set.
bool ApplyOptions(Options& options, std::string& error) {
  std::error_code ec;
  if (options.settingsFile) {
    fs::path file = fs::absolute(*options.settingsFile, ec);
    // The file need not exist yet; only a folder in its place is refused.
    if (ec || fs::is_directory(file, ec)) {
      error = "--settings " + options.settingsFile->string() + ": not a file";
      return false;
    }
    SetSettingsPath(file);
  } else {
    SetSettingsPath(std::nullopt);
  }

  // Wine's drives, then [DRIVES], then --drive; drive C = / only when none names a drive.
  platform::DriveMap drives = platform::DriveMap::FromWine();
  ApplyDriveSettings(drives);
  for (const std::string& drive : options.drives) {
    // The shortest form accepted is three characters, such as "C=/".
    if (drive.size() < 3 || drive[1] != '=' || !std::isalpha(static_cast<unsigned char>(drive[0]))) {
      error = "--drive " + drive + ": expected X=DIR";
      return false;
    }
    // A relative folder is taken from the current directory and made absolute now, so that the map
    // does not depend on a later change of directory.
    fs::path dir = fs::absolute(drive.substr(2), ec);
    if (ec || !fs::is_directory(dir, ec)) {
      error = "--drive " + drive + ": not a folder";
      return false;
    }
    drives.Set(drive[0], dir.lexically_normal(), platform::DriveSource::CommandLine);
  }
  drives.AddFallback();
  platform::Dos().SetDriveMap(drives);

  // Cleared first so that a second call without a table does not keep the path of an earlier one.
  options.tableDosPath.clear();
  if (!options.table.empty()) {
    if (LooksLikeDosPath(options.table)) {
      auto sjis = platform::Utf8ToCp932(options.table);
      if (!sjis) {
        error = "--table " + options.table + ": the path has characters Shift-JIS cannot hold";
        return false;
      }
      options.tableDosPath = platform::Dos().Absolute(*sjis);
    } else {
      auto dos = DosPathForHost(options.table);
      if (!dos) {
        error = "--table " + options.table + ": not on a mapped drive (map one with --drive X=DIR)";
        return false;
      }
      options.tableDosPath = *dos;
    }
  }
  return true;
}

// Picks the mapped drive whose root lies deepest above the host path. With C as / and D as
// /home/me, the path /home/me/v/id.tbl lies under both; C's root has 1 path element and D's has 3,
// so the result starts with "D:" and holds only the parts v and id.tbl, each passed through
// DosComponent. At equal depth the letter met first stays.
std::optional<std::string> DosPathForHost(const fs::path& host) {
  std::error_code ec;
  fs::path absolute = fs::absolute(host, ec).lexically_normal();
  if (ec) return std::nullopt;
  const platform::DriveMap& drives = platform::Dos().Drives();
  std::optional<std::string> best;
  size_t bestDepth = 0;
  for (char letter : drives.Letters()) {
    fs::path root = drives.Root(letter)->lexically_normal();
    fs::path relative = absolute.lexically_relative(root);
    // A relative path that starts with ".." leads out of this drive's root, so the drive does not
    // hold the file.
    if (relative.empty() || *relative.begin() == "..") continue;
    size_t depth = std::distance(root.begin(), root.end());
    if (best && depth <= bestDepth) continue;
    std::string dos = std::string(1, letter) + ":";
    for (const fs::path& part : relative) {
      if (part == ".") continue;
      dos += "\\" + platform::DosComponent(part.string());
    }
    // The host path is the drive's root itself: its only part "." was skipped, and "C:" alone
    // would mean the current folder of the drive, not its root.
    if (dos.size() == 2) dos += "\\";
    best = dos;
    bestDepth = depth;
  }
  return best;
}

}  // namespace tesselin
