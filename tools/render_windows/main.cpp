// Renders every window of the program, filled with the demo data, to PNG files:
//   render_windows [output folder] [demo folder]
// It runs offscreen unless QT_QPA_PLATFORM says otherwise, maps drive C onto the demo folder
// (which it only reads) and uses a settings file of its own, so nothing of yours is touched.
// A new window is one more entry in Windows() below.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/environment.h"
#include "app/main_dialog.h"
#include "app/settings.h"
#include "app/terminal_ui.h"
#include "forum/name_edit_dialog.h"
#include "forum/patrol_mode_dialog.h"
#include "mail/destination_chooser_dialog.h"
#include "mail/destination_edit_dialog.h"
#include "mail/destination_list.h"
#include "mail/file_chooser_dialog.h"
#include "mail/mail_edit_dialog.h"
#include "mail/mail_item.h"
#include "mail/personal_mail_dialog.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "qt/dialog_window.h"
#include "qt/qt_ui.h"
#include "qt/text.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "table/path_settings_dialog.h"

namespace tesselin {
namespace {

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8).value_or(""); }

struct Window {
  const char* file;  // PNG name without extension
  std::function<std::unique_ptr<ui::Dialog>(ui::Ui&, PatrolScript&)> make;
};

// The first entry of the script for which want holds, or nullptr.
ForumEntry* FindEntry(PatrolScript& script, const std::function<bool(const ForumEntry&)>& want) {
  for (size_t i = 0; i < script.EntryCount(); ++i)
    if (want(*script.EntryAt(i))) return script.EntryAt(i);
  return nullptr;
}

// The personal-mail entry of the demo (a sample one when the demo did not load).
ForumEntry& DemoMailEntry(PatrolScript& script) {
  if (ForumEntry* entry = FindEntry(script, [](const ForumEntry& e) { return e.isMail != 0; })) return *entry;
  static ForumEntry sample;
  sample.isMail = 1;
  sample.name = "MAIL";
  sample.label = Sjis("個人メール");
  return sample;
}

std::vector<std::string> DemoDestinations(PatrolScript& script) {
  std::vector<std::string> lines = ReadDestinationFile(DestinationFilePath(script, DemoMailEntry(script)));
  if (lines.empty()) lines.push_back(DestinationLine("KVA01234", Sjis("ミナト")));
  return lines;
}

std::vector<Window> Windows() {
  return {
      {"100-about", [](ui::Ui& ui, PatrolScript& script) {
         return std::make_unique<AboutDialog>(ui, script, script.lineLength ? script.lineLength : 72);
       }},
      {"102-main", [](ui::Ui& ui, PatrolScript& script) {
         return std::make_unique<MainDialog>(ui, script, MainWindows{}, Environment{});
       }},
      {"131-name-edit", [](ui::Ui& ui, PatrolScript& script) {
         auto dialog = std::make_unique<NameEditDialog>(ui);
         dialog->name = "FSTAR";
         dialog->description = Sjis("星空フォーラム");
         if (ForumEntry* entry = FindEntry(script, [](const ForumEntry& e) { return e.IsForum(); })) {
           dialog->name = entry->name;
           dialog->description = entry->label;
         }
         return dialog;
       }},
      {"131-name-edit-hp", [](ui::Ui& ui, PatrolScript& script) {
         auto dialog = std::make_unique<NameEditDialog>(ui);
         dialog->isHp = 1;
         dialog->name = "KUMO7";
         dialog->password = "SECRET";
         dialog->description = Sjis("雲のホームページ");
         if (ForumEntry* entry = FindEntry(script, [](const ForumEntry& e) { return e.isHp != 0; })) {
           std::string name = entry->name;
           size_t colon = name.find_first_of(": \t");
           dialog->name = name.substr(0, colon);
           dialog->password = colon == std::string::npos ? "" : name.substr(colon + 1);
           dialog->description = entry->label;
         }
         return dialog;
       }},
      {"132-personal-mail", [](ui::Ui& ui, PatrolScript& script) {
         return std::make_unique<PersonalMailDialog>(ui, DemoMailEntry(script), script, ChooseFile{});
       }},
      {"133-destination-edit", [](ui::Ui& ui, PatrolScript& script) {
         auto dialog = std::make_unique<DestinationEditDialog>(ui);
         Destination first = SplitDestinationLine(DemoDestinations(script).at(0));
         dialog->number = first.number;
         dialog->note = first.note;
         return dialog;
       }},
      {"134-mail-edit", [](ui::Ui& ui, PatrolScript& script) {
         auto dialog = std::make_unique<MailEditDialog>(ui, DemoMailEntry(script), script, ChooseFile{},
                                                        DemoDestinations(script));
         MailParser parser;
         if (MessageFile(MailFilePath(script)).ReadBlock(1, parser)) dialog->mail = parser.Mail();
         return dialog;
       }},
      {"135-destination-chooser", [](ui::Ui& ui, PatrolScript& script) {
         auto dialog = std::make_unique<DestinationChooserDialog>(ui, DemoMailEntry(script), DemoDestinations(script));
         dialog->destination = "KVA";
         return dialog;
       }},
      {"136-file-chooser", [](ui::Ui& ui, PatrolScript&) {
         auto dialog = std::make_unique<FileChooserDialog>(ui);
         dialog->path = "C:\\V\\";
         dialog->pattern = "*.*";
         dialog->caption = Sjis("DEMO.TBL を変更");
         return dialog;
       }},
      {"144-path-settings", [](ui::Ui& ui, PatrolScript& script) {
         static TableSettings table;  // outlives the window
         table = TableSettings(&script);
         table.tablePath = "C:\\V\\DEMO.TBL";
         table.EnsureTable(ui, {});
         return std::make_unique<PathSettingsDialog>(ui, table, ChooseFile{});
       }},
      {"145-patrol-mode", [](ui::Ui& ui, PatrolScript&) {
         auto dialog = std::make_unique<PatrolModeDialog>(ui);
         dialog->mode = 3;
         dialog->daysText = Sjis("月水金:3");
         return dialog;
       }},
  };
}

// The window with a title bar drawn above it (offscreen windows have no frame).
QImage Picture(qt::DialogWindow& window) {
  QImage body = window.grab().toImage();
  const int bar = 22;
  QImage image(body.width() + 2, body.height() + bar + 1, QImage::Format_ARGB32);
  image.fill(QColor(0x80, 0x80, 0x80));
  QPainter painter(&image);
  painter.fillRect(1, 0, body.width(), bar, QColor(0x1f, 0x3f, 0x7f));
  painter.setPen(Qt::white);
  QFont font = qt::DialogFont();
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(8, 0, body.width() - 8, bar), Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
  painter.drawImage(1, bar, body);
  return image;
}

int Render(const QString& outDir, const std::filesystem::path& demo) {
  QDir().mkpath(outDir);
  std::filesystem::path settings = std::filesystem::temp_directory_path() / "tesselin-render-windows.ini";
  std::filesystem::remove(settings);
  SetSettingsPath(settings);
  platform::DriveMap drives;
  drives.Set('C', demo);
  platform::Dos().SetDriveMap(drives);
  platform::Dos().ChangeDirectory("C:\\");

  TerminalUi quiet(stderr);
  PatrolScript script;
  Environment env;
  env.ui = &quiet;
  env.tablePath = "C:\\V\\DEMO.TBL";
  env.writeSettings = false;
  if (!LoadScript(script, env)) std::fprintf(stderr, "render_windows: the demo script did not load; windows show sample values\n");

  qt::QtUi ui;
  int failures = 0;
  for (const Window& w : Windows()) {
    std::unique_ptr<ui::Dialog> dialog = w.make(ui, script);
    qt::DialogWindow window(*dialog, nullptr);
    window.Start();
    window.show();
    QApplication::processEvents();
    QString file = outDir + "/" + w.file + ".png";
    if (Picture(window).save(file)) {
      std::printf("%s\n", file.toLocal8Bit().constData());
    } else {
      std::fprintf(stderr, "render_windows: cannot write %s\n", file.toLocal8Bit().constData());
      ++failures;
    }
    window.hide();
  }
  std::filesystem::remove(settings);
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tesselin

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setFont(tesselin::qt::DialogFont());
  QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("window-pictures");
  std::filesystem::path demo = argc > 2 ? std::filesystem::path(argv[2])
                                        : std::filesystem::path(TESSELIN_SOURCE_DIR) / "examples" / "demo";
  return tesselin::Render(out, demo);
}
