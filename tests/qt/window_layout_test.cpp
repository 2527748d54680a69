// Every window of the program's registry, made on the demo data and drawn in the dialog font:
// controls inside the window, texts that fit their controls, and no control on top of another
// (frames aside).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <filesystem>

#include "app/window_registry.h"
#include "qt/dialog_window.h"
#include "settings/settings.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin::qt {
namespace {

// The width a push button needs for its text: the text (its accelerator mark not drawn) and
// the style's margins and frame. Not the style's size hint, which gives every text button a
// minimum width that a short text such as an arrow does not need.
int PushButtonTextWidth(const QPushButton& button) {
  const QStyle* style = button.style();
  int text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width();
  return text + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
}

void ExpectTextsFit(const DialogWindow& window) {
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    const std::string text = button->text().toStdString();
    if (auto* push = qobject_cast<QPushButton*>(button))
      EXPECT_LE(PushButtonTextWidth(*push), button->width()) << text;
    else
      EXPECT_LE(button->sizeHint().width(), button->width()) << text;
  }
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) {
      EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    }
  }
}

void ExpectInsideAndApart(const DialogWindow& window, const ui::Dialog& dialog) {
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
}

class WindowLayoutTest : public ::testing::Test {
 protected:
  tesselin::testing::World world;  // the settings folder and a drive of its own
  tesselin::testing::ScriptedServices ui;
  PatrolScript script;

  // A copy of the demo, so that no window can touch the source tree.
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::copy(fs::path(TESSELIN_SOURCE_DIR) / "examples" / "demo", world.Root() / "c",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_TRUE(LoadDemoScript(world.Root() / "c", world.Root() / "layout-test.ini", script));
  }
  void TearDown() override { SetSettingsPath(std::nullopt); }
};

TEST_F(WindowLayoutTest, EveryWindowsControlsFitTheirTextsAndDoNotOverlap) {
  ASSERT_FALSE(WindowRegistry().empty());
  for (const RegisteredWindow& registered : WindowRegistry()) {
    SCOPED_TRACE(registered.name);
    std::unique_ptr<ui::Dialog> dialog = registered.make(ui, script);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Resource(), registered.resource);
    DialogWindow window(*dialog, nullptr);
    ASSERT_TRUE(window.Start());  // the texts the window sets when it opens count too
    ExpectInsideAndApart(window, *dialog);
    ExpectTextsFit(window);
  }
}

}  // namespace
}  // namespace tesselin::qt
