#include "messages/rewrite_check.h"

#include <optional>

#include "platform/codec.h"

namespace tesselin {

using platform::Sjis;

namespace {

// At most this many split lines are named in the question; the rest are counted.
constexpr size_t kNamedLines = 5;

}  // namespace

RewriteLosses FindRewriteLosses(const MessageFile& file, int replaced) {
  // The lines of block `replaced`: from the first chunk after the terminator of the block
  // before to its own terminator, counted as ReadBlock counts.
  int block = 0;
  std::optional<long> first;
  long last = 0;
  auto seen = [&](std::string_view chunk, long line) {
    if (block == replaced) {
      if (!first) first = line;
      last = line;
    }
    if (chunk.starts_with(file.Terminator())) ++block;
  };
  std::string path = file.MessagePath();
  platform::TextFindings found = platform::FindTextFindings(path, seen);
  if (found.opened == platform::OpenResult::Missing) {
    // What the readers read then (OpenForReading): the upload list's backup, which the next
    // rewrite gives the list's name back.
    block = 0;
    first.reset();
    found = platform::FindTextFindings(file.WorkPath(), seen);
  }
  RewriteLosses losses;
  if (found.opened != platform::OpenResult::Ok) return losses;
  losses.endMark = found.endMark;
  if (first)
    for (const platform::SplitLine& split : found.splitLines)
      if (split.line >= *first && split.line <= last) losses.splitLines.push_back(split);
  return losses;
}

std::string EndMarkLossText(const std::string& shownName, const platform::EndMark& endMark) {
  return shownName + Sjis(" の ") + std::to_string(endMark.line) +
         Sjis(" 行目にファイルの終わりの印 (Ctrl-Z) があります。\n") + Sjis("書き込むと、その後ろの ") +
         std::to_string(endMark.bytes) + Sjis(" バイトは失われます。\n");
}

std::string RewriteLossQuestion(const std::string& shownName, const RewriteLosses& losses) {
  std::string text;
  if (losses.endMark.HidesBytes()) text += EndMarkLossText(shownName, losses.endMark);
  if (!losses.splitLines.empty()) {
    text += shownName + Sjis(" のこのメッセージには、1 行として読めない長い行があります。\n");
    for (size_t i = 0; i < losses.splitLines.size() && i < kNamedLines; ++i) {
      const platform::SplitLine& split = losses.splitLines[i];
      text += std::to_string(split.line) + Sjis(" 行目 (") + std::to_string(split.bytes) + Sjis(" バイト)\n");
    }
    if (losses.splitLines.size() > kNamedLines)
      text += Sjis("ほかに ") + std::to_string(losses.splitLines.size() - kNamedLines) + Sjis(" 行\n");
    text += Sjis("書き込むと、これらの行はいくつかの行に分かれます。\n");
  }
  return text + Sjis("このまま書き込みますか？");
}

std::string RewriteLossCaption() { return Sjis("書き込みの確認"); }

bool AcceptRewrite(ui::Ui& ui, const MessageFile& file, int replaced, const std::string& shownName) {
  RewriteLosses losses = FindRewriteLosses(file, replaced);
  if (!losses.Any()) return true;
  return ui.MessageBox(RewriteLossQuestion(shownName, losses), RewriteLossCaption(), ui::Buttons::YesNo,
                       ui::Icon::Warning) == ui::Answer::Yes;
}

}  // namespace tesselin
