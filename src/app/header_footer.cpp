/*
 * Joins script lines into one text, splits such a text again, and finds lines the script cannot
 * hold. Splitting keeps inner empty lines, which RemoveEmptyLines can drop as a separate step.
 */
#include "app/header_footer.h"

#include <vector>

namespace tesselin {

std::string JoinScriptLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> TakeScriptLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // CR LF is skipped as a pair: "a\r\n\r\nb" gives "a", "" and "b", where single steps would add
    // two more empty lines.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos) lines.pop_back();
  return lines;
}

size_t RemoveEmptyLines(std::vector<std::string>& lines) {
  return std::erase_if(lines, [](const std::string& line) { return line.empty(); });
}

std::optional<RefusedLine> FindRefusedLine(const std::vector<std::string>& lines, bool header) {
  for (size_t i = 0; i < lines.size(); ++i) {
    // Length is tested first, so an overlong header line beginning "*---" is reported as TooLong.
    if (lines[i].size() > kMaxScriptLine) return RefusedLine{i, ScriptLineFault::TooLong};
    if (header && lines[i].starts_with("*---")) return RefusedLine{i, ScriptLineFault::Separator};
  }
  return std::nullopt;
}

}  // namespace tesselin
