// The windows of long lists and long texts, shown offscreen, each against a floor run in turn
// with it: the post list and the personal mail window on 100,000 items against a minimal Qt
// list of the same lines, and one keystroke in a body of 100,000 lines against a bare
// QPlainTextEdit holding the same text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QStringList>
#include <QStringListModel>
#include <QTextBlock>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "../bench_support.h"
#include "../mail_folder.h"
#include "../post_forum.h"
#include "../silent_ui.h"
#include "forum/post_list_dialog.h"
#include "mail/personal_mail_dialog.h"
#include "platform/codec.h"
#include "qt/dialog_window.h"
#include "ui/dialog.h"

namespace tesselin {
namespace {

using bench::SilentUi;

constexpr int kItems = 100'000;

// The lines of a list as a file of their own (Shift-JIS, CR LF).
std::string ListFile(const std::filesystem::path& folder, const std::string& name, const ui::ListBox& list) {
  std::filesystem::path path = folder / name;
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < list.Count(); ++i) out << list.Text(i) << "\r\n";
  return path.string();
}

// The floor of a window of lists: a bare dialog with a minimal Qt list for each list of the
// window (a list view of rows of one size over a string list model), filled in one step with
// the lines of a file that holds just them, read whole and decoded, and shown.
void ShowMinimalLists(const std::vector<std::string>& files) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QStringList lines;
    for (size_t at = 0, end; at < bytes.size(); at = end + 2) {
      end = bytes.find("\r\n", at);
      if (end == std::string::npos) end = bytes.size();
      lines << QString::fromStdString(platform::Cp932ToUtf8(std::string_view(bytes).substr(at, end - at)));
    }
    auto* list = new QListView(&dialog);
    list->setUniformItemSizes(true);
    list->setModel(new QStringListModel(lines, list));
    list->setCurrentIndex(list->model()->index(0, 0));
    layout->addWidget(list);
  }
  dialog.show();
  QApplication::processEvents();
}

// The dialog shown in its window, and closed again.
void ShowWindow(ui::Dialog& dialog) {
  qt::DialogWindow window(dialog, nullptr);
  if (!window.Start()) return;
  window.show();
  QApplication::processEvents();
  window.close();
}

void BM_OpenPostListWindow(benchmark::State& state) {
  bench::Forum forum(1, kItems);
  SilentUi ui;
  ui::Services services{ui, {}};
  std::vector<std::string> lists;
  {
    PostListDialog dialog(services, forum.entry, forum.script, 1);
    dialog.Open();
    lists = {ListFile(forum.root, "ROOMS.TXT", dialog.List(PostListDialog::kRooms)),
             ListFile(forum.root, "POSTS.TXT", dialog.List(PostListDialog::kPosts))};
  }
  bench::MeasureAgainstFloor(
      state, {"minimal Qt list", [&] { ShowMinimalLists(lists); }},
      [&] {
        PostListDialog dialog(services, forum.entry, forum.script, 1);
        ShowWindow(dialog);
      },
      {}, false);
}
BENCHMARK(BM_OpenPostListWindow)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenPersonalMailWindow(benchmark::State& state) {
  bench::MailFolder folder(kItems);
  SilentUi ui;
  ui::Services services{ui, {}};
  std::vector<std::string> lists;
  {
    PersonalMailDialog dialog(services, folder.entry, folder.script);
    dialog.Open();
    lists = {ListFile(folder.root, "TO.TXT", dialog.List(PersonalMailDialog::kDestinations)),
             ListFile(folder.root, "MAILS.TXT", dialog.List(PersonalMailDialog::kMails))};
  }
  bench::MeasureAgainstFloor(
      state, {"minimal Qt list", [&] { ShowMinimalLists(lists); }},
      [&] {
        PersonalMailDialog dialog(services, folder.entry, folder.script);
        ShowWindow(dialog);
      },
      {}, false);
}
BENCHMARK(BM_OpenPersonalMailWindow)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// A body of 100,000 lines of mixed text, 46 bytes a line.
std::string BigBody() {
  const std::string line = platform::Sjis("星図の資料と観測の記録") + " Velkarin notes of the day";
  std::string body;
  body.reserve(kItems * (line.size() + 2));
  for (int i = 0; i < kItems; ++i) body += line + "\r\n";
  return body;
}

constexpr int kBody = 1031;

const ui::Layout& BodyLayout() {
  static const ui::Layout layout{
      902, "BODY", 320, 200, {{ui::Kind::EditBox, kBody, "", {4, 4, 310, 190}, ui::kMultiLine | ui::kVScroll}}};
  return layout;
}

// The caret at the end of a line, `after` lines after the middle one.
void PutCaretInTheMiddle(QPlainTextEdit& box, int after = 0) {
  QTextCursor caret(box.document()->findBlockByNumber(box.document()->blockCount() / 2 + after));
  caret.movePosition(QTextCursor::EndOfBlock);
  box.setTextCursor(caret);
}

void Press(QWidget& box) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(&box, &press);
  QApplication::processEvents();
}

void BM_KeystrokeInABigBody(benchmark::State& state) {
  const std::string body = BigBody();
  SilentUi ui;
  ui::Services services{ui, {}};
  ui::Dialog dialog(services, BodyLayout());
  dialog.Edit(kBody).SetText(body);
  qt::DialogWindow window(dialog, nullptr);
  window.Start();
  window.show();
  auto* box = qobject_cast<QPlainTextEdit*>(window.WidgetOf(kBody));
  PutCaretInTheMiddle(*box);

  QPlainTextEdit bare;
  bare.setPlainText(QString::fromStdString(platform::Cp932ToUtf8(body)));
  bare.show();
  PutCaretInTheMiddle(bare);
  QApplication::processEvents();
  Press(*box);  // the first keystroke of each lays out what it did not need before
  Press(bare);

  bench::MeasureAgainstFloor(
      state, {"bare QPlainTextEdit", [&] { Press(bare); }}, [&] { Press(*box); }, {}, false);
  state.counters["body_MB"] = static_cast<double>(dialog.Edit(kBody).Text().size()) / (1 << 20);
}
BENCHMARK(BM_KeystrokeInABigBody)->Iterations(201)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tesselin
