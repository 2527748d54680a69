#pragma once
// The body box of the message editors: a QPlainTextEdit that shows the program's own wrap
// (ui::BodyWrap: L half-width columns a line, a double-byte character two, never split) as
// soft line breaks (U+2028) that it keeps up to date while the user types. Qt's own wrapping
// is off, so the lines shown are exactly the lines the editor stores. Input methods work as in
// any QPlainTextEdit.
#include <optional>

#include <QFont>
#include <QPlainTextEdit>
#include <QStringList>

#include "platform/logical_font.h"

namespace tesselin::ui {
class Dialog;
}

namespace tesselin::qt {

// The editing font for a message box: the Windows faces the settings name ("TERMINAL",
// "ＭＳ ゴシック" ...) and an unnamed font become IPAGothic, a fixed-pitch font whose
// full-width glyphs are twice the half-width ones; size, weight and effects are kept.
QFont EditingFont(const std::optional<platform::LogicalFont>& font);

class BodyBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit BodyBox(QWidget* parent = nullptr);

  // L: the half-width columns a display line holds.
  void SetColumns(int columns);
  int Columns() const { return columns_; }
  // The text without the soft breaks; hard lines end with "\n".
  QString HardText() const;
  void SetHardText(const QString& text);
  // The lines as the box shows them, soft and hard breaks alike ending a line.
  QStringList DisplayLines() const;
  // Makes the box as wide as L + 1 half-width characters of its font, with its frame,
  // margins and scroll bar: the width FitTextBoxWidth asks for.
  void FitWidth();

  // Binds the box to the body box model `id` of a dialog: shows its text, font and width,
  // and hands every edit of the user back as the dialog's Type(id, bytes). Only changed
  // characters are encoded anew; a character Shift-JIS cannot hold is refused.
  void Bind(ui::Dialog& dialog, int id);
  // Shows the model again after the program changed it (the backend calls it on a State
  // change of the model; changes that come from the box itself are ignored).
  void Refresh();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void NoteChange(int position, int removed, int added);
  void TextChanged();
  void Rewrap(int firstBlock, int lastBlock);
  void SendToModel();

  int columns_ = 72;
  bool rewrapping_ = false;
  bool sending_ = false;
  int dirtyFrom_ = -1, dirtyTo_ = -1;  // block numbers touched since the last rewrap
  ui::Dialog* dialog_ = nullptr;
  int id_ = 0;
};

}  // namespace tesselin::qt
