/*
 * Checks how BodyBox wraps a body to a number of columns and how edits in it reach a Dialog's
 * edit-box model. The first tests fill a bare box with SetHardText and compare DisplayLines, the
 * wrapped rows, with HardText, the same text without the breaks that wrapping adds. The later ones
 * Bind a box to a dialog's edit box, or take it from a real DialogWindow, then edit it and compare
 * the model's Shift-JIS bytes. Press and Type use sendEvent, which handles the event before it
 * returns, so the result can be read on the next line.
 */
#include "qt/body_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

#include "messages/message_text.h"
#include "platform/codec.h"
#include "qt/dialog_window.h"
#include "qt_test_support.h"
#include "support/scripted_ui.h"
#include "ui/dialog.h"
#include "ui/edit_text.h"
#include "ui/text_box_width.h"

namespace tesselin::qt {
namespace {

using testing::Commit;

QString X(int n) { return QString(n, QLatin1Char('x')); }
const QString kA = QStringLiteral("あ");

std::string Sjis(const QString& text) { return platform::Sjis(text.toStdString()); }

void Press(BodyBox& box, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&box, &press);
}

// Feeds one UTF-16 unit at a time, as key presses with key code 0 that carry the unit as their
// text. A character outside the basic plane would arrive as two lone surrogates.
void Type(BodyBox& box, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&box, &press);
  }
}

TEST(BodyBox, ShowsTheProgramsWrap) {
  BodyBox box;
  box.SetColumns(72);
  // A kana takes two columns and is not split at the edge. X(71) and the kana make 73, so the kana
  // moves down with the b; X(70) and the kana make exactly 72 and stay together. The newline at
  // the end gives the empty last row.
  box.SetHardText(X(73) + "\n" + X(71) + kA + "b\n" + X(70) + kA + "\n");
  EXPECT_EQ(box.DisplayLines(), (QStringList{X(72), "x", X(71), kA + "b", X(70) + kA, ""}));
  EXPECT_EQ(box.HardText(), X(73) + "\n" + X(71) + kA + "b\n" + X(70) + kA + "\n");
  box.SetColumns(10);
  EXPECT_EQ(box.DisplayLines().first(), X(10));
}

TEST(BodyBox, RewrapsAsTheUserTypesAndKeepsTheCaretAmongTheCharacters) {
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
  // Typed at the caret the rewrap left, z must land between the kana and a. Kana, z, a and b take
  // 2+1+1+1 columns, which pushes c down into a second row of exactly 5.
  Type(box, "z");
  EXPECT_EQ(box.HardText(), kA + "zabcdefg");
  EXPECT_EQ(box.DisplayLines(), (QStringList{kA + "zab", "cdefg"}));
}

TEST(BodyBox, ReturnAndInputMethodsGoThroughTheSameWrap) {
  BodyBox box;
  box.SetColumns(4);
  box.SetHardText("abcdefgh");
  QTextCursor caret = box.textCursor();
  caret.setPosition(2);
  box.setTextCursor(caret);
  // Return splits the text into ab and cdefgh. The second part wraps afresh from its own start, so
  // the row break moves from before e to before g.
  Press(box, Qt::Key_Return);
  EXPECT_EQ(box.DisplayLines(), (QStringList{"ab", "cdef", "gh"}));
  // Preedit text is a composition still in progress and must not enter HardText. The two kanji
  // committed next fill all 4 columns, so cdefgh starts a new row.
  QInputMethodEvent preedit(QStringLiteral("\u304b"), {});
  QApplication::sendEvent(&box, &preedit);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("\u6f22\u5b57"));  // 漢字
  QApplication::sendEvent(&box, &commit);
  EXPECT_EQ(box.HardText(), QStringLiteral("ab\n\u6f22\u5b57cdefgh"));
  EXPECT_EQ(box.DisplayLines(), (QStringList{"ab", QStringLiteral("\u6f22\u5b57"), "cdef", "gh"}));
}

TEST(BodyBox, BackspaceAtAWrapDeletesTheCharacterBeforeIt) {
  BodyBox box;
  box.SetColumns(3);
  box.SetHardText("abcdef");
  ASSERT_EQ(box.DisplayLines(), (QStringList{"abc", "def"}));
  QTextCursor caret = box.textCursor();
  caret.setPosition(4);  // after the soft break: the start of "def"
  box.setTextCursor(caret);
  // The soft break holds position 3 in the document but is no part of the text, so Backspace has
  // to reach past it and take the c. Removing the break alone would change nothing, as the wrap
  // would put it back.
  Press(box, Qt::Key_Backspace);
  EXPECT_EQ(box.HardText(), "abdef");
  EXPECT_EQ(box.DisplayLines(), (QStringList{"abd", "ef"}));
}

const ui::Layout& BodyLayout() {
  static const ui::Layout layout{137,
                                 "editor",
                                 300,
                                 200,
                                 {{ui::Kind::EditBox, 1031, "", {10, 10, 280, 160}, ui::kMultiLine | ui::kVScroll},
                                  {ui::Kind::DefaultButton, ui::kIdOk, "OK", {10, 180, 50, 14}}}};
  return layout;
}

TEST(BodyBox, WhatTheUserSawIsWhatIsStored) {
  tesselin::testing::ScriptedServices ui;
  ui::Dialog dialog(ui, BodyLayout());
  ui::EditBox& model = dialog.Edit(1031);
  const int L = 72;
  // The model gets its width before Bind, and the box takes its column count from there:
  // SetColumns is not called here.
  ui::FitTextBoxWidth(dialog, model, L, std::nullopt);
  BodyLines stored{Sjis(X(71)), Sjis(kA + "b"), "", Sjis("end")};
  model.SetText(JoinForDisplay(stored, L));

  BodyBox box;
  box.Bind(dialog, 1031);
  EXPECT_EQ(box.Columns(), L);
  EXPECT_EQ(box.DisplayLines(), (QStringList{X(71), kA + "b", "", "end", ""}));
  EXPECT_FALSE(model.Modified());

  box.moveCursor(QTextCursor::End);
  // The caret stands on the empty last row, so 80 letters give rows of 72 and 8. TakeLines has to
  // cut the model's text at the same places, or the stored lines would differ from those on the
  // screen.
  Type(box, X(80));
  EXPECT_TRUE(model.Modified());
  BodyLines shown;
  for (const QString& line : box.DisplayLines()) shown.push_back(Sjis(line));
  EXPECT_EQ(TakeLines(model.Text(), L), TakeDisplayLines(shown));
  EXPECT_EQ(TakeLines(model.Text(), L).back(), Sjis(X(8)));
}

TEST(BodyBox, KeepsTheBytesOfWhatTheUserDidNotTouch) {
  tesselin::testing::ScriptedServices ui;
  ui::Dialog dialog(ui, BodyLayout());
  ui::EditBox& model = dialog.Edit(1031);
  model.SetText("\xed\x40 twin\r\n");  // a character whose other code would come back on re-encoding
  BodyBox box;
  box.Bind(dialog, 1031);
  box.moveCursor(QTextCursor::End);
  Type(box, "x");
  EXPECT_EQ(model.Text(), "\xed\x40 twin\r\nx");
}

TEST(BodyBox, EditsAcrossLinesReachTheModelExactly) {
  tesselin::testing::ScriptedServices ui;
  ui::Dialog dialog(ui, BodyLayout());
  ui::EditBox& model = dialog.Edit(1031);
  const std::string twin = "\xed\x40";
  model.SetText(twin + "0\r\n" + std::string(30, 'a') + "\r\nline2\r\n" + twin + "3");
  BodyBox box;
  box.SetColumns(10);
  box.Bind(dialog, 1031);
  // Block numbers count hard lines, as a wrapped line stays one block, but the offset counts soft
  // breaks too.
  auto caretAt = [&](int block, int offset) {
    QTextCursor caret(box.document()->findBlockByNumber(block));
    caret.setPosition(caret.position() + offset);
    box.setTextCursor(caret);
  };
  caretAt(2, 2);  // "li|ne2"
  Press(box, Qt::Key_Return);
  EXPECT_EQ(model.Text(), twin + "0\r\n" + std::string(30, 'a') + "\r\nli\r\nne2\r\n" + twin + "3");
  Press(box, Qt::Key_Backspace);
  EXPECT_EQ(model.Text(), twin + "0\r\n" + std::string(30, 'a') + "\r\nline2\r\n" + twin + "3");
  caretAt(1, 25);  // inside the wrapped line, past two soft breaks
  // Offset 25 covers 23 letters and two soft breaks, so Z lands after the 23rd a and 7 follow it.
  Type(box, "Z");
  EXPECT_EQ(model.Text(),
            twin + "0\r\n" + std::string(23, 'a') + "Z" + std::string(7, 'a') + "\r\nline2\r\n" + twin + "3");
  // A selection from line 0 into line 2 deleted, then a paste of two lines, then undo.
  QTextCursor selection(box.document()->findBlockByNumber(0));
  // One position on lies between the twin, a single character here though two bytes in the model,
  // and the 0. The other end lies before the 2 of line2, so the delete joins the twin to that 2.
  selection.setPosition(selection.position() + 1);
  QTextCursor end(box.document()->findBlockByNumber(2));
  selection.setPosition(end.position() + 4, QTextCursor::KeepAnchor);
  box.setTextCursor(selection);
  Press(box, Qt::Key_Delete);
  EXPECT_EQ(model.Text(), twin + "2\r\n" + twin + "3");
  box.textCursor().insertText("p\nq");
  EXPECT_EQ(model.Text(), twin + "p\r\nq2\r\n" + twin + "3");
  box.undo();
  box.undo();
  EXPECT_EQ(model.Text(),
            twin + "0\r\n" + std::string(23, 'a') + "Z" + std::string(7, 'a') + "\r\nline2\r\n" + twin + "3");
}

// Edits all over a body with every kind of line end and a twin (ED40, which a re-encoding
// would change) in every line: each edit reaches the model in place, at the lines it touched,
// and the bytes of everything else stay as they were.
TEST(BodyBox, EditsAllOverTheBodyReachTheModelInPlace) {
  tesselin::testing::ScriptedServices ui;
  ui::Dialog dialog(ui, BodyLayout());
  ui::EditBox& model = dialog.Edit(1031);
  const std::string twin = "\xed\x40";
  const char* ends[] = {"\r\n", "\n", "\r\n", "\r"};
  std::string body;
  for (int i = 0; i < 40; ++i) body += "line " + std::to_string(i) + " " + twin + Sjis(kA) + ends[i % 4];
  model.SetText(body);
  BodyBox box;
  box.SetColumns(200);
  box.Bind(dialog, 1031);
  const QString twinShown = QString::fromStdString(ui::ShownText(twin));
  // CRLF is replaced before the lone CR, otherwise one line end would turn into two. The twin
  // count finds what the text comparison cannot: a re-encoded twin shows the same character but is
  // no longer ED 40. A failed ASSERT leaves just this lambda and the loop goes on, so look at the
  // lowest step reported.
  auto check = [&](int step) {
    QString stored = QString::fromStdString(ui::ShownText(model.Text()));
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ASSERT_EQ(stored, box.HardText()) << "step " << step;
    size_t twins = 0;
    for (size_t at = model.Text().find(twin); at != std::string::npos; at = model.Text().find(twin, at + 2)) ++twins;
    ASSERT_EQ(twins, static_cast<size_t>(box.HardText().count(twinShown))) << "step " << step;
  };
  unsigned seed = 7;
  // The fixed seed repeats the same draws on each run. They come from the upper 16 bits: the first
  // is 52332, so next(41) would give 16. The argument must not be 0; blockCount and length are at
  // least 1.
  auto next = [&](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
  };
  for (int step = 0; step < 300; ++step) {
    QTextCursor caret(box.document()->findBlockByNumber(next(box.document()->blockCount())));
    // length counts the block's separator, so the offset can reach the end of the line, and an
    // empty line gives 0.
    caret.setPosition(caret.position() + next(caret.block().length()));
    box.setTextCursor(caret);
    switch (next(6)) {
      case 0:
        Type(box, "z");
        break;
      case 1:
        Press(box, Qt::Key_Return);
        break;
      case 2:
        Press(box, Qt::Key_Backspace);
        break;
      case 3:
        Press(box, Qt::Key_Delete);
        break;
      case 4:
        box.textCursor().insertText("p\nq");
        break;
      default:
        caret.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
        box.setTextCursor(caret);
        Press(box, Qt::Key_Delete);
    }
    check(step);
  }
}

// A message editor in miniature, shown in its real window.
class BodyDialog : public ui::Dialog {
 public:
  explicit BodyDialog(ui::Services& services) : Dialog(services, BodyLayout()) {}
  // Both fields are read in OnInitDialog, so set them before the window is started.
  int lineLength = 40;
  std::optional<platform::LogicalFont> font;

 protected:
  void OnInitDialog() override {
    ui::FitTextBoxWidth(*this, Edit(1031), lineLength, font);
    Edit(1031).SetText(JoinForDisplay({Sjis(X(45)), "", Sjis(kA + kA)}, lineLength));
  }
};

TEST(BodyBox, TheDialogWindowShowsMessageBodiesInABodyBoxSizedToTheLineLength) {
  tesselin::testing::ScriptedServices ui;
  BodyDialog dialog(ui);
  platform::LogicalFont terminal;
  terminal.face = "TERMINAL";
  terminal.height = -14;
  dialog.font = terminal;
  DialogWindow window(dialog, nullptr);
  ASSERT_TRUE(window.Start());
  window.show();
  auto* box = qobject_cast<BodyBox*>(window.WidgetOf(1031));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Columns(), 40);
  EXPECT_EQ(box->DisplayLines(), (QStringList{X(40), X(5), "", kA + kA, ""}));
  EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

  QFontMetrics metrics(box->font());
  const int column = metrics.horizontalAdvance(QLatin1Char('0'));
  EXPECT_EQ(metrics.horizontalAdvance(kA), 2 * column);  // the editing font is 1:2
  // The viewport is what frame and scroll bar leave, and the document margin comes off on both
  // sides. The rest must hold 40 columns with less than 3 to spare.
  const int textWidth = box->viewport()->width() - static_cast<int>(2 * box->document()->documentMargin());
  EXPECT_GE(textWidth, 40 * column);
  EXPECT_LT(textWidth, 43 * column);

  // Typing, as an input method commits it, reaches the model as Shift-JIS.
  box->moveCursor(QTextCursor::End);
  Commit(box, QStringLiteral("\u6f22\u5b57"));  // 漢字
  ui::EditBox& model = dialog.Edit(1031);
  EXPECT_TRUE(model.Modified());
  EXPECT_EQ(TakeLines(model.Text(), 40),
            (BodyLines{Sjis(X(40)), Sjis(X(5)), "", Sjis(kA + kA), Sjis(QStringLiteral("\u6f22\u5b57"))}));

  // Return in the box ends a line; it does not press the default button.
  box->setFocus();
  testing::Press(box, Qt::Key_Return);
  EXPECT_FALSE(dialog.Ended());
  EXPECT_TRUE(box->HardText().endsWith(QStringLiteral("\u6f22\u5b57\n")));

  // A character Shift-JIS cannot hold is refused, and the box shows the model again.
  bool told = false;
  testing::WhenModalOpens([&told](QWidget* message) {
    told = true;
    message->close();
  });
  Commit(box, QStringLiteral("\U0001F600"));
  EXPECT_TRUE(testing::WaitFor([&told] { return told; }));
  // The Return above left an empty last row, which TakeLines does not count, so the kanji are
  // still the last line.
  EXPECT_EQ(TakeLines(model.Text(), 40).back(), Sjis(QStringLiteral("\u6f22\u5b57")));
  EXPECT_FALSE(box->HardText().contains(QStringLiteral("\U0001F600")));
  EXPECT_TRUE(box->HardText().endsWith(QStringLiteral("\u6f22\u5b57\n")));
  dialog.PressEscape();
}

}  // namespace
}  // namespace tesselin::qt
