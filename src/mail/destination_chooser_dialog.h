#pragma once
// The destination chooser (resource 135, "宛先の選択"): picks the destination of the mail
// being edited from the destination list as the personal mail window holds it now, so that
// destinations added or deleted since it opened are offered or not, as the user sees them.
#include <string>
#include <vector>

#include "ui/dialog.h"

namespace tesselin {

class ForumEntry;

class DestinationChooserDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 135;
  enum Id { kList = 1027 };

  // destinations: the lines to offer, in any order (the list sorts them).
  DestinationChooserDialog(ui::Services& services, const ForumEntry& entry, std::vector<std::string> destinations);

  // The current destination line, given by the caller; on OK the chosen one (unchanged when
  // nothing was selected).
  std::string destination;

  static const ui::Layout& Layout();

 protected:
  // Selects the first line that begins with the current destination, without regard to
  // case, or else the first line.
  void OnInitDialog() override;
  void OnOK() override;

 private:
  const ForumEntry& entry_;
  std::vector<std::string> destinations_;
};

}  // namespace tesselin
