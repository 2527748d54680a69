#pragma once
// The sizes of the pieces of work by which a large script is read, and its blocks made, on
// several threads. Tests make them small, so that a script of a few lines goes through the
// same work.
#include <cstddef>

namespace tesselin {

struct PartSizes {
  size_t threads = 0;             // 0: as many as platform::WorkCrew::UsefulThreads gives
  size_t partBytes = 512 << 10;   // a part of the file one thread reads (it ends before an entry)
  size_t inPartsFrom = 4 << 20;   // a smaller file is read in one go
  size_t longestPart = 16 << 20;  // a run of lines this long without a place to end a part: in one go
  size_t runEntries = 1024;       // the entries whose blocks one thread makes at a time
  size_t runsFrom = 8;            // fewer runs than this are made in one go
  // The threads to start; fewer than 2 means none.
  size_t Threads() const;
};

// The sizes in force.
PartSizes& Parts();

}  // namespace tesselin
