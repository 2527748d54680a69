// The post list on a forum with many rooms and posts: opening it (rooms read and sorted,
// every room's post file counted for the marks and the total, the selected room's posts
// listed), and deleting a post in the middle of a large room.
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "forum/meeting_rooms.h"
#include "forum/post_list_dialog.h"
#include "platform/dos_fs.h"
#include "platform/text_file.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "silent_ui.h"
#include "ui/dialog.h"

namespace tesselin {
namespace {
namespace fs = std::filesystem;

using bench::SilentUi;

// Drive C on a temporary folder: a forum of `rooms` rooms with `posts` posts in each.
struct Forum {
  Forum(int rooms, int posts) {
    std::string pattern = (fs::temp_directory_path() / "tesselin-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    fs::create_directories(root / "V" / "LIST");
    fs::create_directories(root / "V" / "FORUM");
    platform::DriveMap drives;
    drives.Set('C', root);
    platform::Dos().SetDriveMap(drives);
    script.forumDir = "C:\\V\\FORUM\\";
    script.mesLibDir = "C:\\V\\LIST\\";
    entry.name = "FBENCH";
    entry.label = "Bench";
    platform::TextWriter list;
    list.Open(MeetingRoomListPath(script, entry), platform::WriteMode::Truncate);
    for (int room = rooms; room > 0; --room) {
      char line[64];
      std::snprintf(line, sizeof line, "%3d Room number %d", room, room);
      list.WriteLine(line);
      platform::TextWriter file;
      file.Open(PostFilePath(script, entry, room), platform::WriteMode::Truncate);
      for (int i = 0; i < posts; ++i) {
        if (i % 3 == 0)
          file.Write("SUB:\nRE:" + std::to_string(1000 + i) + "\n");
        else
          file.Write("SUB:Post number " + std::to_string(i) + "\n");
        file.Write("A line of the body.\nAnother line of the body.\n/POST\n");
      }
      file.Close();
    }
    list.Close();
  }
  ~Forum() { fs::remove_all(root); }
  fs::path root;
  PatrolScript script;
  ForumEntry entry;
};

void BM_OpenPostList(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0)), posts = static_cast<int>(state.range(1));
  Forum forum(rooms, posts);
  SilentUi ui;
  ui::Services services{ui, {}};
  for (auto _ : state) {
    PostListDialog dialog(services, forum.entry, forum.script, 1);
    dialog.Open();
    benchmark::DoNotOptimize(dialog.List(PostListDialog::kPosts).Count());
  }
  state.SetItemsProcessed(state.iterations() * rooms * posts);
}
BENCHMARK(BM_OpenPostList)->Args({100, 100})->Args({10, 10000})->Args({1, 100000})->Unit(benchmark::kMillisecond);

void BM_DeleteMiddlePost(benchmark::State& state) {
  const int posts = static_cast<int>(state.range(0));
  Forum forum(1, posts);
  SilentUi ui;
  ui::Services services{ui, {}};
  PostListDialog dialog(services, forum.entry, forum.script, 1);
  dialog.Open();
  for (auto _ : state) {
    dialog.Select(PostListDialog::kPosts, dialog.List(PostListDialog::kPosts).Count() / 2);
    dialog.Click(PostListDialog::kDelete);
  }
  state.SetItemsProcessed(state.iterations() * posts);
}
BENCHMARK(BM_DeleteMiddlePost)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tesselin

BENCHMARK_MAIN();
