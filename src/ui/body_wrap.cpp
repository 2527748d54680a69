/*
 * Splits Shift-JIS bytes into display lines: WrapBodyText cuts the text at its line ends,
 * WrapBodyLine cuts each hard line at the offsets WrapPoints returns, and one BodyWrap per hard
 * line decides where those fall.
 */
#include "ui/body_wrap.h"

#include "platform/codec.h"

namespace tesselin::ui {

std::vector<size_t> WrapPoints(std::string_view line, int columns) {
  BodyWrap wrap(columns);
  std::vector<size_t> points{0};
  for (size_t i = 0; i < line.size();) {
    // A lead byte that ends the line has no second byte: it counts as one column, and i stops
    // exactly at line.size().
    int size = platform::IsLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size() ? 2 : 1;
    if (wrap.StartsLine(size)) points.push_back(i);
    i += static_cast<size_t>(size);
  }
  return points;
}

std::vector<std::string> WrapBodyLine(std::string_view line, int columns) {
  std::vector<size_t> points = WrapPoints(line, columns);
  std::vector<std::string> lines;
  lines.reserve(points.size());
  for (size_t k = 0; k < points.size(); ++k) {
    size_t end = k + 1 < points.size() ? points[k + 1] : line.size();
    lines.emplace_back(line.substr(points[k], end - points[k]));
  }
  return lines;
}

std::vector<std::string> WrapBodyText(std::string_view text, int columns) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find_first_of("\r\n", start);
    std::string_view hard = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    for (std::string& display : WrapBodyLine(hard, columns)) lines.push_back(std::move(display));
    if (end == std::string_view::npos) break;
    start = end + 1;
    // CR LF is one line end: "a\r\nb" gives two lines, not three with an empty one between.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace tesselin::ui
