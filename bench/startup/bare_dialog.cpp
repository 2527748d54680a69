// The floor of the start-up measurement: a bare Qt dialog with a list widget of a few items,
// started and shown the way the program shows its main window.
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle("Bare dialog");
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  for (int i = 0; i < 5; ++i) list->addItem(QString("Item %1").arg(i));
  layout->addWidget(list);
  layout->addWidget(new QPushButton("OK", &dialog));
  return dialog.exec();
}
