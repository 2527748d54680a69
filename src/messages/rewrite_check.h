#pragma once
// The check a window makes before it rewrites a message file (or the upload list): a
// rewrite keeps the file's other blocks byte for byte, but the bytes behind a Ctrl-Z that
// ends the text are gone after it, and a block that is replaced loses the lines its editor
// got in 127-byte pieces (they are written back as that many lines). Nothing of that is
// done without the user's word.
#include <string>
#include <vector>

#include "messages/message_file.h"
#include "platform/text_findings.h"
#include "ui/ui.h"

namespace tesselin {

// What rewriting a file would cut.
struct RewriteLosses {
  platform::EndMark endMark;                    // bytes behind a Ctrl-Z: lost by any rewrite
  std::vector<platform::SplitLine> splitLines;  // lines of the replaced block read in pieces
  bool Any() const { return endMark.HidesBytes() || !splitLines.empty(); }
};

// The losses of a rewrite of the file that replaces block `replaced` (-1 when no block is
// replaced: a message appended or deleted). A missing or unreadable file loses nothing.
RewriteLosses FindRewriteLosses(const MessageFile& file, int replaced);

// "<name> の N 行目にファイルの終わりの印 (Ctrl-Z) があります。" and that writing loses the bytes
// after it, each sentence ending with a line end: the start of every question about it.
std::string EndMarkLossText(const std::string& shownName, const platform::EndMark& endMark);

// The question that tells the losses, naming the file as shownName.
std::string RewriteLossQuestion(const std::string& shownName, const RewriteLosses& losses);
std::string RewriteLossCaption();

// True when a rewrite that replaces block `replaced` (-1: none) loses nothing, or when the
// user, asked with what would be lost, agreed to it.
bool AcceptRewrite(ui::Ui& ui, const MessageFile& file, int replaced, const std::string& shownName);

}  // namespace tesselin
