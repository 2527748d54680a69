#pragma once
// The window that offers a recovery file at start (resource 160, "編集内容の復元"): when it
// was written and how many entries differ from the script on disk, the differences on
// request, and the choice to restore it or to discard it. Escape and the close box leave
// the window open: one of the two must be chosen.
#include <string>

#include "ui/dialog.h"

namespace tesselin {

class RecoveryDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 160;
  enum Id { kText = 1600, kDifferences = 1601, kShowDifferences = 1602, kDiscard = 1603 };
  enum class Choice { Restore, Discard };

  // text says what the file is; differences is the unified diff from the script on disk
  // to the recovery file (Shift-JIS), shown when the user asks for it.
  RecoveryDialog(ui::Services& services, std::string text, std::string differences);

  Choice choice = Choice::Restore;

  // Puts the differences into their box ("違いを見る").
  void ShowDifferences();

  static const ui::Layout& Layout();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  std::string text_, differences_;
};

}  // namespace tesselin
