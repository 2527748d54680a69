/*
 * Keeps one shared set of sizes and resolves a thread count of 0.
 */
#include "script/parts.h"

#include "platform/work_crew.h"

namespace tesselin {

size_t PartSizes::Threads() const { return threads > 0 ? threads : platform::WorkCrew::UsefulThreads(); }

PartSizes& Parts() {
  static PartSizes sizes;
  return sizes;
}

}  // namespace tesselin
