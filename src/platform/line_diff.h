#pragma once
// A line diff: which lines of one text must go and which of another must come to turn the
// first into the second, found in linear space (the middle-snake method), and printed in
// the unified form that patch reads.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tesselin::platform {

// One change: the old lines [oldStart, oldStart + oldCount) give way to the new lines
// [newStart, newStart + newCount). Changes come in order and never touch each other.
struct LineChange {
  size_t oldStart = 0, oldCount = 0;
  size_t newStart = 0, newCount = 0;
  bool operator==(const LineChange&) const = default;
};

// The changes from oldLines to newLines: as few changed lines as can be found; on texts
// with very many scattered changes the search stops early and keeps a longer, still correct,
// answer, so that time stays near linear.
std::vector<LineChange> DiffLines(const std::vector<std::string_view>& oldLines,
                                  const std::vector<std::string_view>& newLines);

// A text cut into lines: each line without its line feed (and without the CR of a CR LF);
// lastLineEnded tells whether the text ended with a line feed.
struct SplitText {
  std::vector<std::string_view> lines;
  // The same lines with their line ends, so that lines that differ only there are told apart.
  std::vector<std::string_view> withEnds;
  bool lastLineEnded = true;
};
SplitText SplitLines(std::string_view text);

// The unified diff of two texts (empty when they are the same bytes), with context lines
// around each change. Every line printed goes through show (for instance a decode into
// UTF-8); a line end is a line feed.
struct UnifiedDiffOptions {
  std::string oldLabel = "a", newLabel = "b";
  size_t context = 3;
  std::string (*show)(std::string_view line) = nullptr;  // nothing: the bytes as they are
};
std::string UnifiedDiff(std::string_view oldText, std::string_view newText, const UnifiedDiffOptions& options);

}  // namespace tesselin::platform
