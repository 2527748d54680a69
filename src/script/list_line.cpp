#include "script/list_line.h"

namespace tesselin {
namespace {

constexpr const char* kDone = "\x8D\xCF";          // 済
constexpr const char* kNotYet = "\x96\xA2";        // 未
constexpr const char* kMailUnseen = "\x96\xA2\x81\x48";  // 未？
constexpr const char* kPaused = "\x81\x7E";        // ×
constexpr const char* kPatrolled = "\x81\x9B";     // ○

}  // namespace

std::string ListLineText(const ForumEntry& entry) {
  std::string line;
  if (entry.isMail && !entry.annOn) {
    line = kMailUnseen;
  } else {
    bool done = entry.isMail ? entry.annOn : entry.changed;
    line = done ? kDone : kNotYet;
    line += entry.patrolMode == kPatrolPaused ? kPaused : kPatrolled;
  }
  return line + " " + entry.label;
}

}  // namespace tesselin
