#pragma once
// The program's help viewer: the help pages (one topic for each window, a contents page,
// help on help) in a browser window with back and forward, and a search by key over the
// keywords of the pages.
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

#include "ui/ui.h"

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace tesselin::qt {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  // folder holds the pages; parent is the window the help was asked from (nullptr: none).
  HelpWindow(const QString& folder, QWidget* parent);

  // Shows what the command asks for. False when the pages are not there.
  bool Show(ui::HelpCommand command, unsigned long topic);

  // The folder of the help pages: beside the program, installed, or in the source tree;
  // empty when there is none.
  static QString FindFolder();
  // The page of a window's topic number (0x20000 + its resource number).
  static QString TopicPage(unsigned long topic);

  // For tests: the page shown now (its file name) and the keys the search offers now.
  QString CurrentPage() const;
  QStringList OfferedKeys() const;
  void SearchFor(const QString& key);
  void OpenOffered(int row);

 private:
  struct Entry {
    QString title;
    QString page;
  };
  void ReadKeywords();
  void Open(const QString& page);
  void FilterKeys(const QString& typed);

  QString folder_;
  QTextBrowser* browser_;
  QLineEdit* key_;
  QListWidget* keys_;
  std::map<QString, std::vector<Entry>> keywords_;  // by key, sorted
  std::vector<Entry> offered_;
};

// Shows help over the owner window, reusing the help window that is open there. False when
// the help pages cannot be found.
bool ShowHelpWindow(QWidget* owner, ui::HelpCommand command, unsigned long topic);

}  // namespace tesselin::qt
