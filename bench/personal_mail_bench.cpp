// The personal mail window on a large address book and mail file: opening it (the
// destinations read and put in order, the mail titles listed) and writing the destination
// list through its replacement file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "mail/destination_list.h"
#include "mail/personal_mail_dialog.h"
#include "mail_folder.h"
#include "silent_ui.h"
#include "ui/dialog.h"

namespace tesselin {
namespace {
using bench::MailFolder;
using bench::SilentUi;

void BM_OpenPersonalMail(benchmark::State& state) {
  MailFolder folder(static_cast<int>(state.range(0)));
  SilentUi ui;
  ui::Services services{ui, {}};
  for (auto _ : state) {
    PersonalMailDialog dialog(services, folder.entry, folder.script);
    dialog.Open();
    benchmark::DoNotOptimize(dialog.List(PersonalMailDialog::kDestinations).Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenPersonalMail)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteDestinationFile(benchmark::State& state) {
  MailFolder folder(static_cast<int>(state.range(0)));
  std::vector<std::string> lines = ReadDestinationFile("C:\\V\\LIST\\MAIL.MES");
  for (auto _ : state) benchmark::DoNotOptimize(WriteDestinationFile("C:\\V\\LIST\\MAIL.MES", lines));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteDestinationFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tesselin

BENCHMARK_MAIN();
