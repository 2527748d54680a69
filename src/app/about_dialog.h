#pragma once
// The about window (resource 100, "バージョン情報") with the program's two options: the line
// length of the message text boxes and the editing font.
#include "ui/dialog.h"

namespace tesselin {

class PatrolScript;

class AboutDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 100;
  enum Id { kLineLength = 1095, kFontButton = 1097 };

  // lineLength starts as the script's; the caller takes it back however the window closed
  // (Escape leaves it as it was) and stores it.
  AboutDialog(ui::Services& services, PatrolScript& script, int lineLength);

  int lineLength;

  static const ui::Layout& Layout();

 protected:
  void Exchange(ui::DataExchange& dx) override;

 private:
  // Chooses the editing font: stored in [EDIT] FONT and made the script's at once.
  void ChooseEditFont();

  PatrolScript& script_;
};

}  // namespace tesselin
