#pragma once
// The path settings window: the table file, the six directories it names and its four
// options; OK rewrites the table file.
#include <string>

#include "script/patrol_script.h"
#include "table/table_settings.h"
#include "ui/dialog.h"

namespace tesselin {

class PathSettingsDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 144;
  enum Id {
    kTableFile = 1052,
    kChangeTable = 1053,
    kScriptDir = 1054,
    kBrowseScript = 1055,
    kMailDir = 1056,
    kBrowseMail = 1057,
    kForumDir = 1058,
    kBrowseForum = 1059,
    kPatioHpDir = 1060,
    kBrowsePatioHp = 1061,
    kBrowseMesLib = 1062,
    kMesLibDir = 1063,
    kBrowseScan = 1064,
    kScanDir = 1065,
    kDontPageOff = 1082,
    kDontPauseOff = 1083,
    kDontSendOff = 1084,
    kErrorFinish = 1085,
  };

  // The caller has run EnsureTable on table. A PAGE:OFF that a written table sets anew is
  // taken into script (TakeNewPageOff).
  PathSettingsDialog(ui::Services& services, TableSettings& table, PatrolScript& script);

  TableSettings& Table() const { return table_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void Exchange(ui::DataExchange& dx) override;

 private:
  void SetLabels();
  void Browse(std::string TableSettings::*field, std::string caption, const char* pattern);
  void ChangeTable();

  TableSettings& table_;
  PatrolScript& script_;
};

const ui::Layout& PathSettingsLayout();

}  // namespace tesselin
