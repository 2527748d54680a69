/*
 * Turns an entry's flags into the mark in front of its label, joining Shift-JIS pieces that are
 * encoded on first use and shared by later calls.
 */
#include "script/list_line.h"

#include <string_view>

#include "platform/codec.h"

namespace tesselin {
namespace {

using platform::Sjis;

// The marks of a list line, made once.
struct Marks {
  std::string done = Sjis("済");
  std::string notYet = Sjis("未");
  std::string mailUnseen = Sjis("未？");
  std::string paused = Sjis("×");
  std::string patrolled = Sjis("○");
};

const Marks& TheMarks() {
  static const Marks marks;
  return marks;
}

}  // namespace

std::string ListLineText(const ForumEntry& entry) {
  const Marks& marks = TheMarks();
  std::string_view first = marks.mailUnseen;
  std::string_view second;
  // A MAIL entry with annOn 0 keeps 未？ and no second part. A paused forum with changed set gives
  // 済×, a blank and its label.
  if (!entry.isMail || entry.annOn) {
    bool done = entry.isMail ? entry.annOn : entry.changed;
    first = done ? marks.done : marks.notYet;
    second = entry.patrolMode == kPatrolPaused ? marks.paused : marks.patrolled;
  }
  std::string line;
  line.reserve(first.size() + second.size() + 1 + entry.label.size());
  line.append(first).append(second).append(" ").append(entry.label);
  return line;
}

}  // namespace tesselin
