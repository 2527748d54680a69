#pragma once
// Shift-JIS bytes meet Qt's strings here, and the fonts the program's faces stand for.
// A typed character Shift-JIS cannot hold is refused here too.
#include <QFont>
#include <QString>
#include <string>

#include "platform/logical_font.h"

class QWidget;

namespace tesselin::qt {

// For display: bytes that do not decode show as U+FFFD.
QString ToQt(const std::string& sjis);

// "「x」(U+XXXX) は Shift-JIS (CP932) で" and "表せない文字なので、入力できません。" on a line
// of its own, for a typed character (UTF-8) that Shift-JIS cannot hold; the code has at least
// four hex digits, and a character that neither the dialog font nor a font it falls back on can
// draw is named by its code alone.
QString RefusalText(const std::string& character);
// Tells the user so, in a message box over owner, once the event at work is over.
void RefuseCharacter(QWidget* owner, const std::string& character);

// The font of every dialog: the Windows dialog face "ＭＳ ゴシック" 10 pt, drawn with IPAGothic.
QFont DialogFont();
// The font a Windows face stands for: "TERMINAL" and the "ＭＳ" Gothic faces become IPAGothic
// (fixed pitch, full-width glyphs exactly twice the half-width ones), the "ＭＳ" Mincho faces
// IPAMincho; other faces are asked for by their own name.
QString FamilyFor(const std::string& faceSjis);
QFont ToQFont(const platform::LogicalFont& font);
// The attributes of a chosen font; what Qt does not know (width, escapement, character set
// ...) and the face name, when the family is the one the old face stands for, stay as in base.
platform::LogicalFont FromQFont(const QFont& font, const platform::LogicalFont& base);

}  // namespace tesselin::qt
