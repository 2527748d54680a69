/*
 * Edits a text whose long lines are wrapped by line separators put into the document itself, while
 * the dialog's model gets the text without them. One block is one hard line, so block numbers
 * serve as line numbers in the model's text. An edit is first noted as a range of touched blocks,
 * then those blocks are rewrapped and merged into the model, the whole text being sent where the
 * bookkeeping of line starts does not fit. In the other direction a refresh loads the model's
 * text. Two flags keep the box's own changes and the model's answers from being taken for new
 * edits.
 */
#include "qt/body_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "qt/text.h"
#include "ui/body_wrap.h"
#include "ui/dialog.h"
#include "ui/edit_text.h"

namespace tesselin::qt {
namespace {

constexpr QChar kSoftBreak = QChar::LineSeparator;

QString WithoutSoftBreaks(QString text) { return text.remove(kSoftBreak); }

// The hard line with a soft break before every character that starts a display line.
QString Wrapped(const QString& hard, int columns) {
  ui::BodyWrap wrap(columns);
  QString out;
  // Room for one break per full line: 300 characters at 75 columns reserve 305. Wide characters
  // may need more, and the string then grows.
  out.reserve(hard.size() + hard.size() / std::max(columns, 1) + 1);
  for (qsizetype i = 0; i < hard.size();) {
    char32_t code = hard[i].unicode();
    qsizetype length = 1;
    // A surrogate pair is measured and copied as one character, so no break falls between its
    // halves.
    if (hard[i].isHighSurrogate() && i + 1 < hard.size() && hard[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(hard[i], hard[i + 1]);
      length = 2;
    }
    if (wrap.StartsLine(ui::ColumnsOf(code))) out += kSoftBreak;
    out += hard.mid(i, length);
    i += length;
  }
  return out;
}

// Positions inside a block between its text with soft breaks and without.
int HardOffset(const QString& wrapped, int offset) {
  int breaks = 0;
  for (int i = 0; i < offset && i < wrapped.size(); ++i)
    if (wrapped[i] == kSoftBreak) ++breaks;
  return offset - breaks;
}

// With "abcdef" wrapped as "abc", break, "def", hard offset 3 gives 4, just before the d, and 6
// gives 7, the end. An offset past the text gives the end too.
int WrappedOffset(const QString& wrapped, int hardOffset) {
  int hard = 0, i = 0;
  for (; i < wrapped.size(); ++i) {
    if (wrapped[i] == kSoftBreak) continue;  // a position at a break goes after it
    if (hard == hardOffset) return i;
    ++hard;
  }
  return i;
}

}  // namespace

BodyBox::BodyBox(QWidget* parent) : QPlainTextEdit(parent) {
  // The soft breaks do the wrapping, so Qt must not. A scroll bar that is always there keeps the
  // viewport's width, and with it the column count, the same as the text grows.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  setFont(DialogFont());
  // contentsChange says where the edit was and comes before textChanged, so the touched blocks are
  // known when TextChanged runs.
  connect(document(), &QTextDocument::contentsChange, this, &BodyBox::NoteChange);
  connect(this, &QPlainTextEdit::textChanged, this, &BodyBox::TextChanged);
}

void BodyBox::SetColumns(int columns) {
  columnsGiven_ = true;
  UseColumns(columns);
}

void BodyBox::UseColumns(int columns) {
  // A very narrow box can give zero or less from ColumnsThatFit.
  if (columns < 1) columns = 1;
  if (columns == columns_) return;
  columns_ = columns;
  Rewrap(0, document()->blockCount() - 1);
}

int BodyBox::ColumnsThatFit() const {
  int digit = std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')));
  // The margin is taken off on both sides: 608 pixels with a margin of 4 and digits 8 wide give 75
  // columns.
  return (viewport()->width() - static_cast<int>(2 * document()->documentMargin())) / digit;
}

void BodyBox::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  if (!columnsGiven_) UseColumns(ColumnsThatFit());
}

QString BodyBox::HardText() const {
  QStringList lines;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    lines << WithoutSoftBreaks(block.text());
  return lines.join(QLatin1Char('\n'));
}

void BodyBox::SetHardText(const QString& text) {
  syncedBlocks_ = -1;  // the model may not hold this text: the next edit is merged whole
  QString hard = text;
  // CR LF goes first; the other way round, each would become two line ends.
  hard.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  hard.remove(kSoftBreak);
  int caret = textCursor().position();
  // Keeps setPlainText from being noted as an edit and sent to the model.
  rewrapping_ = true;
  setPlainText(hard);
  QTextCursor kept = textCursor();
  // setPlainText puts the caret at the start. The old position is set again, cut to the end of a
  // shorter text.
  kept.setPosition(std::min(caret, static_cast<int>(hard.size())));
  setTextCursor(kept);
  rewrapping_ = false;
  Rewrap(0, document()->blockCount() - 1);
  document()->clearUndoRedoStacks();  // the text as given is where undo stops
}

QStringList BodyBox::DisplayLines() const {
  QStringList lines;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    lines << block.text().split(kSoftBreak);
  return lines;
}

void BodyBox::Bind(ui::Dialog& dialog, int id) {
  dialog_ = &dialog;
  id_ = id;
  Refresh();
}

void BodyBox::Refresh() {
  // During a send the model is taking its text from this box, so a refresh called from there must
  // not load the box again.
  if (!dialog_ || sending_) return;
  ui::EditBox& model = dialog_->Edit(id_);
  setFont(model.Font() ? ToQFont(*model.Font()) : parentWidget() ? parentWidget()->font() : DialogFont());
  setReadOnly(model.HasStyle(ui::kReadOnly));
  setEnabled(model.Enabled());
  if (model.Columns() > 1) {
    columnsGiven_ = true;  // FitTextBoxWidth made the box L + 1 columns wide
    UseColumns(model.Columns() - 1);
  }
  QString shown = QString::fromUtf8(ui::ShownText(model.Text()));
  // Compared in the model's CR LF form. Equal text is left alone, since SetHardText would clear
  // the undo history.
  if (shown != QString(HardText()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))) SetHardText(shown);
  // Must follow SetHardText, which sets this to -1. Together with lineStarts_ it lets the next
  // edit be merged by its touched lines alone.
  syncedBlocks_ = document()->blockCount();
  lineStarts_ = ui::LineStarts(model.Text());
}

void BodyBox::NoteChange(int position, int, int added) {
  if (rewrapping_) return;
  int first = document()->findBlock(position).blockNumber();
  int last = document()->findBlock(position + added).blockNumber();
  // A position past the end has no block and gives -1, which stands for the last block here.
  if (last < 0) last = document()->blockCount() - 1;
  // Changes noted before the next textChanged are joined into one range: blocks 3 to 3 and 5 to 6
  // become 3 to 6.
  dirtyFrom_ = dirtyFrom_ < 0 ? first : std::min(dirtyFrom_, first);
  dirtyTo_ = std::max(dirtyTo_, last);
}

void BodyBox::TextChanged() {
  if (rewrapping_ || dirtyFrom_ < 0) return;
  int from = dirtyFrom_, to = dirtyTo_;
  dirtyFrom_ = dirtyTo_ = -1;
  // Rewrapping adds and removes no blocks, so from and to still name the same lines for the model.
  Rewrap(from, to);
  SendToModel(from, to);
}

void BodyBox::Rewrap(int firstBlock, int lastBlock) {
  rewrapping_ = true;
  QTextCursor caret = textCursor();
  int caretPosition = caret.position(), caretAnchor = caret.anchor();
  bool moved = false;
  QTextCursor edit(document());
  bool joined = false;
  for (int n = std::max(firstBlock, 0); n <= lastBlock && n < document()->blockCount(); ++n) {
    QTextBlock block = document()->findBlockByNumber(n);
    QString shown = block.text();
    QString wrapped = Wrapped(WithoutSoftBreaks(shown), columns_);
    // A block already wrapped right is not touched and adds nothing to the undo history.
    if (wrapped == shown) continue;
    int start = block.position(), end = start + static_cast<int>(shown.size());
    // The caret keeps its place among the characters, not among the breaks.
    auto remap = [&](int& position) {
      // Blocks are done from top to bottom, and a caret below one moves by its growth, so that
      // caret and start count by the same document at the next block. If a block grows from 80 to
      // 81 characters, a caret at 200 goes to 201.
      if (position < start || position > end) {
        if (position > end) position += static_cast<int>(wrapped.size() - shown.size());
        return;
      }
      position = start + WrappedOffset(wrapped, HardOffset(shown, position - start));
    };
    remap(caretPosition);
    remap(caretAnchor);
    moved = true;
    edit.setPosition(start);
    edit.setPosition(end, QTextCursor::KeepAnchor);
    // One undo step with the edit that made the rewrap necessary.
    if (!joined) {
      edit.joinPreviousEditBlock();
      joined = true;
    }
    edit.insertText(wrapped);
  }
  // The document's signals come out at the latest here, so rewrapping_ must still be set.
  if (joined) edit.endEditBlock();
  if (moved) {
    // Anchor first, then position, so that a selection keeps its direction.
    caret.setPosition(caretAnchor);
    caret.setPosition(caretPosition, QTextCursor::KeepAnchor);
    setTextCursor(caret);
  }
  rewrapping_ = false;
}

QString BodyBox::HardLines(int firstBlock, int lastBlock) const {
  QStringList lines;
  QTextBlock block = document()->findBlockByNumber(firstBlock);
  for (int n = firstBlock; n <= lastBlock && block.isValid(); ++n, block = block.next())
    lines << WithoutSoftBreaks(block.text());
  return lines.join(QStringLiteral("\r\n"));
}

void BodyBox::SendToModel(int firstBlock, int lastBlock) {
  if (!dialog_) return;
  ui::EditBox& model = dialog_->Edit(id_);
  if (!SendTouchedLines(model, firstBlock, lastBlock)) SendWholeText(model);
}

// True means the edit is dealt with, even if refused. False is returned before the model is
// changed and leaves the edit to SendWholeText.
bool BodyBox::SendTouchedLines(ui::EditBox& model, int firstBlock, int lastBlock) {
  // The lines after the touched ones are as they were, so the old text had its touched lines
  // from firstBlock to lastBlock less the lines the edit added.
  const int oldLast = lastBlock - (document()->blockCount() - syncedBlocks_);
  if (syncedBlocks_ <= 0 || lineStarts_.size() != static_cast<size_t>(syncedBlocks_) || firstBlock < 0 ||
      oldLast < firstBlock || oldLast >= syncedBlocks_)
    return false;
  const std::string& bytes = model.Text();
  const size_t start = lineStarts_[firstBlock];
  const std::string_view old = std::string_view(bytes).substr(start,
                                                              ui::LineTextEnd(bytes, lineStarts_[oldLast]) - start);
  ui::MergedEdit merged = ui::MergeEdit(old, HardLines(firstBlock, lastBlock).toStdString());
  // The model still has its old text, so Refresh puts that back into the box before the character
  // is reported.
  if (!merged.bytes) {
    Refresh();
    RefuseCharacter(window(), merged.refused);
    return true;
  }
  const std::vector<size_t> starts = ui::LineStarts(*merged.bytes);
  const int touched = lastBlock - firstBlock + 1;
  // Each touched block needs one line start, or all later block numbers would point at wrong
  // lines.
  if (starts.size() != static_cast<size_t>(touched)) return false;
  syncedBlocks_ = document()->blockCount();
  if (*merged.bytes == old) return true;
  // old may be a view of the text that TypeInPlace changes, so its length is taken first.
  const size_t oldLength = old.size();
  sending_ = true;
  const bool typed = dialog_->TypeInPlace(id_, start, oldLength, *merged.bytes);
  sending_ = false;
  if (!typed) {
    syncedBlocks_ = -1;  // the model kept its text: the next edit is merged whole
    return true;
  }
  MoveLineStarts(firstBlock, oldLast, start, starts,
                 static_cast<std::ptrdiff_t>(merged.bytes->size()) - static_cast<std::ptrdiff_t>(oldLength));
  return true;
}

void BodyBox::MoveLineStarts(int firstLine, int oldLastLine, size_t start, const std::vector<size_t>& starts,
                             std::ptrdiff_t delta) {
  auto first = lineStarts_.begin() + firstLine;
  // erase and insert can make older iterators invalid, so first is taken anew from each.
  first = lineStarts_.erase(first, lineStarts_.begin() + oldLastLine + 1);
  first = lineStarts_.insert(first, starts.begin(), starts.end());
  for (auto at = first; at != first + static_cast<std::ptrdiff_t>(starts.size()); ++at) *at += start;
  for (auto at = first + static_cast<std::ptrdiff_t>(starts.size()); at != lineStarts_.end(); ++at)
    *at = static_cast<size_t>(static_cast<std::ptrdiff_t>(*at) + delta);
}

void BodyBox::SendWholeText(ui::EditBox& model) {
  ui::MergedEdit merged = ui::MergeEdit(model.Text(),
                                        HardText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString());
  if (!merged.bytes) {
    Refresh();
    RefuseCharacter(window(), merged.refused);
    return;
  }
  syncedBlocks_ = document()->blockCount();
  if (*merged.bytes != model.Text()) {
    sending_ = true;
    dialog_->Type(id_, std::move(*merged.bytes));
    sending_ = false;
  }
  // Read from the model, as merged.bytes may have been moved away. If the count differs from
  // syncedBlocks_, the next edit is sent whole.
  lineStarts_ = ui::LineStarts(model.Text());
}

void BodyBox::keyPressEvent(QKeyEvent* event) {
  // Backspace and Delete act on characters: a soft break is only where a line wraps.
  QTextCursor caret = textCursor();
  if (!caret.hasSelection() && event->modifiers() == Qt::NoModifier) {
    QString text = caret.block().text();
    int at = caret.positionInBlock();
    // In "abc", break, "def" with the caret before d, this steps back over the break and the base
    // class then deletes the c. Delete before the break likewise removes the d. One step is
    // enough, as Wrapped puts a character after every break.
    if (event->key() == Qt::Key_Backspace && at > 0 && text[at - 1] == kSoftBreak) {
      caret.movePosition(QTextCursor::PreviousCharacter);
      setTextCursor(caret);
    } else if (event->key() == Qt::Key_Delete && at < text.size() && text[at] == kSoftBreak) {
      caret.movePosition(QTextCursor::NextCharacter);
      setTextCursor(caret);
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

QMimeData* BodyBox::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  // Qt gives the ends of blocks in a selection as paragraph separators; other programs expect LF.
  data->setText(WithoutSoftBreaks(textCursor().selectedText()).replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
  return data;
}

void BodyBox::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  QString text = source->text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Inserted like typed text, so the usual signals rewrap it and send it to the model.
  textCursor().insertText(WithoutSoftBreaks(text));
}

}  // namespace tesselin::qt
