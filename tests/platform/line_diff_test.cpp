/*
 * Checks the differ against independent answers. Apply and Patch rebuild the new text from a list
 * of changes or from a printed diff, and FewestChanges works out the smallest possible number of
 * changed lines. Random texts come from generators with fixed seeds, so a failing round can be
 * repeated.
 */
#include "platform/line_diff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tesselin::platform {
namespace {

using Lines = std::vector<std::string_view>;

// Applies the changes to the old lines.
std::vector<std::string> Apply(const Lines& oldLines, const Lines& newLines, const std::vector<LineChange>& changes) {
  std::vector<std::string> result;
  size_t i = 0;
  for (const LineChange& c : changes) {
    // Changes must come in ascending order without overlap. A start behind the current old line
    // would mean that a line is used twice.
    EXPECT_LE(i, c.oldStart);
    while (i < c.oldStart) result.emplace_back(oldLines[i++]);
    // After the unchanged lines are copied, the result must be exactly as long as the change's
    // position in the new text, or the two sides have drifted apart.
    EXPECT_EQ(result.size(), c.newStart);
    for (size_t k = 0; k < c.newCount; ++k) result.emplace_back(newLines[c.newStart + k]);
    i += c.oldCount;
  }
  while (i < oldLines.size()) result.emplace_back(oldLines[i++]);
  return result;
}

size_t ChangedLines(const std::vector<LineChange>& changes) {
  size_t count = 0;
  // A replaced line counts twice, once as removed and once as added.
  for (const LineChange& c : changes) count += c.oldCount + c.newCount;
  return count;
}

// The fewest changed lines, by the longest common subsequence.
size_t FewestChanges(const Lines& a, const Lines& b) {
  // lcs[i][j] is the length for the lines of a from i on and those of b from j on. The extra row
  // and column stay zero for an empty rest, and filling from the end has the larger indexes ready
  // first.
  std::vector<std::vector<size_t>> lcs(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
  // Lines outside the common subsequence are removed from a or added from b: 3 and 2 lines with 1
  // in common give 3 + 2 - 2 = 3 changes.
  return a.size() + b.size() - 2 * lcs[0][0];
}

std::vector<std::string> RandomLines(std::mt19937& random, size_t count, int alphabet) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < count; ++i) lines.push_back(std::string(1, static_cast<char>('a' + random() % alphabet)));
  return lines;
}

// The views point into the strings of the given vector, which must outlive them and stay
// unmodified.
Lines Views(const std::vector<std::string>& lines) { return Lines(lines.begin(), lines.end()); }

TEST(LineDiffTest, FindsTheFewestChangesAndTheyGiveTheNewLines) {
  std::mt19937 random(27);
  for (int round = 0; round < 400; ++round) {
    // Between 0 and 39 lines from one to five letters. With so few letters lines repeat often, and
    // many different alignments compete; with one letter only the lengths differ.
    auto a = RandomLines(random, random() % 40, 1 + round % 5);
    auto b = RandomLines(random, random() % 40, 1 + round % 5);
    Lines oldLines = Views(a), newLines = Views(b);
    std::vector<LineChange> changes = DiffLines(oldLines, newLines);
    ASSERT_EQ(Apply(oldLines, newLines, changes), b) << "round " << round;
    EXPECT_EQ(ChangedLines(changes), FewestChanges(oldLines, newLines)) << "round " << round;
    // The strict comparison demands an unchanged line between two changes; neighbours without one
    // must have been merged.
    for (size_t k = 1; k < changes.size(); ++k)
      EXPECT_LT(changes[k - 1].oldStart + changes[k - 1].oldCount, changes[k].oldStart) << "changes touch";
  }
}

TEST(LineDiffTest, EmptySidesAndEqualTexts) {
  std::vector<std::string> some = {"x", "y"};
  EXPECT_TRUE(DiffLines({}, {}).empty());
  EXPECT_TRUE(DiffLines(Views(some), Views(some)).empty());
  EXPECT_EQ(DiffLines({}, Views(some)), (std::vector<LineChange>{{0, 0, 0, 2}}));
  EXPECT_EQ(DiffLines(Views(some), {}), (std::vector<LineChange>{{0, 2, 0, 0}}));
}

// A long file with every line changed, and one with a few edits far apart: the answer is
// still right where the search gives up early.
TEST(LineDiffTest, LongTextsOfManyAndOfFewChanges) {
  std::mt19937 random(5);
  std::vector<std::string> a, b, c;
  for (int i = 0; i < 100000; ++i) {
    a.push_back("line " + std::to_string(i));
    b.push_back("other " + std::to_string(random() % 1000));
    c.push_back(i % 9973 == 0 ? "edited " + std::to_string(i) : a.back());
  }
  c.insert(c.begin() + 500, "inserted");
  c.erase(c.begin() + 70000);
  for (const auto* other : {&b, &c}) {
    Lines oldLines = Views(a), newLines = Views(*other);
    std::vector<LineChange> changes = DiffLines(oldLines, newLines);
    EXPECT_EQ(Apply(oldLines, newLines, changes), *other);
    if (other == &c) {
      // The edited lines are the multiples of 9973 from 0 to 99730, 11 in all, each removed and
      // added again. The insertion and the removal bring the total to 24. For b only correctness
      // is checked, not the number of changes.
      EXPECT_EQ(ChangedLines(changes), 2 * 11 + 2);
    }
  }
}

// Applies a unified diff as patch would, checking every context and removed line.
std::string Patch(const std::string& oldText, const std::string& diff) {
  SplitText before = SplitLines(oldText);
  SplitText hunks = SplitLines(diff);
  std::string out;
  size_t next = 0;  // the next old line to copy
  size_t h = 2;     // past the two file lines
  auto copyOld = [&](size_t upTo) {
    for (; next < upTo; ++next) out += std::string(before.withEnds[next]);
  };
  while (h < hunks.lines.size()) {
    std::string head(hunks.lines[h++]);
    EXPECT_TRUE(head.starts_with("@@ -")) << head;
    size_t oldStart = std::stoul(head.substr(4));
    size_t comma = head.find(',', 4), space = head.find(' ', 4);
    // A count of one may be left out: in "@@ -3 +3,2 @@" the first comma comes after the space and
    // belongs to the new side.
    size_t oldCount = comma < space ? std::stoul(head.substr(comma + 1)) : 1;
    copyOld(oldCount == 0 ? oldStart : oldStart - 1);
    while (h < hunks.lines.size() && !hunks.lines[h].starts_with("@@")) {
      std::string_view line = hunks.lines[h++];
      // A following line that starts with a backslash says that this line has no line end; it is
      // consumed together with it.
      bool ended = !(h < hunks.lines.size() && hunks.lines[h].starts_with("\\"));
      if (!ended) ++h;
      std::string_view text = line.substr(1);
      if (line[0] == '+') {
        out += std::string(text) + (ended ? "\r\n" : "");  // the new text's line ends
      } else {
        EXPECT_EQ(text, before.lines[next]) << "context or removed line " << next;
        if (line[0] == ' ') out += std::string(before.withEnds[next]);
        ++next;
      }
    }
  }
  copyOld(before.lines.size());
  return out;
}

TEST(LineDiffTest, UnifiedDiffInTheFormPatchReads) {
  const std::string oldText = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n";
  const std::string newText = "1\n2\n3\nfour\n5\n6\n7\n8\n9\n10\n11\n12\n13\n15\n16\nend";
  UnifiedDiffOptions options{"old", "new", 3, nullptr};
  EXPECT_EQ(UnifiedDiff(oldText, newText, options),
            "--- old\n+++ new\n"
            "@@ -1,7 +1,7 @@\n 1\n 2\n 3\n-4\n+four\n 5\n 6\n 7\n"
            "@@ -11,6 +11,6 @@\n 11\n 12\n 13\n-14\n 15\n 16\n+end\n\\ No newline at end of file\n");
  EXPECT_EQ(UnifiedDiff(oldText, oldText, options), "");
  options.context = 5;  // the two changes now share their context lines
  std::string joined = UnifiedDiff(oldText, newText, options);
  EXPECT_EQ(joined.find("\n@@"), joined.rfind("\n@@")) << joined;

  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    std::string a, b;
    for (const auto& line : RandomLines(random, random() % 30, 4)) a += line + (random() % 4 ? "\r\n" : "\n");
    for (const auto& line : RandomLines(random, random() % 30, 4)) b += line + "\r\n";
    // Two bytes are taken off because the last line ends in CR LF; the diff must then carry the
    // mark for a missing line end.
    if (random() % 3 == 0 && !b.empty()) b.pop_back(), b.pop_back();
    options.context = random() % 4;
    std::string diff = UnifiedDiff(a, b, options);
    EXPECT_EQ(diff.empty(), a == b);
    if (!diff.empty()) {
      EXPECT_EQ(Patch(a, diff), b) << "round " << round << "\n" << diff;
    }
  }
}

TEST(LineDiffTest, LinesThatDifferOnlyInTheirLineEndsAreChanges) {
  UnifiedDiffOptions options;
  // The diff prints lines without their own ends, so the removed and the added line look alike
  // here.
  EXPECT_EQ(UnifiedDiff("a\nb\n", "a\r\nb\n", options), "--- a\n+++ b\n@@ -1,2 +1,2 @@\n-a\n+a\n b\n");
}

}  // namespace
}  // namespace tesselin::platform
