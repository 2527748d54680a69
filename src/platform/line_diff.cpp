#include "platform/line_diff.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace tesselin::platform {
namespace {

// Each distinct line as a number, so that lines compare as integers.
void Number(const std::vector<std::string_view>& oldLines, const std::vector<std::string_view>& newLines,
            std::vector<int>& a, std::vector<int>& b) {
  std::unordered_map<std::string_view, int> ids;
  ids.reserve(oldLines.size() + newLines.size());
  auto id = [&ids](std::string_view line) { return ids.emplace(line, static_cast<int>(ids.size())).first->second; };
  a.reserve(oldLines.size());
  b.reserve(newLines.size());
  for (std::string_view line : oldLines) a.push_back(id(line));
  for (std::string_view line : newLines) b.push_back(id(line));
}

// The middle-snake search over the diagonals d = x - y, forward from the top left corner
// and backward from the bottom right one, until the two meet; the meeting point lies on a
// shortest path, and the two halves are solved on their own. Two arrays of diagonals are
// all the memory it takes.
class Differ {
 public:
  Differ(const std::vector<int>& a, const std::vector<int>& b)
      : a_(a),
        b_(b),
        offset_(static_cast<long>(b.size()) + 1),
        forward_(a.size() + b.size() + 3),
        backward_(a.size() + b.size() + 3),
        oldChanged_(a.size(), false),
        newChanged_(b.size(), false) {
    // Beyond about the square root of the lengths a search costs more than it is worth.
    long diagonals = static_cast<long>(a.size() + b.size()) + 3;
    tooExpensive_ = 1;
    for (; diagonals != 0; diagonals >>= 2) tooExpensive_ <<= 1;
    tooExpensive_ = std::max(tooExpensive_, 256L);
  }

  void Run() { Compare(0, static_cast<long>(a_.size()), 0, static_cast<long>(b_.size())); }
  const std::vector<bool>& OldChanged() const { return oldChanged_; }
  const std::vector<bool>& NewChanged() const { return newChanged_; }

 private:
  struct Point {
    long x, y;
  };

  long& F(long d) { return forward_[static_cast<size_t>(d + offset_)]; }
  long& B(long d) { return backward_[static_cast<size_t>(d + offset_)]; }
  bool Same(long x, long y) const { return a_[static_cast<size_t>(x)] == b_[static_cast<size_t>(y)]; }

  // Iterative over the first half, recursive over the second: the depth stays that of the
  // halving of the differences.
  void Compare(long xLo, long xHi, long yLo, long yHi) {
    for (;;) {
      while (xLo < xHi && yLo < yHi && Same(xLo, yLo)) ++xLo, ++yLo;
      while (xLo < xHi && yLo < yHi && Same(xHi - 1, yHi - 1)) --xHi, --yHi;
      if (xLo == xHi) {
        for (long y = yLo; y < yHi; ++y) newChanged_[static_cast<size_t>(y)] = true;
        return;
      }
      if (yLo == yHi) {
        for (long x = xLo; x < xHi; ++x) oldChanged_[static_cast<size_t>(x)] = true;
        return;
      }
      Point mid = MiddleSnake(xLo, xHi, yLo, yHi);
      Compare(mid.x, xHi, mid.y, yHi);
      xHi = mid.x;
      yHi = mid.y;
    }
  }

  Point MiddleSnake(long xLo, long xHi, long yLo, long yHi) {
    const long dMin = xLo - yHi, dMax = xHi - yLo;
    const long fMid = xLo - yLo, bMid = xHi - yHi;
    long fMin = fMid, fMax = fMid, bMin = bMid, bMax = bMid;
    const bool odd = ((fMid - bMid) & 1) != 0;
    F(fMid) = xLo;
    B(bMid) = xHi;
    for (long cost = 1;; ++cost) {
      // One more step forward on every diagonal within reach.
      if (fMin > dMin)
        F(--fMin - 1) = -1;
      else
        ++fMin;
      if (fMax < dMax)
        F(++fMax + 1) = -1;
      else
        --fMax;
      for (long d = fMax; d >= fMin; d -= 2) {
        long low = F(d - 1), high = F(d + 1);
        long x = low >= high ? low + 1 : high;
        long y = x - d;
        // Held within the rectangle (a step off its edge is no step).
        if (x > xHi) x = xHi, y = x - d;
        if (y > yHi) y = yHi, x = y + d;
        while (x < xHi && y < yHi && Same(x, y)) ++x, ++y;
        F(d) = x;
        if (odd && bMin <= d && d <= bMax && B(d) <= x) return {x, y};
      }
      // One more step backward.
      if (bMin > dMin)
        B(--bMin - 1) = LONG_MAX;
      else
        ++bMin;
      if (bMax < dMax)
        B(++bMax + 1) = LONG_MAX;
      else
        --bMax;
      for (long d = bMax; d >= bMin; d -= 2) {
        long low = B(d - 1), high = B(d + 1);
        long x = low < high ? low : high - 1;
        long y = x - d;
        if (x < xLo) x = xLo, y = x - d;
        if (y < yLo) y = yLo, x = y + d;
        while (x > xLo && y > yLo && Same(x - 1, y - 1)) --x, --y;
        B(d) = x;
        if (!odd && fMin <= d && d <= fMax && x <= F(d)) return {x, y};
      }
      if (cost >= tooExpensive_) return BestSoFar(xLo, xHi, yLo, yHi, fMin, fMax, bMin, bMax);
    }
  }

  // The search took too long: the point furthest along of either search, which lies on a
  // path, though perhaps not a shortest one. It is strictly inside the rectangle, so both
  // halves are smaller.
  Point BestSoFar(long xLo, long xHi, long yLo, long yHi, long fMin, long fMax, long bMin, long bMax) {
    Point best{-1, -1};
    long bestForward = -1;
    for (long d = fMax; d >= fMin; d -= 2) {
      long x = std::min(F(d), xHi), y = x - d;
      if (y > yHi) x = yHi + d, y = yHi;
      if (x + y > bestForward) bestForward = x + y, best = {x, y};
    }
    Point bestBack{-1, -1};
    long bestBackward = LONG_MAX;
    for (long d = bMax; d >= bMin; d -= 2) {
      long x = std::max(xLo, B(d)), y = x - d;
      if (y < yLo) x = yLo + d, y = yLo;
      if (x + y < bestBackward) bestBackward = x + y, bestBack = {x, y};
    }
    // Progress made by each: the forward point from the start, the backward one from the end.
    if (bestForward - (xLo + yLo) >= (xHi + yHi) - bestBackward) return Inside(best, xLo, xHi, yLo, yHi);
    return Inside(bestBack, xLo, xHi, yLo, yHi);
  }

  // Keeps a split point off both corners, so that both halves shrink.
  static Point Inside(Point p, long xLo, long xHi, long yLo, long yHi) {
    if (p.x == xLo && p.y == yLo) return {xLo + (xHi > xLo ? 1 : 0), yLo + (xHi > xLo ? 0 : 1)};
    if (p.x == xHi && p.y == yHi) return {xHi - (xHi > xLo ? 1 : 0), yHi - (xHi > xLo ? 0 : 1)};
    return p;
  }

  const std::vector<int>& a_;
  const std::vector<int>& b_;
  const long offset_;
  std::vector<long> forward_, backward_;
  std::vector<bool> oldChanged_, newChanged_;
  long tooExpensive_ = 1024;
};

std::string Shown(std::string_view line, const UnifiedDiffOptions& options) {
  return options.show ? options.show(line) : std::string(line);
}

std::string Range(size_t start, size_t count) {
  // A range of no lines names the line before it.
  std::string text = std::to_string(count == 0 ? start : start + 1);
  if (count != 1) text += "," + std::to_string(count);
  return text;
}

}  // namespace

std::vector<LineChange> DiffLines(const std::vector<std::string_view>& oldLines,
                                  const std::vector<std::string_view>& newLines) {
  std::vector<int> a, b;
  Number(oldLines, newLines, a, b);
  Differ differ(a, b);
  differ.Run();
  const std::vector<bool>& oldChanged = differ.OldChanged();
  const std::vector<bool>& newChanged = differ.NewChanged();
  std::vector<LineChange> changes;
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && !oldChanged[i] && !newChanged[j]) {
      ++i, ++j;
      continue;
    }
    LineChange change{i, 0, j, 0};
    while (i < a.size() && oldChanged[i]) ++i, ++change.oldCount;
    while (j < b.size() && newChanged[j]) ++j, ++change.newCount;
    changes.push_back(change);
  }
  return changes;
}

SplitText SplitLines(std::string_view text) {
  SplitText split;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    size_t end = lf == std::string_view::npos ? text.size() : lf;
    size_t stop = end > start && text[end - 1] == '\r' && lf != std::string_view::npos ? end - 1 : end;
    split.lines.push_back(text.substr(start, stop - start));
    split.withEnds.push_back(text.substr(start, (lf == std::string_view::npos ? end : lf + 1) - start));
    if (lf == std::string_view::npos) {
      split.lastLineEnded = false;
      break;
    }
    start = lf + 1;
  }
  return split;
}

std::string UnifiedDiff(std::string_view oldText, std::string_view newText, const UnifiedDiffOptions& options) {
  if (oldText == newText) return {};
  const SplitText before = SplitLines(oldText), after = SplitLines(newText);
  const std::vector<LineChange> changes = DiffLines(before.withEnds, after.withEnds);
  std::string out = "--- " + options.oldLabel + "\n+++ " + options.newLabel + "\n";
  const size_t context = options.context;
  auto line = [&](char mark, const SplitText& text, size_t index) {
    out += mark;
    out += Shown(text.lines[index], options);
    out += '\n';
    if (index + 1 == text.lines.size() && !text.lastLineEnded) out += "\\ No newline at end of file\n";
  };
  for (size_t first = 0; first < changes.size();) {
    // The changes whose context lines meet form one hunk.
    size_t last = first;
    while (last + 1 < changes.size() &&
           changes[last + 1].oldStart - (changes[last].oldStart + changes[last].oldCount) <= 2 * context)
      ++last;
    const LineChange& head = changes[first];
    const LineChange& tail = changes[last];
    size_t oldFrom = head.oldStart - std::min(head.oldStart, context);
    size_t newFrom = head.newStart - (head.oldStart - oldFrom);
    size_t oldTo = std::min(before.lines.size(), tail.oldStart + tail.oldCount + context);
    size_t newTo = tail.newStart + tail.newCount + (oldTo - (tail.oldStart + tail.oldCount));
    out += "@@ -" + Range(oldFrom, oldTo - oldFrom) + " +" + Range(newFrom, newTo - newFrom) + " @@\n";
    size_t i = oldFrom;
    for (size_t c = first; c <= last; ++c) {
      for (; i < changes[c].oldStart; ++i) line(' ', before, i);
      for (size_t k = 0; k < changes[c].oldCount; ++k) line('-', before, changes[c].oldStart + k);
      for (size_t k = 0; k < changes[c].newCount; ++k) line('+', after, changes[c].newStart + k);
      i = changes[c].oldStart + changes[c].oldCount;
    }
    for (; i < oldTo; ++i) line(' ', before, i);
    first = last + 1;
  }
  return out;
}

}  // namespace tesselin::platform
