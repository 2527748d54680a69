/*
 * Gives a test its own temporary folder as drive C, with a fixed clock and no faults set, and
 * removes it at the end. The environment, drive map, clock and faults belong to the whole process,
 * so a second World alive at the same time would take them over from the first. The file methods
 * turn DOS paths into host paths through Host and then use the host's files directly, not
 * platform::Dos().
 */
#include "support/world.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/dos_fs.h"
#include "platform/faults.h"

namespace tesselin::testing {
namespace fs = std::filesystem;

World::World() {
  std::string pattern = (fs::temp_directory_path() / "tesselin-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's, so it needs a buffer it can change.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::create_directories(root_ / "c");
  fs::create_directories(root_ / "config");
  ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (root_ / "state").c_str(), 1);
  platform::DriveMap drives;
  drives.Set('C', root_ / "c");
  platform::Dos().SetDriveMap(drives);
  // Follows SetDriveMap, so that C: already means the new folder.
  platform::Dos().ChangeDirectory("C:\\");
  platform::SetNowForTest(platform::LocalNoon(1996, 3, 1));
  platform::faults::Clear();
}

World::~World() {
  platform::faults::Clear();
  platform::SetNowForTest(std::nullopt);
  std::error_code ec;
  // A test may have taken permissions away, and a folder without them cannot be listed or emptied.
  // The walk below restores each folder before increment enters it. Errors go to ec, since a
  // destructor must not throw.
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(root_, ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
}

void World::BlockSettings() const {
  const fs::path blocked = root_ / "blocked-config";
  // No folder can be made under a plain file, not even by root, whom permissions would not stop.
  std::ofstream(blocked) << "not a folder";
  ::setenv("XDG_CONFIG_HOME", blocked.c_str(), 1);
}

fs::path World::Host(std::string_view dosPath) const {
  std::string_view rest = dosPath;
  // The drive letter is dropped unread, and paths start at the root of drive C: "C:\V\TEST.DAT"
  // and "V/TEST.DAT" both give c/V/TEST.DAT.
  if (rest.size() >= 2 && rest[1] == ':') rest.remove_prefix(2);
  fs::path host = root_ / "c";
  std::string part;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) host /= part;
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) host /= part;
  return host;
}

void World::Write(std::string_view dosPath, std::string_view bytes) const {
  fs::path host = Host(dosPath);
  fs::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void World::WriteLines(std::string_view dosPath, std::initializer_list<std::string_view> lines) const {
  Write(dosPath, CrLf(lines));
}

std::string World::Read(std::string_view dosPath) const { return ReadHost(Host(dosPath)); }

void World::EditInPlace(std::string_view dosPath, std::string_view from, std::string_view to, bool keepTime) const {
  const fs::path host = Host(dosPath);
  std::error_code missing;
  // Read before the file is rewritten; it also finds a missing file, which ReadHost would give as
  // "".
  const fs::file_time_type written = fs::last_write_time(host, missing);
  if (missing) throw std::runtime_error("EditInPlace: no file " + host.string());
  std::string bytes = ReadHost(host);
  size_t at = bytes.find(from);
  if (at == std::string::npos) throw std::runtime_error("EditInPlace: no " + std::string(from) + " in the file");
  // Replaces the first match alone; the two texts may differ in length.
  bytes.replace(at, from.size(), to);
  {
    // The block closes the stream before the time is put back, as a later flush would renew it.
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  if (keepTime) fs::last_write_time(host, written);
}

std::string ReadHost(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool World::Exists(std::string_view dosPath) const { return fs::exists(Host(dosPath)); }

void World::MakeDir(std::string_view dosPath) const { fs::create_directories(Host(dosPath)); }

void World::Touch(std::string_view dosPath, std::time_t when) const {
  utimbuf times{when, when};
  ::utime(Host(dosPath).c_str(), &times);
}

std::string CrLf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace tesselin::testing
