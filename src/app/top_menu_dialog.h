#pragma once
// The top menu (resource 143, "トップメニュー"): the script's global options on copies that
// the caller takes back on OK, and the header and footer window.
#include <cstdint>
#include <string>

#include "ui/dialog.h"

namespace tesselin {

class PatrolScript;

class TopMenuDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 143;
  enum Id {
    kModeLine = 1054,
    kCtrlOn = 1046,
    kReadByNumber = 1047,
    kPageOn = 1048,
    kMenuOn = 1049,
    kHeaderFooter = 5,
    kNews = 1050,
    kNewsItems = 1051,
    kBill = 1052,
    kClock = 1053,
  };

  // The script is only handed on to the header and footer window.
  TopMenuDialog(ui::Services& services, PatrolScript& script);

  // The nine values; the caller fills them and takes them back on OK.
  int16_t modeLine = 0, ctrlOn = 0, readByNumber = 0, pageOn = 0, menuOn = 0;
  int16_t news = 0;
  std::string newsItems;
  int16_t bill = 0, clock = 0;

  static const ui::Layout& Layout();

 protected:
  void OnInitDialog() override;
  void Exchange(ui::DataExchange& dx) override;

 private:
  void ModeLineClicked();
  void EnableModeBoxes(bool enabled);

  PatrolScript& script_;
};

}  // namespace tesselin
