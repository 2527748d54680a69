#pragma once
// The Ui service with real windows: message boxes with the program's texts and Japanese
// buttons, modal dialogs over the window that is open, the font dialog, the help viewer.
#include <QString>
#include <vector>

#include "ui/ui.h"

class QWidget;

namespace tesselin::qt {

class DialogWindow;

class QtUi : public ui::Ui {
 public:
  ui::Answer MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons,
                        ui::Icon icon) override;
  ui::Result RunModal(ui::Dialog& dialog) override;
  bool ChooseFont(platform::LogicalFont& font) override;
  bool ShowHelp(ui::HelpCommand command, unsigned long topic) override;

  // The window that is open now (the owner of the next one), or nullptr.
  QWidget* Owner() const;

 private:
  std::vector<DialogWindow*> open_;
};

// The least width of a message box whose title bar shows caption whole.
int MessageBoxWidthForCaption(const QString& caption);

}  // namespace tesselin::qt
