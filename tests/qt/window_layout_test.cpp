// Every window of the program's registry, made on the demo data and drawn in the dialog font:
// controls inside the window, texts that fit their controls, and no control on top of another
// (frames aside); shown, the focus on its first control, Tab through its controls in the
// order of its layout, and no default button but its own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <filesystem>
#include <map>

#include "app/window_registry.h"
#include "areas/bbs_dialog.h"
#include "areas/bbs_post_dialog.h"
#include "forum/upload_list_dialog.h"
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

// The controls that take the focus, in the order of the layout: what Tab walks through.
std::vector<int> TabStops(const ui::Dialog& dialog, const DialogWindow& window) {
  std::vector<int> stops;
  for (const auto& control : dialog.Controls()) {
    switch (control->GetKind()) {
      case ui::Kind::Label:
      case ui::Kind::CentredLabel:
      case ui::Kind::RightLabel:
      case ui::Kind::Group:
      case ui::Kind::Icon:
        continue;
      default:
        break;
    }
    QWidget* widget = window.WidgetOf(control->Id());
    if (control->Enabled() && widget && widget->isEnabled()) stops.push_back(control->Id());
  }
  return stops;
}

// The control number of the window's focused widget (kNoId: none of its controls).
int FocusedControl(const ui::Dialog& dialog, const DialogWindow& window) {
  QWidget* focused = QApplication::focusWidget();
  for (const auto& control : dialog.Controls())
    if (control->Id() != ui::kNoId && window.WidgetOf(control->Id()) == focused) return control->Id();
  return ui::kNoId;
}

// While the focus is not on a button (which Return presses), only the layout's default button
// is drawn as the default: Qt makes the first button the default of a window that has none,
// and Return in a list then pressed it.
void ExpectOnlyTheLayoutsDefaultButton(const ui::Dialog& dialog, const DialogWindow& window) {
  if (qobject_cast<QPushButton*>(QApplication::focusWidget())) return;
  for (const auto& control : dialog.Controls()) {
    auto* button = qobject_cast<QPushButton*>(window.WidgetOf(control->Id()));
    if (button) {
      EXPECT_EQ(button->isDefault(), control->GetKind() == ui::Kind::DefaultButton) << control->Id();
    }
  }
}

// Windows whose order of buttons or fields is easily taken for another: the order in which
// Tab reaches their controls, as the windows are described.
const std::map<std::string, std::vector<int>> kDescribedOrder = {
    {"141-upload-list",
     {UploadListDialog::kList, ui::kIdCancel, UploadListDialog::kNew, UploadListDialog::kDelete,
      UploadListDialog::kEdit}},
    {"152-bbs",
     {BbsDialog::kScanNew, BbsDialog::kScanId, BbsDialog::kScanKey, BbsDialog::kScanTitles, BbsDialog::kRead,
      BbsDialog::kDeleteDocuments, BbsDialog::kPatrolState, BbsDialog::kList, ui::kIdOk, ui::kIdCancel,
      BbsDialog::kNewPost, BbsDialog::kDeletePost, BbsDialog::kEditPost}},
    {"153-bbs-post",
     {BbsPostDialog::kNumber, BbsPostDialog::kTitle, BbsPostDialog::kKey, BbsPostDialog::kBody, ui::kIdOk,
      ui::kIdCancel}},
};

void ExpectFocusAndTabOrder(const std::string& name, const ui::Dialog& dialog, const DialogWindow& window) {
  const std::vector<int> stops = TabStops(dialog, window);
  ASSERT_FALSE(stops.empty());
  if (auto described = kDescribedOrder.find(name); described != kDescribedOrder.end()) {
    EXPECT_EQ(stops, described->second) << "the order the window is described in";
  }
  EXPECT_EQ(FocusedControl(dialog, window), stops.front()) << "the first control has the focus";
  EXPECT_EQ(dialog.FocusedId(), stops.front());
  std::vector<int> walked{FocusedControl(dialog, window)};
  for (size_t i = 0; i < stops.size(); ++i) {
    ExpectOnlyTheLayoutsDefaultButton(dialog, window);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    walked.push_back(FocusedControl(dialog, window));
  }
  std::vector<int> expected = stops;
  expected.push_back(stops.front());  // round to the first again
  EXPECT_EQ(walked, expected) << "Tab follows the layout";
  EXPECT_EQ(dialog.FocusedId(), stops.front());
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

TEST_F(WindowLayoutTest, EveryWindowOpensOnItsFirstControlAndTabsInTheOrderOfItsLayout) {
  for (const RegisteredWindow& registered : WindowRegistry()) {
    SCOPED_TRACE(registered.name);
    std::unique_ptr<ui::Dialog> dialog = registered.make(ui, script);
    DialogWindow window(*dialog, nullptr);
    ASSERT_TRUE(window.Start());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ExpectFocusAndTabOrder(registered.name, *dialog, window);
    window.hide();
  }
}

}  // namespace
}  // namespace tesselin::qt
