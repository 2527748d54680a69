/*
 * Keeps a script's unsaved content in a file of its own and brings it back. WriteRecovery puts a
 * head of text fields before the bytes, and ReadRecovery accepts the file only when each field
 * agrees with the script's path and the bytes that follow. A file that fails can be moved away
 * with SetRecoveryAside. ContentOf and LoadRecovery join this to the script model by passing its
 * content through an in-memory file, so the script's own file is neither written nor read.
 */
#include "app/recovery_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/dos_fs.h"
#include "platform/file_error.h"
#include "platform/file_stamp.h"
#include "platform/text_file.h"
#include "platform/user_folders.h"

namespace tesselin {
namespace fs = std::filesystem;

namespace {

// ReadRecovery compares this line exactly, so a file whose first line differs in any way counts as
// damaged.
constexpr std::string_view kMagic = "TESSELIN RECOVERY 1\n";

std::string Hex(std::uint64_t value) {
  // Sixteen digits and the closing zero byte. The fixed width keeps leading zeros, so equal keys
  // are equal as text.
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

// The script's path as one key: the same file however it was reached.
std::string PathKey(const fs::path& scriptHost) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(scriptHost, ec);
  // When the path cannot be resolved, the key is made from the path as given.
  return Hex(platform::HashBytes((ec ? scriptHost : canonical).native()));
}

// "name value\n" at the front of text, taken off it; nothing when the line is not that.
std::optional<std::string_view> TakeField(std::string_view& text, std::string_view name) {
  if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != ' ') return std::nullopt;
  size_t lf = text.find('\n');
  if (lf == std::string_view::npos) return std::nullopt;
  std::string_view value = text.substr(name.size() + 1, lf - name.size() - 1);
  text.remove_prefix(lf + 1);
  return value;
}

std::optional<unsigned long long> Number(std::string_view digits, int base = 10) {
  // The largest 64-bit number has 20 decimal digits.
  if (digits.empty() || digits.size() > 20) return std::nullopt;
  std::string text(digits);
  char* end = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text.c_str(), &end, base);
  // strtoull would accept a leading minus and wrap the value round, so a sign at the front is
  // refused. errno catches overflow, and *end catches anything after the digits.
  if (errno != 0 || *end != '\0' || text[0] == '-' || text[0] == '+') return std::nullopt;
  return value;
}

// ReadRecovery takes the fields in this same order, and the empty line ends the head. The hash
// covers the bytes alone, not the head.
std::string Head(const fs::path& scriptHost, std::time_t written, std::string_view bytes) {
  return std::string(kMagic) + "script " + PathKey(scriptHost) + "\nwritten " + std::to_string(written) + "\nbytes " +
         std::to_string(bytes.size()) + "\nhash " + Hex(platform::HashBytes(bytes)) + "\n\n";
}

}  // namespace

fs::path RecoveryFolder() { return platform::UserFolder("XDG_STATE_HOME", fs::path(".local") / "state") / "tesselin"; }

fs::path RecoveryFileFor(const fs::path& scriptHost) {
  // The script's own name first, for a person who looks into the folder.
  std::string name;
  for (char c : scriptHost.filename().string())
    name += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_') ? c : '_';
  // The key keeps scripts of the same name in different folders apart. At most 64 characters of
  // the name are used, so the file name has no more than 64 + 1 + 16 + 9 = 90.
  return RecoveryFolder() / (name.substr(0, 64) + "-" + PathKey(scriptHost) + ".recovery");
}

std::optional<fs::path> RecoveryFileOf(const PatrolScript& script) {
  auto host = platform::Dos().Resolve(script.ScriptPath());
  if (!host) return std::nullopt;
  return RecoveryFileFor(*host);
}

RecoveryState ReadRecovery(const fs::path& file, const fs::path& scriptHost, Recovery& recovery) {
  std::error_code ec;
  // symlink_status does not follow a link, so a link that leads nowhere still counts as a file
  // that is there.
  if (!fs::exists(fs::symlink_status(file, ec))) return RecoveryState::None;
  std::optional<std::string> all = platform::ReadFileBytes(file);
  if (!all) return RecoveryState::Damaged;
  std::string_view text = *all;
  if (!text.starts_with(kMagic)) return RecoveryState::Damaged;
  text.remove_prefix(kMagic.size());
  auto script = TakeField(text, "script");
  auto written = TakeField(text, "written");
  auto bytes = TakeField(text, "bytes");
  auto hash = TakeField(text, "hash");
  if (!script || !written || !bytes || !hash || !text.starts_with('\n')) return RecoveryState::Damaged;
  text.remove_prefix(1);
  auto when = Number(*written);
  auto size = Number(*bytes);
  auto sum = Number(*hash, 16);
  // The key ties the file to one script, the size shows a cut file and the hash a changed one.
  // recovery is filled only after all of them agree.
  if (*script != PathKey(scriptHost) || !when || !size || !sum || *size != text.size() ||
      *sum != platform::HashBytes(text))
    return RecoveryState::Damaged;
  recovery.written = static_cast<std::time_t>(*when);
  recovery.bytes.assign(text);
  return RecoveryState::Whole;
}

bool WriteRecovery(const fs::path& file, const fs::path& scriptHost, std::time_t written, std::string_view bytes) {
  std::error_code ec;
  const fs::path folder = file.parent_path();
  // The error is not looked at here, because chmod fails in turn when the folder is not there.
  fs::create_directories(folder, ec);
  // It holds what the scripts hold: the user's alone.
  if (::chmod(folder.c_str(), 0700) != 0) {
    platform::SetLastFileErrorFromErrno();
    return false;
  }
  platform::FileReplacement replacement;
  if (!replacement.BeginHost(file)) return false;
  platform::TextWriter& out = replacement.Writer();
  // The mode is set before the first byte is written, so the content is at no time in a file that
  // others may read.
  if (::fchmod(out.Descriptor(), 0600) != 0) {
    platform::SetLastFileErrorFromErrno();
    return false;
  }
  if (!out.WriteBytes(Head(scriptHost, written, bytes)) || !out.WriteBytes(bytes)) {
    // The error is copied before Abandon and set again after it, so that the clean-up cannot hide
    // the reason from the caller.
    const platform::FileError error = out.Error();
    replacement.Abandon();
    platform::SetLastFileError(error.kind, error.code);
    return false;
  }
  return replacement.Commit();
}

bool RemoveRecovery(const fs::path& file) {
  if (::unlink(file.c_str()) == 0) {
    platform::SyncFolder(file.parent_path());
    return true;
  }
  // A file that was not there is as good as removed.
  if (errno == ENOENT) return true;
  platform::SetLastFileErrorFromErrno();
  return false;
}

std::optional<fs::path> SetRecoveryAside(const fs::path& file) {
  const std::string stem = file.string() + ".damaged-" + platform::LocalTimeText(platform::Now(), "%Y%m%d-%H%M%S");
  // Tries the plain name first, then "-1" to "-99", for files set aside within the same second.
  for (int n = 0; n < 100; ++n) {
    fs::path aside = n == 0 ? fs::path(stem) : fs::path(stem + "-" + std::to_string(n));
    // A link never replaces a file there: nothing set aside before is lost.
    if (::link(file.c_str(), aside.c_str()) == 0) {
      ::unlink(file.c_str());
      platform::SyncFolder(file.parent_path());
      return aside;
    }
    // Only a taken name is worth another try; other errors would come back for the next name as
    // well.
    if (errno != EEXIST) break;
  }
  platform::SetLastFileErrorFromErrno();
  return std::nullopt;
}

std::optional<std::string> ContentOf(PatrolScript& script) {
  int fd = ::memfd_create("tesselin-content", MFD_CLOEXEC);
  if (fd < 0) return std::nullopt;
  platform::TextWriter sink;
  sink.Adopt(fd);
  std::optional<std::string> bytes;
  // The bytes are read while the sink still holds the descriptor, and only after writing and Sync
  // have both succeeded.
  if (script.WriteContent(sink) && sink.Sync()) bytes = platform::ReadDescriptorBytes(fd);
  sink.Close();
  return bytes;
}

bool LoadRecovery(PatrolScript& script, std::string_view bytes) {
  int fd = ::memfd_create("tesselin-recovery", MFD_CLOEXEC);
  if (fd < 0) return false;
  platform::TextWriter sink;
  sink.Adopt(fd);
  // Opening the file through /proc/self/fd starts at its beginning, though the sink's own position
  // is at the end. That path exists only while the descriptor is open, so the sink is closed after
  // the load.
  bool ok = sink.WriteBytes(bytes) && sink.Sync() &&
            script.LoadFromHost(fs::path("/proc/self/fd") / std::to_string(fd));
  sink.Close();
  return ok;
}

}  // namespace tesselin
