/*
 * Turns the findings of a script load into one Shift-JIS message and shows it. LoadReportText
 * takes the findings in line order and words each through DropText or ChangeText, which quote
 * script text by way of Quoted. ShowLoadReport shows the result as a plain notice, or as a yes/no
 * question when an end mark is among the changes, and its return value says whether to go on with
 * the script.
 */
#include "app/load_report_message.h"

#include <algorithm>

#include "app/environment.h"
#include "platform/codec.h"

namespace tesselin {

using platform::Sjis;

namespace {

// The most bytes of a line the message quotes.
constexpr size_t kQuoted = 40;

// The start of a line, cut on a character boundary, "…" where it was cut.
std::string Quoted(const std::string& text) {
  size_t end = 0;
  while (end < text.size() && end < kQuoted) {
    // Steps by whole characters: with 39 single bytes before a two-byte character, next would be
    // 41, so the cut falls at 39. A lead byte that ends the text without its second byte is left
    // out too.
    size_t next = end + (platform::IsLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
    if (next > kQuoted || next > text.size()) break;
    end = next;
  }
  // Control bytes (a tab, a lone CR) are shown as blanks.
  std::string quoted = text.substr(0, end);
  for (size_t i = 0; i < quoted.size(); ++i) {
    // The second byte of a pair is skipped, since it can itself look like a lead byte and would
    // put the scan out of step.
    if (platform::IsLeadByte(static_cast<unsigned char>(quoted[i]))) {
      ++i;
    } else if (static_cast<unsigned char>(quoted[i]) < 0x20) {
      quoted[i] = ' ';
    }
  }
  // The mark comes on top of the quoted bytes; a line of exactly 40 that fits whole gets none.
  return end < text.size() ? quoted + Sjis("…") : quoted;
}

std::string DropText(const DroppedLine& line) {
  switch (line.reason) {
    case DropReason::EmptyLine:
      return Sjis("空行");
    case DropReason::Comment:
      return Sjis("注釈「") + Quoted(line.text) + Sjis("」");
    case DropReason::UnknownGlobalLine:
      return Sjis("解釈できない行「") + Quoted(line.text) + Sjis("」");
    case DropReason::UnknownCommand:
      return Sjis("解釈できない命令「") + Quoted(line.text) + Sjis("」");
    case DropReason::MailCommand:
      return Sjis("MAIL の命令「") + Quoted(line.text) + Sjis("」");
  }
  return {};
}

std::string ChangeText(const ChangedLine& line) {
  const std::string bytes = std::to_string(line.bytes), pieces = std::to_string(line.pieces);
  switch (line.kind) {
    case ChangeKind::EndMark:
      return Sjis("ファイルの終わりの印 (Ctrl-Z) があり、保存すると、その後ろの ") + bytes +
             Sjis(" バイトは失われます");
    case ChangeKind::LongLine:
      return bytes + Sjis(" バイトの行は、保存すると ") + pieces + Sjis(" 行に分かれます");
    case ChangeKind::LongBodyLine:
      return bytes + Sjis(" バイトの行は、") + pieces + Sjis(" 行に分けて読まれます");
    case ChangeKind::LoneCr:
      return bytes + Sjis(" バイトの行 (改行が CR だけ) は、保存すると ") + pieces + Sjis(" 行に分かれます");
    case ChangeKind::PieceStartsEntry:
      // Here bytes is the count in front of the piece, so 80 is told as byte 81.
      return std::to_string(line.bytes + 1) + Sjis(" バイト目からが新しい巡回先「") + Quoted(line.text) +
             Sjis("」として読まれます");
    case ChangeKind::PieceEndsBody:
      return std::to_string(line.bytes + 1) + Sjis(" バイト目からが終わりの行「") + Quoted(line.text) +
             Sjis("」として読まれ、後ろの行は巡回先になりません");
  }
  return {};
}

}  // namespace

std::string LoadReportText(const PatrolScript& script, const LoadReport& report) {
  if (report.Empty()) return {};
  const std::vector<LoadFinding> findings = FindingsInLineOrder(report);
  std::string text = script.ScriptPath() + Sjis(" を保存すると、次の行は読み込んだとおりには書かれません。\n");
  const size_t listed = std::min(findings.size(), kLoadReportListed);
  for (size_t i = 0; i < listed; ++i) {
    const LoadFinding& finding = findings[i];
    text += std::to_string(finding.lineNumber) + Sjis(" 行目: ");
    // A finding without dropped must carry changed, which is dereferenced unchecked.
    text += finding.dropped ? DropText(*finding.dropped) + Sjis("は、保存すると消えます")
                            : ChangeText(*finding.changed);
    text += "\n";
  }
  // With 15 findings, 12 are listed and this line counts the other 3.
  if (findings.size() > listed) text += Sjis("ほか ") + std::to_string(findings.size() - listed) + Sjis(" 件\n");
  return text + Sjis("ファイルは「保存終了」を押すまで書き換えられません。");
}

bool ShowLoadReport(const PatrolScript& script, const LoadReport& report, ui::Ui& ui) {
  const std::string text = LoadReportText(script, report);
  if (text.empty()) return true;
  // Searches the report, not the text, so the question is asked even when the end mark falls
  // beyond the listed findings.
  const bool endMark = std::any_of(report.changes.begin(), report.changes.end(),
                                   [](const ChangedLine& line) { return line.kind == ChangeKind::EndMark; });
  if (!endMark) {
    ui.MessageBox(text, LoadFailedCaption(), ui::Buttons::Ok, ui::Icon::Information);
    return true;
  }
  // Any answer other than Yes counts as a refusal.
  return ui.MessageBox(text + Sjis("\nこのまま使いますか？"), LoadFailedCaption(), ui::Buttons::YesNo,
                       ui::Icon::Warning) == ui::Answer::Yes;
}

}  // namespace tesselin
