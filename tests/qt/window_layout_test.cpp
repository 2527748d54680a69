// Every window's layout, drawn in the dialog font: controls inside the window, texts that fit
// their controls, and no control on top of another (frames aside).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "app/about_dialog.h"
#include "forum/name_edit_dialog.h"
#include "forum/patrol_mode_dialog.h"
#include "mail/file_chooser_dialog.h"
#include "qt/dialog_window.h"
#include "support/scripted_ui.h"

namespace tesselin::qt {
namespace {

struct Named {
  const char* name;
  const ui::Layout& layout;
};

// A dialog that only shows a layout.
class Plain : public ui::Dialog {
 public:
  Plain(ui::Ui& ui, const ui::Layout& layout) : Dialog(ui, layout) {}
};

std::vector<Named> Layouts() {
  return {
      {"AboutDialog", AboutDialog::Layout()},
      {"NameEditDialog", NameEditDialog::Layout()},
      {"FileChooserDialog", FileChooserDialog::Layout()},
      {"PatrolModeDialog", PatrolModeDialog::Layout()},
  };
}

TEST(WindowLayoutTest, ControlsFitTheirTextsAndDoNotOverlap) {
  for (const Named& n : Layouts()) {
    SCOPED_TRACE(n.name);
    tesselin::testing::ScriptedUi ui;
    Plain dialog(ui, n.layout);
    DialogWindow window(dialog, nullptr);
    std::vector<std::pair<QRect, std::string>> placed;
    for (const auto& control : dialog.Controls()) {
      const ui::ControlLayout& described = control->Layout();
      QRect rect = window.ToPixels(described.rect);
      std::string what = std::to_string(described.id) + " " + described.text;
      EXPECT_TRUE(window.rect().contains(rect)) << what;
      if (described.kind == ui::Kind::Group) continue;
      for (const auto& [other, otherWhat] : placed) EXPECT_FALSE(rect.intersects(other)) << what << " / " << otherWhat;
      placed.push_back({rect, what});
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
      EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
    for (QLabel* label : window.findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace tesselin::qt
