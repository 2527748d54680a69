#include "qt/body_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

#include "mail/message_text.h"
#include "platform/codec.h"
#include "support/scripted_ui.h"
#include "ui/dialog.h"
#include "ui/text_box_width.h"

namespace tesselin::qt {
namespace {

// One application for the whole test program, whichever test file makes it first; it lives
// until the process ends, since Qt's own statics go before a static QApplication would.
void App() {
  static int argc = 1;
  static char name[] = "tesselin_qt_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

QString X(int n) { return QString(n, QLatin1Char('x')); }
const QString kA = QStringLiteral("あ");

std::string Sjis(const QString& text) { return *platform::Utf8ToCp932(text.toStdString()); }

void Press(BodyBox& box, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&box, &press);
}

void Type(BodyBox& box, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&box, &press);
  }
}

TEST(BodyBox, ShowsTheProgramsWrap) {
  App();
  BodyBox box;
  box.SetColumns(72);
  box.SetHardText(X(73) + "\n" + X(71) + kA + "b\n" + X(70) + kA + "\n");
  EXPECT_EQ(box.DisplayLines(), (QStringList{X(72), "x", X(71), kA + "b", X(70) + kA, ""}));
  EXPECT_EQ(box.HardText(), X(73) + "\n" + X(71) + kA + "b\n" + X(70) + kA + "\n");
  box.SetColumns(10);
  EXPECT_EQ(box.DisplayLines().first(), X(10));
}

TEST(BodyBox, RewrapsAsTheUserTypesAndKeepsTheCaretAmongTheCharacters) {
  App();
  BodyBox box;
  box.SetColumns(5);
  box.SetHardText("abcd");
  box.moveCursor(QTextCursor::End);
  Type(box, "ef");
  EXPECT_EQ(box.DisplayLines(), (QStringList{"abcde", "f"}));
  Type(box, "g");
  EXPECT_EQ(box.DisplayLines(), (QStringList{"abcde", "fg"}));
  box.moveCursor(QTextCursor::Start);
  Type(box, kA);  // pushes everything along; the caret stays after the new character
  EXPECT_EQ(box.DisplayLines(), (QStringList{kA + "abc", "defg"}));
  Type(box, "z");
  EXPECT_EQ(box.HardText(), kA + "zabcdefg");
  EXPECT_EQ(box.DisplayLines(), (QStringList{kA + "zab", "cdefg"}));
}

TEST(BodyBox, ReturnAndInputMethodsGoThroughTheSameWrap) {
  App();
  BodyBox box;
  box.SetColumns(4);
  box.SetHardText("abcdefgh");
  QTextCursor caret = box.textCursor();
  caret.setPosition(2);
  box.setTextCursor(caret);
  Press(box, Qt::Key_Return);
  EXPECT_EQ(box.DisplayLines(), (QStringList{"ab", "cdef", "gh"}));
  QInputMethodEvent preedit(QStringLiteral("\u304b"), {});
  QApplication::sendEvent(&box, &preedit);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("\u6f22\u5b57"));  // 漢字
  QApplication::sendEvent(&box, &commit);
  EXPECT_EQ(box.HardText(), QStringLiteral("ab\n\u6f22\u5b57cdefgh"));
  EXPECT_EQ(box.DisplayLines(), (QStringList{"ab", QStringLiteral("\u6f22\u5b57"), "cdef", "gh"}));
}

TEST(BodyBox, BackspaceAtAWrapDeletesTheCharacterBeforeIt) {
  App();
  BodyBox box;
  box.SetColumns(3);
  box.SetHardText("abcdef");
  ASSERT_EQ(box.DisplayLines(), (QStringList{"abc", "def"}));
  QTextCursor caret = box.textCursor();
  caret.setPosition(4);  // after the soft break: the start of "def"
  box.setTextCursor(caret);
  Press(box, Qt::Key_Backspace);
  EXPECT_EQ(box.HardText(), "abdef");
  EXPECT_EQ(box.DisplayLines(), (QStringList{"abd", "ef"}));
}

const ui::Layout& BodyLayout() {
  static const ui::Layout layout{
      137, "editor", 300, 200, {{ui::Kind::EditBox, 1031, "", {10, 30, 280, 140}, ui::kMultiLine | ui::kVScroll}}};
  return layout;
}

TEST(BodyBox, WhatTheUserSawIsWhatIsStored) {
  App();
  testing::ScriptedUi ui;
  ui::Dialog dialog(ui, BodyLayout());
  ui::EditBox& model = dialog.Edit(1031);
  const int L = 72;
  ui::FitTextBoxWidth(dialog, model, L, std::nullopt);
  BodyLines stored{Sjis(X(71)), Sjis(kA + "b"), "", Sjis("end")};
  model.SetText(JoinForDisplay(stored, L));

  BodyBox box;
  box.Bind(dialog, 1031);
  EXPECT_EQ(box.Columns(), L);
  EXPECT_EQ(box.DisplayLines(), (QStringList{X(71), kA + "b", "", "end", ""}));
  EXPECT_FALSE(model.Modified());

  box.moveCursor(QTextCursor::End);
  Type(box, X(80));
  EXPECT_TRUE(model.Modified());
  BodyLines shown;
  for (const QString& line : box.DisplayLines()) shown.push_back(Sjis(line));
  EXPECT_EQ(TakeLines(model.Text(), L), TakeDisplayLines(shown));
  EXPECT_EQ(TakeLines(model.Text(), L).back(), Sjis(X(8)));
}

TEST(BodyBox, KeepsTheBytesOfWhatTheUserDidNotTouch) {
  App();
  testing::ScriptedUi ui;
  ui::Dialog dialog(ui, BodyLayout());
  ui::EditBox& model = dialog.Edit(1031);
  model.SetText("\xed\x40 twin\r\n");  // a character whose other code would come back on re-encoding
  BodyBox box;
  box.Bind(dialog, 1031);
  box.moveCursor(QTextCursor::End);
  Type(box, "x");
  EXPECT_EQ(model.Text(), "\xed\x40 twin\r\nx");
}

TEST(BodyBox, IsAsWideAsTheLineLengthAndOneMoreColumn) {
  App();
  BodyBox box;
  box.SetColumns(40);
  box.FitWidth();
  box.show();
  QFontMetrics metrics(box.font());
  int column = metrics.horizontalAdvance(QLatin1Char('0'));
  int textWidth = box.viewport()->width() - static_cast<int>(2 * box.document()->documentMargin());
  EXPECT_GE(textWidth, 40 * column);
  EXPECT_LT(textWidth, 42 * column);
  EXPECT_EQ(box.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(metrics.horizontalAdvance(kA), 2 * column);  // the editing font is 1:2
}

TEST(BodyBox, EditingFontMapsTheWindowsFaces) {
  platform::LogicalFont terminal;
  terminal.face = "TERMINAL";
  terminal.height = -16;
  terminal.weight = 700;
  QFont font = EditingFont(terminal);
  EXPECT_EQ(font.family(), "IPAGothic");
  EXPECT_EQ(font.pixelSize(), 16);
  EXPECT_TRUE(font.bold());
  platform::LogicalFont gothic;
  gothic.face = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
  EXPECT_EQ(EditingFont(gothic).family(), "IPAGothic");
  EXPECT_EQ(EditingFont(std::nullopt).pixelSize(), 14);
}

}  // namespace
}  // namespace tesselin::qt
