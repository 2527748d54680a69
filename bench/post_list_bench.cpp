// The post list on a forum with many rooms and posts: opening it (rooms read and sorted,
// every room's post file counted for the marks and the total, the selected room's posts
// listed), and deleting a post in the middle of a large room.
#include <benchmark/benchmark.h>

#include "forum/post_list_dialog.h"
#include "post_forum.h"
#include "silent_ui.h"
#include "ui/dialog.h"

namespace tesselin {
namespace {
using bench::Forum;
using bench::SilentUi;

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
