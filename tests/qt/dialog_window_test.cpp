/*
 * Checks the Qt side of the dialog framework by running real windows. RunModal, MessageBox and
 * ChooseFont block until their window closes, so a test first hands WhenModalOpens a function that
 * works on the open window and then closes it; what it saw goes into local variables where it is
 * checked after the call returns. Model texts are Shift-JIS and widget texts are QStrings, hence
 * the pairs of Sjis and Utf8 calls. The sample dialogs carry the state: Exchange moves fields into
 * the controls and back, and counters record notifications. The font mapping is tested without a
 * window.
 */
#include "qt/dialog_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "qt/list_box_view.h"
#include "qt/qt_ui.h"
#include "qt/text.h"
#include "qt_test_support.h"
#include "ui/text_box_width.h"

namespace tesselin::qt {
namespace {

using namespace tesselin::ui;
using testing::Commit;
using testing::Press;
using testing::WhenModalOpens;

QString Utf8(const char* s) { return QString::fromUtf8(s); }
using platform::Sjis;

// The order carries meaning: the label's accelerator goes to the edit box that follows it, and
// that box, the first to take input, gets the focus. Rectangles are x, y, width and height and
// must stay within 160 by 110; the list box ends at 110+46=156, the buttons at 92+14=106.
const Layout kLayout{
    950,
    Sjis("試験"),
    160,
    110,
    {
        {Kind::Label, kNoId, Sjis("名称(&N)"), {4, 6, 36, 8}},
        {Kind::EditBox, 10, "", {44, 4, 60, 12}},
        {Kind::EditBox, 11, "", {44, 20, 60, 12}, kPassword},
        {Kind::Group, kNoId, "&Kind", {4, 34, 100, 26}},
        {Kind::RadioButton, 13, "&A", {10, 44, 30, 10}},
        {Kind::RadioButton, 14, "&B", {50, 44, 30, 10}},
        {Kind::CheckBox, 12, "&Flag", {110, 4, 40, 10}},
        {Kind::ListBox, 15, "", {110, 20, 46, 40}},
        {Kind::EditBox, 16, "", {4, 62, 100, 24}, kMultiLine},
        {Kind::DefaultButton, kIdOk, Sjis("決定(&X)"), {4, 92, 50, 14}},
        {Kind::Button, kIdCancel, Sjis("中止(&C)"), {60, 92, 50, 14}},
    },
};

class SampleDialog : public Dialog {
 public:
  explicit SampleDialog(Services& services) : Dialog(services, kLayout) {
    On(15, Notification::DoubleClicked, [this] { ++doubleClicks; });
  }
  int count = 5;
  std::string name;
  int doubleClicks = 0;

 protected:
  // Works in both directions: it fills the controls when the dialog opens and reads them back on
  // OK. Range and MaxBytes name no control and apply to the field exchanged just before, so keep
  // them next to it.
  void Exchange(DataExchange& dx) override {
    dx.Integer(10, count);
    dx.Range(1, 99);
    dx.Text(11, name);
    dx.MaxBytes(8);
  }
};

// The cast to DialogWindow is unchecked, so window must be one. The result is null when the
// control has another widget class.
template <class W>
W* Widget(QWidget* window, int id) {
  return qobject_cast<W*>(static_cast<DialogWindow*>(window)->WidgetOf(id));
}

TEST(DialogWindowTest, DrawsTheLayoutWithJapaneseTexts) {
  testing::QtServices ui;
  SampleDialog dialog(ui);
  WhenModalOpens([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), Utf8("試験"));
    auto* ok = Widget<QPushButton>(w, kIdOk);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text(), Utf8("決定(&X)"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(Widget<QLineEdit>(w, 11)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Widget<QLineEdit>(w, 10)->text(), "5");
    EXPECT_TRUE(Widget<QLineEdit>(w, 10)->hasFocus()) << "the first control has the focus";
    // The label's accelerator moves to its edit box.
    auto labels = w->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front()->buddy(), Widget<QLineEdit>(w, 10));
    // Controls lie inside the window, in the order of the layout.
    for (int id : {10, 11, 12, 13, 14, 15, 16, kIdOk, kIdCancel}) {
      QWidget* control = static_cast<DialogWindow*>(w)->WidgetOf(id);
      // geometry() is relative to the parent, so it is compared with rect(), which starts at 0,0,
      // and not with the window's place on the screen.
      EXPECT_TRUE(w->rect().contains(control->geometry())) << id;
    }
    dialog.PressEscape();
  });
  EXPECT_EQ(ui.RunModal(dialog), Result::Cancel);
}

// Items given all at once show as items added one by one would, also where a text holds a
// line feed or ends in half a character.
TEST(DialogWindowTest, ItemsSetAtOnceShowAsTheirTexts) {
  testing::QtServices ui;
  SampleDialog dialog(ui);
  WhenModalOpens([&](QWidget* w) {
    ListBox& list = dialog.List(15);
    auto* listWidget = Widget<ListBoxView>(w, 15);
    list.SetItems({Sjis("済 一"), "", "TWO"});
    ASSERT_EQ(listWidget->Count(), 3);
    EXPECT_EQ(listWidget->ItemText(0), Utf8("済 一"));
    EXPECT_EQ(listWidget->ItemText(1), "");
    EXPECT_EQ(listWidget->ItemText(2), "TWO");
    // If the texts were joined with line feeds and converted in one go, the first pair would give
    // three rows instead of two. 0x82 is the first byte of a two-byte character, so in a joined
    // text it would take the next byte with it.
    for (const std::vector<std::string>& texts :
         {std::vector<std::string>{"A\nB", "C"}, std::vector<std::string>{"HALF\x82", Sjis("済")}}) {
      list.SetItems(texts);
      ASSERT_EQ(listWidget->Count(), 2);
      for (int i = 0; i < 2; ++i) EXPECT_EQ(listWidget->ItemText(i), ToQt(texts[i]));
    }
    list.SetItems({});
    EXPECT_EQ(listWidget->Count(), 0);
    dialog.PressEscape();
  });
  EXPECT_EQ(ui.RunModal(dialog), Result::Cancel);
}

TEST(DialogWindowTest, ModelAndWidgetsFollowEachOther) {
  testing::QtServices ui;
  SampleDialog dialog(ui);
  WhenModalOpens([&](QWidget* w) {
    // Model to widget.
    dialog.Edit(11).SetText(Sjis("済"));
    EXPECT_EQ(Widget<QLineEdit>(w, 11)->text(), Utf8("済"));
    dialog.Edit(11).SetEnabled(false);
    EXPECT_FALSE(Widget<QLineEdit>(w, 11)->isEnabled());
    ListBox& list = dialog.List(15);
    list.Add("ONE");
    list.Add("TWO");
    list.Insert(0, "ZERO");
    // TWO is selected at 2 in ZERO, ONE, TWO. Inserting FIRST in front moves it to 3, and removing
    // FIRST and ZERO brings it back to 1.
    list.SetCurrent(2);
    auto* listWidget = Widget<ListBoxView>(w, 15);
    ASSERT_EQ(listWidget->Count(), 3);
    EXPECT_EQ(listWidget->ItemText(0), "ZERO");
    EXPECT_EQ(listWidget->SelectedRows(), std::vector<int>{2});
    list.Insert(0, "FIRST");
    EXPECT_EQ(listWidget->SelectedRows(), std::vector<int>{3}) << "the selection moves with the item";
    list.Remove(0);
    list.Remove(0);
    EXPECT_EQ(listWidget->Count(), 2);
    EXPECT_EQ(listWidget->SelectedRows(), std::vector<int>{1});
    list.Remove(1);
    EXPECT_TRUE(listWidget->SelectedRows().empty()) << "removing the selected item leaves none";
    list.Add("TWO");
    list.SetCurrent(1);
    // Widget to model.
    Widget<QAbstractButton>(w, 12)->click();
    EXPECT_TRUE(dialog.Check(12).Checked());
    Widget<QAbstractButton>(w, 13)->click();
    Widget<QAbstractButton>(w, 14)->click();
    EXPECT_FALSE(dialog.Radio(13).Checked());
    EXPECT_FALSE(Widget<QRadioButton>(w, 13)->isChecked());
    Widget<QAbstractButton>(w, 14)->click();
    EXPECT_TRUE(Widget<QRadioButton>(w, 14)->isChecked()) << "a marked radio button stays marked";
    const QModelIndex first = listWidget->model()->index(0, 0);
    // ClearAndSelect drops row 1, as a plain click on row 0 would, and the change has to arrive in
    // the model's Current().
    listWidget->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(list.Current(), 0);
    emit listWidget->doubleClicked(first);
    EXPECT_EQ(dialog.doubleClicks, 1);
    auto* body = Widget<QPlainTextEdit>(w, 16);
    // The model ends lines with CRLF, QPlainTextEdit with a single line feed. After the commit
    // below the two old line ends must still be CRLF in the model.
    dialog.Edit(16).SetText("one\r\ntwo\r\n");
    EXPECT_EQ(body->toPlainText(), "one\ntwo\n");
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    Commit(body, Utf8("本文"));
    EXPECT_EQ(dialog.Edit(16).Text(), "one\r\ntwo\r\n" + Sjis("本文"));
    EXPECT_TRUE(dialog.Edit(16).Modified());
    EXPECT_EQ(dialog.FocusedId(), 16);
    dialog.PressEscape();
  });
  ui.RunModal(dialog);
}

TEST(DialogWindowTest, TypingKeepsTheBytesOfWhatWasNotTouched) {
  testing::QtServices ui;
  SampleDialog dialog(ui);
  // The literal is split because a hex escape takes in all the hex digits that follow: unsplit,
  // the A would become part of \x40.
  dialog.name =
      "\xED\x40"
      "A";  // a twin of FA5C: decoding and encoding would change it
  WhenModalOpens([&](QWidget* w) {
    auto* edit = Widget<QLineEdit>(w, 11);
    edit->setFocus();
    // Moves the caret to the end without selecting, so the commit appends B and replaces nothing.
    edit->end(false);
    Commit(edit, "B");
    EXPECT_EQ(dialog.Edit(11).Text(),
              "\xED\x40"
              "AB");
    EXPECT_TRUE(dialog.Edit(11).Modified());
    Press(edit, Qt::Key_Return);
  });
  EXPECT_EQ(ui.RunModal(dialog), Result::Ok);
  EXPECT_EQ(dialog.name,
            "\xED\x40"
            "AB");
}

TEST(DialogWindowTest, TextThatShiftJisCannotHoldIsRefusedWithAMessage) {
  testing::QtServices ui;
  SampleDialog dialog(ui);
  dialog.name = "AB";
  QString told;
  WhenModalOpens([&](QWidget* w) {
    auto* edit = Widget<QLineEdit>(w, 11);
    edit->setFocus();
    edit->end(false);
    int boxes = 0;
    WhenModalOpens([&](QWidget* box) {
      ++boxes;
      told = static_cast<QMessageBox*>(box)->text();
      // The box breaks no line of its own: each of the message's lines fits its label.
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      ASSERT_TRUE(label);
      for (const QString& line : told.split('\n'))
        EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
      static_cast<QMessageBox*>(box)->buttons().front()->click();
    });
    Commit(edit, Utf8("𠮷"));
    EXPECT_EQ(edit->text(), "AB") << "the box shows what is kept";
    EXPECT_EQ(dialog.Edit(11).Text(), "AB");
    // The box opens after the input method's event, never inside it (where taking the focus
    // made the input method commit again, into another box, without end); a character refused
    // meanwhile gets no box of its own.
    EXPECT_EQ(QApplication::activeModalWidget(), w);
    // Sent before the first refusal's message has opened, so it must be refused without adding a
    // second message. The text checked at the end still names the first character.
    Commit(edit, Utf8("😀"));
    EXPECT_EQ(edit->text(), "AB");
    // Waits until the box has closed again, not just opened. The 50 ms after that give a second
    // box time to appear, without which a count of 1 would prove little.
    EXPECT_TRUE(testing::WaitFor([&] { return !told.isEmpty() && QApplication::activeModalWidget() == w; }));
    QTest::qWait(50);
    EXPECT_EQ(boxes, 1);
    dialog.PressEscape();
  });
  ui.RunModal(dialog);
  EXPECT_TRUE(told.contains("U+20BB7")) << told.toStdString();
  EXPECT_EQ(told, RefusalText("𠮷"));
}

TEST(DialogWindowTest, AFailedCheckShowsTheFrameworkMessageAndFocusesTheField) {
  testing::QtServices ui;
  SampleDialog dialog(ui);
  QString text, title, button;
  WhenModalOpens([&](QWidget* w) {
    auto* count = Widget<QLineEdit>(w, 10);
    count->selectAll();
    // 100 is one above the range of 1 to 99. The focus then goes to the name box, so finding it
    // back on the count shows that the failed check moved it.
    Commit(count, "100");
    Widget<QLineEdit>(w, 11)->setFocus();
    WhenModalOpens([&](QWidget* box) {
      auto* message = static_cast<QMessageBox*>(box);
      text = message->text();
      title = message->windowTitle();
      button = message->buttons().front()->text();
      message->buttons().front()->click();
    });
    Press(Widget<QLineEdit>(w, 11), Qt::Key_Return);
    EXPECT_TRUE(w->isVisible()) << "the window stays open";
    EXPECT_EQ(w->focusWidget(), count);
    EXPECT_EQ(count->selectedText(), "100");
    Press(count, Qt::Key_Escape);
  });
  EXPECT_EQ(ui.RunModal(dialog), Result::Cancel);
  EXPECT_EQ(text, Utf8("1 から 99 迄の整数を入力してください。"));
  EXPECT_EQ(title, "TESSELIN");
  EXPECT_EQ(button, "OK");
  // The refused 100 must not reach the field: count keeps its 5 through the failed OK and the
  // Escape.
  EXPECT_EQ(dialog.count, 5);
}

TEST(DialogWindowTest, TheCloseBoxCancels) {
  testing::QtServices ui;
  SampleDialog dialog(ui);
  WhenModalOpens([&](QWidget* w) { w->close(); });
  // Closing the window has to end the model as well as hide the widget, so Ended is checked beside
  // the result.
  EXPECT_EQ(ui.RunModal(dialog), Result::Cancel);
  EXPECT_TRUE(dialog.Ended());
}

// The work after the map runs in the event loop, once the window is on the screen, and once.
TEST(DialogWindowTest, TheWorkOnceShownRunsWithTheWindowOnTheScreen) {
  class Watched : public SampleDialog {
   public:
    using SampleDialog::SampleDialog;
    int shown = 0;
    bool visible = false;

   protected:
    // Notes the window's state at the moment of the call; a look at it later would pass even if
    // the call had come too early.
    void OnShown() override {
      ++shown;
      QWidget* window = QApplication::activeModalWidget();
      visible = window && window->isVisible();
    }
  };
  testing::QtServices ui;
  Watched dialog(ui);
  WhenModalOpens([&](QWidget* w) {
    EXPECT_TRUE(testing::WaitFor([&] { return dialog.shown > 0; }));
    EXPECT_TRUE(dialog.visible);
    // Minimizing and restoring could set off the work a second time, and processEvents lets such a
    // call come through. The count after RunModal must still be 1.
    w->showMinimized();
    w->showNormal();
    QApplication::processEvents();
    w->close();
  });
  EXPECT_EQ(ui.RunModal(dialog), Result::Cancel);
  EXPECT_EQ(dialog.shown, 1);
}

TEST(DialogWindowTest, TheBoxOfAMessageTextHoldsLinePlusOneDigits) {
  testing::QtServices ui;
  SampleDialog dialog(ui);
  platform::LogicalFont font;
  font.face = "TERMINAL";
  font.height = -14;
  font.weight = 400;
  font.charset = 128;
  WhenModalOpens([&](QWidget* w) {
    auto* body = Widget<QPlainTextEdit>(w, 16);
    int windowBefore = w->width();
    FitTextBoxWidth(dialog, dialog.Edit(16), 72, font);
    QFontMetrics metrics(body->font());
    int digit = metrics.horizontalAdvance('0');
    // The text inside the document margins holds L + 1 digits.
    int client = body->viewport()->width() - 2 * static_cast<int>(body->document()->documentMargin());
    // For a line length of 72 that is 73 digits, with at most the width of one more to spare. The
    // window has to grow to make room for it.
    EXPECT_GE(client, 73 * digit);
    EXPECT_LE(client, 74 * digit);
    EXPECT_GT(w->width(), windowBefore);
    EXPECT_TRUE(body->toPlainText().isEmpty());
    EXPECT_FALSE(dialog.Edit(16).Modified());
    dialog.PressEscape();
  });
  ui.RunModal(dialog);
}

// The test sorts the labels before comparing them, so their order matters just for the first,
// which is clicked when Escape leaves the box open.
struct BoxCase {
  Buttons buttons;
  std::vector<const char*> labels;
  const char* press;  // the button clicked, or nullptr for Escape (then the first button)
  Answer answer;
};

TEST(QtUiTest, MessageBoxesShowTheTextsAndJapaneseButtons) {
  const BoxCase cases[] = {
      {Buttons::Ok, {"OK"}, "OK", Answer::Ok},
      {Buttons::Ok, {"OK"}, nullptr, Answer::Ok},
      {Buttons::OkCancel, {"OK", "キャンセル"}, nullptr, Answer::Cancel},
      {Buttons::YesNo, {"はい(&Y)", "いいえ(&N)"}, "いいえ(&N)", Answer::No},
      {Buttons::YesNo, {"はい(&Y)", "いいえ(&N)"}, nullptr, Answer::Yes},  // Escape does nothing there
      {Buttons::YesNoCancel, {"はい(&Y)", "いいえ(&N)", "キャンセル"}, nullptr, Answer::Cancel},
      {Buttons::YesNoCancel, {"はい(&Y)", "いいえ(&N)", "キャンセル"}, "はい(&Y)", Answer::Yes},
  };
  for (const BoxCase& c : cases) {
    testing::QtServices ui;
    QString text, title;
    QStringList labels;
    WhenModalOpens([&](QWidget* w) {
      auto* box = static_cast<QMessageBox*>(w);
      text = box->text();
      title = box->windowTitle();
      // Falls back to the first button when no label matches, so a wrong label fails the checks
      // below instead of leaving MessageBox blocked.
      auto button = [box](const char* label) {
        for (QAbstractButton* b : box->buttons())
          if (b->text() == Utf8(label)) return b;
        return box->buttons().front();
      };
      for (QAbstractButton* b : box->buttons()) labels << b->text();
      if (c.press) return button(c.press)->click();
      // Escape closes a box that has a Cancel button or OK alone, but not one with Yes and No.
      // There the box is still visible, and clicking its first button gives Answer::Yes.
      Press(box, Qt::Key_Escape);
      if (box->isVisible()) button(c.labels.front())->click();
    });
    Answer answer = ui.MessageBox(Sjis("内容は変更されています\n変更を保存しますか？"), Sjis("終了確認"), c.buttons,
                                  Icon::None);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(text, Utf8("内容は変更されています\n変更を保存しますか？"));
    EXPECT_EQ(title, Utf8("終了確認"));
    QStringList expected;
    for (const char* l : c.labels) expected << Utf8(l);
    // QMessageBox arranges its buttons by role and platform, so both lists are sorted before they
    // are compared.
    labels.sort();
    expected.sort();
    EXPECT_EQ(labels, expected);
  }
}

// A short text under a longer caption: the box is as wide as the caption needs.
TEST(QtUiTest, AMessageBoxIsAsWideAsItsCaptionNeeds) {
  testing::QtServices ui;
  int width = 0;
  QString title;
  WhenModalOpens([&](QWidget* w) {
    width = w->width();
    title = w->windowTitle();
    static_cast<QMessageBox*>(w)->buttons().front()->click();
  });
  ui.MessageBox(Sjis("空の文字列です"), Sjis("タイトル"), Buttons::Ok, Icon::None);
  EXPECT_EQ(title, Utf8("タイトル"));
  EXPECT_GE(width, MessageBoxWidthForCaption(Utf8("タイトル")));
  // The caption shares its bar with parts of the window's frame, so the width reserved has to
  // exceed that of its letters.
  EXPECT_GT(MessageBoxWidthForCaption(Utf8("タイトル")),
            QFontMetrics(QApplication::font()).horizontalAdvance(Utf8("タイトル")));

  const QString longCaption = Utf8("とても長い見出しの付いた短い知らせの箱");
  WhenModalOpens([&](QWidget* w) {
    width = w->width();
    static_cast<QMessageBox*>(w)->buttons().front()->click();
  });
  ui.MessageBox("OK", platform::Sjis(longCaption.toStdString()), Buttons::Ok, Icon::Error);
  EXPECT_GE(width, MessageBoxWidthForCaption(longCaption));
}

TEST(FontTest, WindowsFacesStandForTheFixedPitchGothic) {
  EXPECT_EQ(FamilyFor("TERMINAL"), "IPAGothic");
  EXPECT_EQ(FamilyFor("Terminal"), "IPAGothic");
  EXPECT_EQ(FamilyFor(Sjis("ＭＳ ゴシック")), "IPAGothic");
  EXPECT_EQ(FamilyFor(Sjis("ＭＳ 明朝")), "IPAMincho");
  // Qt quietly takes another family when one is missing, so this makes sure that the widths
  // measured below are those of IPAGothic.
  EXPECT_TRUE(QFontDatabase::families().contains("IPAGothic"));
  QFontMetrics metrics(ToQFont({.face = "TERMINAL", .height = -14, .weight = 400, .charset = 128}));
  EXPECT_EQ(metrics.horizontalAdvance(Utf8("漢")), 2 * metrics.horizontalAdvance('0'));
}

TEST(FontTest, AChosenFontKeepsTheFaceItStandsFor) {
  platform::LogicalFont base{.face = "TERMINAL", .height = -14, .weight = 400, .charset = 128};
  QFont chosen = ToQFont(base);
  chosen.setBold(true);
  chosen.setUnderline(true);
  // More than one face maps to IPAGothic, so the family alone cannot tell which was meant; base
  // does. Bold comes back as weight 700 in place of 400. A family that base does not stand for, as
  // further down, is returned under its own name.
  platform::LogicalFont lf = FromQFont(chosen, base);
  EXPECT_EQ(lf.face, "TERMINAL");
  EXPECT_EQ(lf.height, -14);
  EXPECT_EQ(lf.weight, 700);
  EXPECT_EQ(lf.underline, 1);
  EXPECT_EQ(lf.charset, 128);
  QFont other("DejaVu Sans");
  other.setPixelSize(12);
  EXPECT_EQ(FromQFont(other, base).face, "DejaVu Sans");
}

TEST(QtUiTest, TheFontDialogStartsWithTheFontAndReturnsTheChoice) {
  testing::QtServices ui;
  platform::LogicalFont font{.face = "TERMINAL", .height = -14, .weight = 400, .charset = 128};
  WhenModalOpens([&](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(ui.ChooseFont(font));
  EXPECT_EQ(font.face, "TERMINAL");
  // Accepting without a change has to give the starting font back: the face TERMINAL, not the
  // IPAGothic family that stands for it, and the same height.
  WhenModalOpens([&](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
  EXPECT_TRUE(ui.ChooseFont(font));
  EXPECT_EQ(font.face, "TERMINAL");
  EXPECT_EQ(font.height, -14);
}

}  // namespace
}  // namespace tesselin::qt

namespace tesselin::qt {
namespace {

class PlacedDialog : public SampleDialog {
 public:
  using SampleDialog::SampleDialog;
  int about = 0;

 protected:
  void OnInitDialog() override {
    SampleDialog::OnInitDialog();
    MoveTo({40, 30});
    // The item shares the number 16 with the multi-line edit box in kLayout. On takes the
    // notification kind beside the number, so SystemCommand tells the two apart. The empty text in
    // the next call makes a separator.
    AddSystemMenuItem(16, Sjis("について..."));
    AddSystemMenuItem(0, "");
    On(16, Notification::SystemCommand, [this] { ++about; });
  }
};

TEST(DialogWindowTest, TheWindowPlacesItselfAndOffersItsSystemMenuItems) {
  testing::QtServices ui;
  PlacedDialog dialog(ui);
  WhenModalOpens([&](QWidget* w) {
    // frameGeometry includes the window's border, so 40,30 is the corner of the frame and not of
    // the client area. The move() below sets the same corner.
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(40, 30));
    EXPECT_EQ(dialog.Position(), (ui::Point{40, 30}));
    w->move(70, 50);
    EXPECT_EQ(dialog.Position(), (ui::Point{70, 50})) << "the host reports where the user moved it";
    ASSERT_EQ(w->actions().size(), 2);
    EXPECT_EQ(w->actions().at(0)->text(), Utf8("について..."));
    EXPECT_TRUE(w->actions().at(1)->isSeparator());
    w->actions().at(0)->trigger();
    EXPECT_EQ(dialog.about, 1);
    dialog.PressEscape();
  });
  ui.RunModal(dialog);
}

}  // namespace
}  // namespace tesselin::qt

#include "qt/body_box.h"

namespace tesselin::qt {
namespace {

const Layout kBodyLayout{
    951,
    "BODY",
    200,
    100,
    {
        {Kind::EditBox, 20, "", {4, 4, 150, 70}, kMultiLine},
        {Kind::DefaultButton, kIdOk, "OK", {4, 80, 40, 14}},
    },
};

class BodyDialog : public Dialog {
 public:
  explicit BodyDialog(Services& services) : Dialog(services, kBodyLayout) {}

 protected:
  void OnInitDialog() override {
    // The width is set before the text. The line length of 40 given here is what Columns() reports
    // in the test.
    FitTextBoxWidth(*this, Edit(20), 40, std::nullopt);
    Edit(20).SetText("one\r\n");
  }
};

TEST(DialogWindowTest, ABodyBoxShowsTheModelAndRefusesWhatShiftJisCannotHold) {
  testing::QtServices ui;
  BodyDialog dialog(ui);
  QString told;
  WhenModalOpens([&](QWidget* w) {
    auto* body = qobject_cast<BodyBox*>(static_cast<DialogWindow*>(w)->WidgetOf(20));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->Columns(), 40);
    EXPECT_EQ(body->HardText(), "one\n");
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    Commit(body, Utf8("二"));
    EXPECT_EQ(dialog.Edit(20).Text(), "one\r\n" + Sjis("二"));
    WhenModalOpens([&](QWidget* box) {
      told = static_cast<QMessageBox*>(box)->text();
      static_cast<QMessageBox*>(box)->buttons().front()->click();
    });
    Commit(body, Utf8("😀"));
    // Read before the wait: the refusal must leave the model alone and put the box back to match
    // it at once, whether or not the message has opened. The 二 committed earlier stays in both.
    EXPECT_EQ(dialog.Edit(20).Text(), "one\r\n" + Sjis("二"));
    EXPECT_EQ(body->HardText(), Utf8("one\n二"));
    EXPECT_TRUE(testing::WaitFor([&] { return !told.isEmpty(); }));
    dialog.PressEscape();
  });
  ui.RunModal(dialog);
  EXPECT_TRUE(told.contains("U+1F600")) << told.toStdString();
  EXPECT_EQ(told, RefusalText("😀")) << "the same words as a line box";
}

}  // namespace
}  // namespace tesselin::qt
