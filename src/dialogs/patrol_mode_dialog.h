#pragma once
// The patrol days dialog (resource 145, "巡回モード"): how often an entry is patrolled,
// every time, once only, paused, or on chosen weekdays.
#include <cstdint>
#include <string>

#include "ui/dialog.h"

namespace tesselin {

class PatrolModeDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 145;
  // The weekday check boxes run from kMonday to kMonday + 6 (Sunday).
  enum Id { kMonday = 1056, kPatrol = 1083, kOnce = 1084, kPaused = 1085 };

  explicit PatrolModeDialog(ui::Services& services);

  // The caller sets both before showing the dialog and reads them back on OK.
  int16_t mode = 0;      // 0 patrol, 1 once only, 2 paused, 3 on the chosen weekdays
  std::string daysText;  // the weekday characters of the chosen days ("月水"; ":3" does no harm)

  static const ui::Layout& Layout();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
};

// Shows the dialog on an entry's mode and days text; true on OK, with both taken back.
bool EditPatrolMode(ui::Services& services, int16_t& mode, std::string& days);

}  // namespace tesselin
