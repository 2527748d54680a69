#pragma once
// The header and footer of the script (resource 148, "ﾍｯﾀﾞｰ・ﾌｯﾀｰ"): the free lines before the
// first entry and after the end mark, one box each. OK replaces both lists of the script,
// leaving out the empty lines (the reader skips them) and saying so.
#include <optional>
#include <string>
#include <vector>

#include "ui/dialog.h"

namespace tesselin {

class PatrolScript;

class HeaderFooterDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 148;
  enum Id { kHeader = 5, kFooter = 1032 };

  HeaderFooterDialog(ui::Services& services, PatrolScript& script);

  static const ui::Layout& Layout();
  // What the user is told when the boxes held empty lines, which are not stored.
  static std::string EmptyLinesRemovedMessage(size_t removed);

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  // The lines of a box; nothing when one of them cannot be stored (the user has been told).
  std::optional<std::vector<std::string>> TakeBox(int id, bool header);

  PatrolScript& script_;
};

}  // namespace tesselin
