#include "qt/text.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "platform/codec.h"
#include "ui/ui.h"

namespace tesselin::qt {
namespace {

constexpr const char* kGothic = "IPAGothic";
constexpr const char* kMincho = "IPAMincho";

double Dpi() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

QString ToQt(const std::string& sjis) { return QString::fromStdString(platform::Cp932ToUtf8(sjis)); }

QString RefusalText(const std::string& character) {
  const QString refused = QString::fromStdString(character);
  const uint code = refused.isEmpty() ? 0 : refused.toUcs4().value(0);
  const QString number = "U+" + QString::number(code, 16).toUpper().rightJustified(4, QChar('0'));
  // A character no font can draw (the metrics ask the fonts Qt falls back on too) would show
  // as a box: its code alone names it then.
  const bool drawn = code > 0x20 && QFontMetrics(DialogFont()).inFontUcs4(code);
  const QString named = drawn ? QString::fromUtf8("「%1」(%2)").arg(refused, number) : number;
  // Broken between words here, in lines short enough that the message box breaks none itself.
  return QString::fromUtf8("%1 は Shift-JIS (CP932) で\n表せない文字なので、入力できません。").arg(named);
}

namespace {

// The refusal to tell, and whether one is being told.
struct Refusal {
  QPointer<QWidget> owner;
  QString text;
  bool telling = false;
};
Refusal& PendingRefusal() {
  static Refusal refusal;
  return refusal;
}

void TellRefusal() {
  Refusal& refusal = PendingRefusal();
  if (refusal.owner) {
    QMessageBox box(QMessageBox::Warning, ui::kProgramName, refusal.text, QMessageBox::NoButton, refusal.owner);
    box.setFont(DialogFont());
    box.addButton("OK", QMessageBox::AcceptRole);
    box.exec();
  }
  refusal.telling = false;
}

}  // namespace

// Told once the event that brought the character is over: a modal box opened inside an input
// method's event takes the focus from the text box while the input method is at work, which
// then commits its text again, into another refusal, without end. One refusal is told at a
// time; a character refused while it is told is refused without a box of its own.
void RefuseCharacter(QWidget* owner, const std::string& character) {
  Refusal& refusal = PendingRefusal();
  if (refusal.telling) return;
  refusal = {owner, RefusalText(character), true};
  static QPointer<QTimer> timer;
  if (!timer) {
    timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, &TellRefusal);
  }
  timer->start(0);
}

QFont DialogFont() {
  QFont font(kGothic);
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(10);
  return font;
}

QString FamilyFor(const std::string& faceSjis) {
  std::string face = platform::AnsiUpper(faceSjis);
  static const std::string ms = platform::Sjis("ＭＳ");
  static const std::string gothic = platform::Sjis("ゴシック");
  static const std::string mincho = platform::Sjis("明朝");
  if (face.empty() || face == "TERMINAL" || face == "FIXEDSYS" || face == "SYSTEM") return kGothic;
  if (face.starts_with(ms) && face.find(mincho) != std::string::npos) return kMincho;
  if (face.starts_with(ms) || face.find(gothic) != std::string::npos) return kGothic;
  return QString::fromStdString(platform::Cp932ToUtf8(faceSjis));
}

QFont ToQFont(const platform::LogicalFont& lf) {
  QFont font(FamilyFor(lf.face));
  font.setStyleHint(QFont::TypeWriter);
  int pixels = lf.height < 0 ? -lf.height : lf.height;
  font.setPixelSize(pixels > 0 ? pixels : 14);
  if (lf.weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.weight, 100, 900)));
  font.setItalic(lf.italic != 0);
  font.setUnderline(lf.underline != 0);
  font.setStrikeOut(lf.strikeout != 0);
  return font;
}

platform::LogicalFont FromQFont(const QFont& font, const platform::LogicalFont& base) {
  platform::LogicalFont lf = base;
  if (font.family() != FamilyFor(base.face)) {
    if (auto face = platform::Utf8ToCp932(font.family().toStdString())) lf.face = face->substr(0, 31);
  }
  int pixels = font.pixelSize();
  if (pixels <= 0) pixels = static_cast<int>(std::lround(font.pointSizeF() * Dpi() / 72.0));
  lf.height = -pixels;
  lf.weight = font.weight();
  lf.italic = font.italic() ? 1 : 0;
  lf.underline = font.underline() ? 1 : 0;
  lf.strikeout = font.strikeOut() ? 1 : 0;
  return lf;
}

}  // namespace tesselin::qt
