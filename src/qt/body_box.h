#pragma once
// The body box of the message editors: a QPlainTextEdit that shows the program's own wrap
// (ui::BodyWrap: L half-width columns a line, a double-byte character two, never split) as
// soft line breaks (U+2028) that it keeps up to date while the user types. Qt's own wrapping
// is off, so the lines shown are exactly the lines the editor stores. Input methods work as in
// any QPlainTextEdit.
#include <QPlainTextEdit>
#include <QStringList>
#include <cstddef>
#include <string>
#include <vector>

#include "ui/edit_text.h"

namespace tesselin::ui {
class Dialog;
class EditBox;
}  // namespace tesselin::ui

namespace tesselin::qt {

class BodyBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit BodyBox(QWidget* parent = nullptr);

  // L: the half-width columns a display line holds. Until it is set (here or by the model's
  // width, L + 1 columns after FitTextBoxWidth), the box wraps at as many as its width holds.
  void SetColumns(int columns);
  int Columns() const { return columns_; }
  // The text without the soft breaks; hard lines end with "\n".
  QString HardText() const;
  void SetHardText(const QString& text);
  // The lines as the box shows them, soft and hard breaks alike ending a line.
  QStringList DisplayLines() const;
  // Binds the box to the edit box model `id` of a dialog: shows its text, font and column
  // count, and hands every edit of the user back as the dialog's Type(id, bytes). Only changed
  // characters are encoded anew; a character Shift-JIS cannot hold is refused.
  void Bind(ui::Dialog& dialog, int id);
  // Shows the model again after the program changed it (the dialog window calls it on every
  // change of the model; changes that come from the box itself are ignored). The width is the
  // dialog window's to set, by the rule of FitTextBoxWidth.
  void Refresh();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void NoteChange(int position, int removed, int added);
  void TextChanged();
  void Rewrap(int firstBlock, int lastBlock);
  // Hands the edit to the model; only the hard lines firstBlock to lastBlock were touched.
  void SendToModel(int firstBlock, int lastBlock);
  // Merges only the touched lines and puts them in place in the model. False when the box
  // does not know where they are in the model's text, which is then merged whole.
  bool SendTouchedLines(ui::EditBox& model, int firstBlock, int lastBlock);
  void SendWholeText(ui::EditBox& model);
  // The model's text changed by `length` bytes at start becoming bytes, whose lines begin
  // at starts: the line starts follow.
  void MoveLineStarts(int firstLine, int oldLastLine, size_t start, const std::vector<size_t>& starts,
                      std::ptrdiff_t delta);
  // The hard lines firstBlock to lastBlock, joined by CR LF.
  QString HardLines(int firstBlock, int lastBlock) const;
  void UseColumns(int columns);
  int ColumnsThatFit() const;

  int columns_ = 72;
  bool columnsGiven_ = false;
  bool rewrapping_ = false;
  bool sending_ = false;
  int dirtyFrom_ = -1, dirtyTo_ = -1;  // block numbers touched since the last rewrap
  int syncedBlocks_ = -1;              // the box's line count when it last agreed with the model
  std::vector<size_t> lineStarts_;     // then: where each of its lines begins in the model's text
  ui::Dialog* dialog_ = nullptr;
  int id_ = 0;
};

}  // namespace tesselin::qt
