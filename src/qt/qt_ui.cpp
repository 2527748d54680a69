#include "qt/qt_ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <cmath>

#include "qt/dialog_window.h"
#include "qt/help_window.h"
#include "qt/program_icon.h"
#include "qt/text.h"
#include "ui/dialog.h"

namespace tesselin::qt {
namespace {

QMessageBox::Icon ToQtIcon(ui::Icon icon) {
  switch (icon) {
    case ui::Icon::Information:
      return QMessageBox::Information;
    case ui::Icon::Warning:
      return QMessageBox::Warning;
    case ui::Icon::Error:
      return QMessageBox::Critical;
    case ui::Icon::Question:
      return QMessageBox::Question;
    case ui::Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// A message box that, for Yes and No, cannot be escaped or closed away (as on Windows).
class QuestionBox : public QMessageBox {
 public:
  QuestionBox(QWidget* owner, bool escapable) : QMessageBox(owner), escapable_(escapable) {}

 protected:
  void reject() override {
    if (escapable_) QMessageBox::reject();
  }
  void closeEvent(QCloseEvent* event) override {
    if (escapable_)
      QMessageBox::closeEvent(event);
    else
      event->ignore();
  }

 private:
  bool escapable_;
};

}  // namespace

int MessageBoxWidthForCaption(const QString& caption) {
  // The caption is drawn in the title bar's font, beside the window's icon and its buttons
  // (about four title-bar heights in all on the common desktops).
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  const QFontMetrics metrics(titleFont);
  return metrics.horizontalAdvance(caption) + 4 * (metrics.height() + 12);
}

QWidget* QtUi::Owner() const {
  if (!open_.empty()) return open_.back();
  return QApplication::activeWindow();
}

ui::Answer QtUi::MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons, ui::Icon icon) {
  QuestionBox box(Owner(), buttons != ui::Buttons::YesNo);
  box.setWindowTitle(ToQt(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQt(text));
  box.setIcon(ToQtIcon(icon));
  box.setFont(DialogFont());
  // OK alone and Cancel answer Escape.
  auto add = [&box](const char* utf8, QMessageBox::ButtonRole role) {
    return box.addButton(QString::fromUtf8(utf8), role);
  };
  std::vector<std::pair<QAbstractButton*, ui::Answer>> answers;
  switch (buttons) {
    case ui::Buttons::Ok:
      answers = {{add("OK", QMessageBox::AcceptRole), ui::Answer::Ok}};
      break;
    case ui::Buttons::OkCancel:
      answers = {{add("OK", QMessageBox::AcceptRole), ui::Answer::Ok},
                 {add("キャンセル", QMessageBox::RejectRole), ui::Answer::Cancel}};
      break;
    case ui::Buttons::YesNo:
      answers = {{add("はい(&Y)", QMessageBox::ActionRole), ui::Answer::Yes},
                 {add("いいえ(&N)", QMessageBox::ActionRole), ui::Answer::No}};
      break;
    case ui::Buttons::YesNoCancel:
      answers = {{add("はい(&Y)", QMessageBox::ActionRole), ui::Answer::Yes},
                 {add("いいえ(&N)", QMessageBox::ActionRole), ui::Answer::No},
                 {add("キャンセル", QMessageBox::RejectRole), ui::Answer::Cancel}};
      break;
  }
  box.setDefaultButton(qobject_cast<QPushButton*>(answers.front().first));
  // A message box is at least as wide as its caption needs, as the system's own are: a
  // short text would otherwise cut the caption off ("タ…").
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(
        new QSpacerItem(MessageBoxWidthForCaption(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
  box.exec();
  for (const auto& [button, answer] : answers)
    if (box.clickedButton() == button) return answer;
  return buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::Cancel;
}

ui::Result QtUi::RunModal(ui::Dialog& dialog) {
  DialogWindow window(dialog, Owner());
  open_.push_back(&window);
  if (window.Start()) window.exec();
  open_.pop_back();
  return dialog.Ended() ? dialog.GetResult() : ui::Result::Cancel;
}

bool QtUi::ChooseFont(platform::LogicalFont& font) {
  QFont initial = ToQFont(font);
  QFontDialog dialog(initial, Owner());
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  dialog.setWindowTitle(QString::fromUtf8("フォントの指定"));
  if (dialog.exec() != QDialog::Accepted) return false;
  QFont chosen = dialog.selectedFont();
  platform::LogicalFont result = FromQFont(chosen, font);
  // The dialog offers whole point sizes: a size left as it was keeps its exact height.
  const double initialPoints = QFontInfo(initial).pointSizeF();
  if (std::abs(chosen.pointSizeF() - initialPoints) <= 0.5) result.height = font.height;
  font = result;
  return true;
}

bool QtUi::ShowHelp(ui::HelpCommand command, unsigned long topic) { return ShowHelpWindow(Owner(), command, topic); }

}  // namespace tesselin::qt
