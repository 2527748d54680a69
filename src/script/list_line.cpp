#include "script/list_line.h"

#include <string_view>

namespace tesselin {
namespace {

constexpr const char* kDone = "\x8D\xCF";          // 済
constexpr const char* kNotYet = "\x96\xA2";        // 未
constexpr const char* kMailUnseen = "\x96\xA2\x81\x48";  // 未？
constexpr const char* kPaused = "\x81\x7E";        // ×
constexpr const char* kPatrolled = "\x81\x9B";     // ○

}  // namespace

std::string ListLineText(const ForumEntry& entry) {
  std::string_view first = kMailUnseen;
  std::string_view second;
  if (!entry.isMail || entry.annOn) {
    bool done = entry.isMail ? entry.annOn : entry.changed;
    first = done ? kDone : kNotYet;
    second = entry.patrolMode == kPatrolPaused ? kPaused : kPatrolled;
  }
  std::string line;
  line.reserve(first.size() + second.size() + 1 + entry.label.size());
  line.append(first).append(second).append(" ").append(entry.label);
  return line;
}

}  // namespace tesselin
