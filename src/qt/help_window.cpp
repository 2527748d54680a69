/*
 * Shows the program's HTML help pages in a text browser beside a list of keywords to search. A new
 * window builds its widgets, reads the keywords of each page it can open into a sorted map, and
 * lists them all. From then on each change of the key field filters the list again, and the list's
 * rows and offered_ are rebuilt together so that a row number picks its page. ShowHelpWindow
 * decides whether to reuse the window, and Show turns the command into a page.
 */
#include "qt/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "qt/program_icon.h"
#include "qt/text.h"

namespace tesselin::qt {
namespace {

// This page also marks a folder as the help folder and stands in for any page that is missing.
const char* kContents = "index.html";
const char* kSearch = "search.html";
const char* kHelpOnHelp = "help-on-help.html";

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

QString HelpWindow::FindFolder() {
  const QString app = QCoreApplication::applicationDirPath();
  // The order is the preference: the first folder that holds the contents page wins.
  QStringList folders = {app + "/help", app + "/../share/tesselin/help", app + "/../help"};
#ifdef TESSELIN_HELP_SOURCE_DIR
  folders << QString::fromUtf8(TESSELIN_HELP_SOURCE_DIR);
#endif
  for (const QString& folder : folders)
    if (QFileInfo(folder + "/" + kContents).isFile()) return QDir::cleanPath(folder);
  return {};
}

// The number is written in hexadecimal without a prefix: topic 0x20080 gives topic-20080.html.
QString HelpWindow::TopicPage(unsigned long topic) { return QString("topic-%1.html").arg(topic, 0, 16); }

HelpWindow::HelpWindow(const QString& folder, QWidget* parent) : QWidget(parent, Qt::Window), folder_(folder) {
  // Closing deletes the window, which empties the QPointer in ShowHelpWindow, so the next request
  // builds a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Text("Tesselin for Velkarin ヘルプ"));
  setWindowIcon(ProgramIcon());
  setFont(DialogFont());

  auto* contents = new QPushButton(Text("目次(&C)"));
  auto* back = new QPushButton(Text("戻る(&B)"));
  auto* forward = new QPushButton(Text("進む(&F)"));
  auto* keyLabel = new QLabel(Text("キー(&K)"));
  key_ = new QLineEdit;
  keyLabel->setBuddy(key_);
  auto* bar = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{contents, back, forward, keyLabel, key_}) bar->addWidget(w);

  keys_ = new QListWidget;
  browser_ = new QTextBrowser;
  browser_->setSearchPaths({folder_});
  browser_->setOpenExternalLinks(false);
  auto* split = new QSplitter;
  split->addWidget(keys_);
  split->addWidget(browser_);
  split->setStretchFactor(1, 3);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(split);
  resize(720, 520);

  connect(contents, &QPushButton::clicked, this, [this] { Open(kContents); });
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  connect(key_, &QLineEdit::textChanged, this, [this](const QString& typed) { FilterKeys(typed); });
  // Without a current row, Return tries the first one; OpenOffered ignores it when the list is
  // empty.
  connect(key_, &QLineEdit::returnPressed, this,
          [this] { OpenOffered(keys_->currentRow() < 0 ? 0 : keys_->currentRow()); });
  connect(keys_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { OpenOffered(keys_->row(item)); });
  // Nothing has been visited yet; the browser's signals above enable the buttons once there is
  // somewhere to go.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

  // The keywords must be read before the first filtering, which with an empty text lists every
  // key.
  ReadKeywords();
  FilterKeys({});
}

// Every page names its keys in <meta name="keywords" content="a,b,c">.
void HelpWindow::ReadKeywords() {
  // The pattern is strict: name comes before content, both in double quotes and lower case.
  static const QRegularExpression keywords(R"re(<meta\s+name="keywords"\s+content="([^"]*)")re");
  static const QRegularExpression title(R"(<title>([^<]*)</title>)");
  // Pages are read in name order, so pages that share a key are offered in that order.
  for (const QString& page : QDir(folder_).entryList({"*.html"}, QDir::Files, QDir::Name)) {
    QFile file(folder_ + "/" + page);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    const QString name = title.match(text).captured(1);
    // A page without the tag captures an empty string, which splits into no keys.
    for (const QString& key : keywords.match(text).captured(1).split(',', Qt::SkipEmptyParts))
      keywords_[key.trimmed()].push_back({name, page});
  }
}

void HelpWindow::FilterKeys(const QString& typed) {
  keys_->clear();
  offered_.clear();
  // A key matches when it contains the typed text anywhere, in either case: "con" finds both
  // "Contents" and "icon".
  for (const auto& [key, entries] : keywords_) {
    if (!typed.isEmpty() && !key.contains(typed, Qt::CaseInsensitive)) continue;
    for (const Entry& entry : entries) {
      // Both lists grow by one for each entry, so row n of the widget is offered_[n]; a key named
      // by two pages takes two rows.
      keys_->addItem(key + Text("　－　") + entry.title);
      offered_.push_back(entry);
    }
  }
  // With the first match current, Return in the key field opens it at once.
  if (!offered_.empty()) keys_->setCurrentRow(0);
}

// Setting the text emits textChanged, so this filters the list just as typing does.
void HelpWindow::SearchFor(const QString& key) { key_->setText(key); }

QStringList HelpWindow::OfferedKeys() const {
  QStringList shown;
  for (int i = 0; i < keys_->count(); ++i) shown << keys_->item(i)->text();
  return shown;
}

void HelpWindow::OpenOffered(int row) {
  if (row >= 0 && row < static_cast<int>(offered_.size())) Open(offered_[row].page);
}

void HelpWindow::Open(const QString& page) { browser_->setSource(QUrl::fromLocalFile(folder_ + "/" + page)); }

QString HelpWindow::CurrentPage() const { return QFileInfo(browser_->source().toLocalFile()).fileName(); }

bool HelpWindow::Show(ui::HelpCommand command, unsigned long topic) {
  // Checked on every call, since the contents page is the last resort for all the others.
  if (!QFileInfo(folder_ + "/" + kContents).isFile()) return false;
  QString page = kContents;
  switch (command) {
    case ui::HelpCommand::Contents:
      break;
    case ui::HelpCommand::Search:
      page = kSearch;
      break;
    case ui::HelpCommand::HelpOnHelp:
      page = kHelpOnHelp;
      break;
    case ui::HelpCommand::Context:
      page = TopicPage(topic);
      break;
  }
  // A window without a page of its own gets the contents.
  if (!QFileInfo(folder_ + "/" + page).isFile()) page = kContents;
  Open(page);
  show();
  raise();
  activateWindow();
  if (command == ui::HelpCommand::Search) {
    // Clearing a leftover search text brings back the full list through textChanged.
    key_->clear();
    key_->setFocus();
  }
  return true;
}

// The QPointer turns null when the window is closed or destroyed with its owner. For another owner
// a new window takes its place here, while the earlier one stays open until it is closed or its
// owner goes.
bool ShowHelpWindow(QWidget* owner, ui::HelpCommand command, unsigned long topic) {
  static QPointer<HelpWindow> window;
  const QString folder = HelpWindow::FindFolder();
  if (folder.isEmpty()) return false;
  // The help window belongs to the window it was asked from, so that a modal window does not
  // block it; a window asked from elsewhere gets its own.
  if (!window || window->parentWidget() != owner) window = new HelpWindow(folder, owner);
  return window->Show(command, topic);
}

}  // namespace tesselin::qt
