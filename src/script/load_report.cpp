/*
 * Gathers what a load reports into one record and merges its two lists by line number.
 */
#include "script/load_report.h"

#include <algorithm>

namespace tesselin {

bool LoadReporting(PatrolScript& script, LoadReport& report) {
  report.dropped.clear();
  report.changes.clear();
  return script.Load(&report.dropped, &report.changes);
}

std::vector<LoadFinding> FindingsInLineOrder(const LoadReport& report) {
  std::vector<LoadFinding> findings;
  findings.reserve(report.Count());
  // The findings point into report, so it must outlive them unchanged.
  for (const DroppedLine& line : report.dropped) findings.push_back({line.lineNumber, &line, nullptr});
  for (const ChangedLine& line : report.changes) findings.push_back({line.lineNumber, nullptr, &line});
  std::stable_sort(findings.begin(), findings.end(),
                   [](const LoadFinding& a, const LoadFinding& b) { return a.lineNumber < b.lineNumber; });
  return findings;
}

}  // namespace tesselin
