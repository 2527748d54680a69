/*
 * Converts message bodies both ways: JoinForDisplay undoes stored wraps to fill a box, and
 * TakeLines wraps the box text again and keeps each display line. The join recognises a wrap only
 * by line length, so it depends on the width the lines were stored with. CheckBodyLines then
 * guards a save against lines that begin with a keyword of the file format.
 */
#include "messages/message_text.h"

#include "platform/codec.h"
#include "platform/text_file.h"
#include "ui/body_wrap.h"

namespace tesselin {

using platform::Sjis;

namespace {

// A wrapped line is never empty, and a line never continues onto an empty one: blank lines
// stay lines of their own.
bool LineContinues(const std::string& line, const std::string& next, size_t length) {
  if (line.empty() || next.empty()) return false;
  if (line.size() >= length) return true;
  // With length 80, a 79-byte line before a double-byte character counts as wrapped, because 79 +
  // 2 exceeds 80.
  return line.size() + 1 == length && platform::IsLeadByte(static_cast<unsigned char>(next[0]));
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Appends a display line, cut into pieces of at most kMaxBodyLine bytes.
void AppendTaken(BodyLines& lines, std::string_view display) {
  while (display.size() > kMaxBodyLine) {
    size_t cut = 0;
    // Steps by whole characters: with a double-byte character at offset 127, 127 + 2 exceeds 128,
    // so the cut stays at 127 and the pair opens the next piece.
    while (cut < display.size()) {
      size_t size = platform::IsLeadByte(static_cast<unsigned char>(display[cut])) ? 2 : 1;
      if (cut + size > kMaxBodyLine) break;
      cut += size;
    }
    lines.emplace_back(display.substr(0, cut));
    display.remove_prefix(cut);
  }
  // An empty display line skips the loop and is kept as an empty line.
  lines.emplace_back(display);
}

}  // namespace

std::string JoinForDisplay(const BodyLines& lines, int lineLength) {
  std::string text;
  // A negative width cast to size_t would be huge, and no line would count as full.
  const size_t length = lineLength < 1 ? 1 : static_cast<size_t>(lineLength);
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    bool last = i + 1 == lines.size();
    if (last || !LineContinues(lines[i], lines[i + 1], length)) text += "\r\n";
  }
  return text;
}

BodyLines TakeDisplayLines(const std::vector<std::string>& displayLines) {
  BodyLines lines;
  // Blank lines are dropped only from the end, after cutting; an all-blank box gives no lines.
  for (const std::string& display : displayLines) AppendTaken(lines, display);
  while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();
  return lines;
}

BodyLines TakeLines(std::string_view boxText, int lineLength) {
  return TakeDisplayLines(ui::WrapBodyText(boxText, lineLength));
}

const std::vector<std::string>& BlockKeywords() {
  static const std::vector<std::string> keywords{"SUB:", "/POST"};
  return keywords;
}

const std::vector<std::string>& BodyKeywords(MessageKind kind) {
  static const std::vector<std::string> mail{"SUB:", "/POST", "TO:", "*@*", "FILE:", "TITL:", "FROM:"};
  static const std::vector<std::string> post{"SUB:", "/POST", "RE:"};
  static const std::vector<std::string> bbs{"SUB:", "/POST", "KEY:"};
  switch (kind) {
    case MessageKind::Mail:
      return mail;
    case MessageKind::Post:
      return post;
    case MessageKind::Bbs:
      return bbs;
    case MessageKind::Plain:
      break;
  }
  return BlockKeywords();
}

std::optional<MisreadBodyLine> FindMisreadBodyLine(const BodyLines& lines, const std::vector<std::string>& keywords) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // An empty line has no chunk and passes. A 140-byte line is tested at offsets 0 and 127.
    for (size_t start = 0; start < line.size(); start += platform::ChunkReader::kChunk) {
      std::string_view chunk = line.substr(start);
      for (const std::string& keyword : keywords)
        if (chunk.starts_with(keyword)) return MisreadBodyLine{i, keyword};
    }
  }
  return std::nullopt;
}

std::string MisreadBodyLineMessage(const MisreadBodyLine& misread, std::string_view lineText) {
  return Sjis("内容の ") + std::to_string(misread.index + 1) + Sjis(" 行目が「") + misread.keyword +
         Sjis("」で始まっているため保存できません。\n行の先頭を変えてください：\n") + std::string(lineText);
}

std::string MisreadBodyLineCaption() { return Sjis("内容の確認"); }

bool CheckBodyLines(ui::Ui& ui, const BodyLines& lines, const std::vector<std::string>& keywords) {
  auto misread = FindMisreadBodyLine(lines, keywords);
  if (!misread) return true;
  ui.MessageBox(MisreadBodyLineMessage(*misread, lines[misread->index]), MisreadBodyLineCaption(), ui::Buttons::Ok,
                ui::Icon::Warning);
  return false;
}

}  // namespace tesselin
