// The personal mail window on a large address book and mail file: opening it (the
// destinations read and put in order, the mail titles listed) and writing the destination
// list through its replacement file.
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "mail/destination_list.h"
#include "mail/personal_mail_dialog.h"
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

// Drive C on a temporary folder with count destinations (in descending order, so that each
// one read goes to the front of the list) and count mails.
struct MailFolder {
  explicit MailFolder(int count) {
    std::string pattern = (fs::temp_directory_path() / "tesselin-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    fs::create_directories(root / "V" / "LIST");
    fs::create_directories(root / "V" / "MAIL");
    platform::DriveMap drives;
    drives.Set('C', root);
    platform::Dos().SetDriveMap(drives);
    script.mailDir = "C:\\V\\MAIL\\";
    script.mesLibDir = "C:\\V\\LIST\\";
    entry.isMail = 1;
    entry.name = "MAIL";
    entry.label = "Mail";
    platform::TextWriter list, mails;
    list.Open("C:\\V\\LIST\\MAIL.MES", platform::WriteMode::Truncate);
    mails.Open("C:\\V\\MAIL\\MAIL.NEW", platform::WriteMode::Truncate);
    for (int i = count; i > 0; --i) {
      list.WriteLine(DestinationLine("KV" + std::to_string(100000 + i), "Someone " + std::to_string(i)));
      mails.Write("TO:KV" + std::to_string(100000 + i) + "\n*@*Someone\nSUB:Mail number " + std::to_string(i) +
                  "\nFROM:me\nA line of the body.\nAnother line of the body.\n/POST\n");
    }
    list.Close();
    mails.Close();
  }
  ~MailFolder() { fs::remove_all(root); }
  fs::path root;
  PatrolScript script;
  ForumEntry entry;
};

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
BENCHMARK(BM_OpenPersonalMail)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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
