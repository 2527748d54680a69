/*
 * Shows a table's folders, options and file path in a window and works directly on the caller's
 * TableSettings, held by reference. Exchange copies between the controls and that table in both
 * directions, so a handler first saves the controls with UpdateData(true) and, once it has changed
 * the table, shows it again with UpdateData(false). OnOK writes the table file, then updates the
 * script, then records the path, and closes the window only after all three steps.
 */
#include "table/path_settings_dialog.h"

#include <utility>

#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "table/table_choice.h"

namespace tesselin {
namespace {

using platform::Sjis;

using ui::Kind;
using P = PathSettingsDialog;

// A browse button and its text box share a row.
constexpr int kRow0 = 26, kRowStep = 18;
// Row 0 starts at y 26 and row 5 at 26 + 5 * 18 = 116; its button ends at 130, just above the
// check boxes at 136.
ui::ControlLayout RowButton(int row, int id, const char* text) {
  return {Kind::Button, id, Sjis(text), {7, kRow0 + row * kRowStep, 64, 14}};
}
// One unit lower and two units shorter than the 14-unit button, which centres the box on it.
ui::ControlLayout RowBox(int row, int id) { return {Kind::EditBox, id, "", {76, kRow0 + row * kRowStep + 1, 186, 12}}; }

// The "Velkarin" captions stand only until SetLabels replaces them with the table's own ID.
ui::Layout MakeLayout() {
  return {P::kResource,
          Sjis("パスのセット"),
          270,
          188,
          {
              {Kind::Button, P::kChangeTable, "Velkarin.TBL", {7, 7, 64, 14}},
              {Kind::Label, P::kTableFile, "table_file", {76, 10, 186, 10}},
              RowButton(0, P::kBrowseScript, "Velkarin.DAT"),
              RowBox(0, P::kScriptDir),
              RowButton(1, P::kBrowseScan, "&SCAN"),
              RowBox(1, P::kScanDir),
              RowButton(2, P::kBrowseMail, "&MAIL.NEW"),
              RowBox(2, P::kMailDir),
              RowButton(3, P::kBrowseForum, "&FORUM"),
              RowBox(3, P::kForumDir),
              RowButton(4, P::kBrowsePatioHp, "&PATIO･HP"),
              RowBox(4, P::kPatioHpDir),
              RowButton(5, P::kBrowseMesLib, "MES･&LIB"),
              RowBox(5, P::kMesLibDir),
              {Kind::CheckBox, P::kDontPageOff, Sjis("PA&GE:OFFの発行しない"), {7, 136, 124, 10}},
              {Kind::CheckBox, P::kDontSendOff, Sjis("&SEND:OFFの発行しない"), {138, 136, 124, 10}},
              {Kind::CheckBox, P::kDontPauseOff, Sjis("P&AUSE:OFFの発行しない"), {7, 150, 124, 10}},
              {Kind::CheckBox, P::kErrorFinish, Sjis("ｴﾗｰ時終了する(&E)"), {138, 150, 124, 10}},
              {Kind::DefaultButton, ui::kIdOk, Sjis("保存決定(&X)"), {138, 167, 60, 14}},
              {Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {202, 167, 60, 14}},
          }};
}

}  // namespace

const ui::Layout& PathSettingsLayout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

PathSettingsDialog::PathSettingsDialog(ui::Services& services, TableSettings& table, PatrolScript& script)
    : Dialog(services, PathSettingsLayout()), table_(table), script_(script) {
  OnClicked(kChangeTable, [this] { ChangeTable(); });
  // The caption is put together at the click, so it carries the new ID after ChangeTable has
  // switched tables.
  OnClicked(kBrowseScript, [this] { Browse(&TableSettings::scriptDir, table_.id + Sjis(".DAT の位置"), "*.DAT"); });
  OnClicked(kBrowseScan, [this] { Browse(&TableSettings::scanDir, Sjis("LCUTﾃﾞｰﾀ の位置"), "*.L*"); });
  OnClicked(kBrowseMail, [this] { Browse(&TableSettings::mailDir, Sjis("MAIL.NEW の位置"), "MAIL*.*"); });
  OnClicked(kBrowseForum, [this] { Browse(&TableSettings::forumDir, Sjis("ﾌｫｰﾗﾑ関係 ﾌｧｲﾙ位置"), "*.*"); });
  OnClicked(kBrowsePatioHp, [this] { Browse(&TableSettings::patioHpDir, Sjis("PATIO･HPﾌｧｲﾙ の位置"), "*.*"); });
  OnClicked(kBrowseMesLib, [this] { Browse(&TableSettings::mesLibDir, Sjis("MES･LIBﾌｧｲﾙ の位置"), "*.*"); });
}

void PathSettingsDialog::Exchange(ui::DataExchange& dx) {
  dx.Text(kScriptDir, table_.scriptDir);
  dx.Text(kScanDir, table_.scanDir);
  dx.Text(kMailDir, table_.mailDir);
  dx.Text(kForumDir, table_.forumDir);
  dx.Text(kPatioHpDir, table_.patioHpDir);
  dx.Text(kMesLibDir, table_.mesLibDir);
  dx.Check(kDontPageOff, table_.dontPageOff);
  dx.Check(kDontSendOff, table_.dontSendOff);
  dx.Check(kDontPauseOff, table_.dontPauseOff);
  dx.Check(kErrorFinish, table_.errorFinish);
  // The path is only displayed and never read back from the label; ChangeTable is what changes it.
  if (!dx.Saving()) Static(kTableFile).SetText(table_.tablePath);
}

// Depends on table_.id, so it has to run again whenever EnsureTable may have set a new one.
void PathSettingsDialog::SetLabels() {
  Push(kChangeTable).SetText(table_.id + ".TBL");
  Push(kBrowseScript).SetText(table_.id + ".DAT");
  SetCaption(table_.id + Sjis(" のパス設定"));
}

void PathSettingsDialog::OnInitDialog() {
  UpdateData(false);
  SetLabels();
}

void PathSettingsDialog::Browse(std::string TableSettings::*field, std::string caption, const char* pattern) {
  // Takes in what was typed so far: the chooser gets the current folder, and the refresh at the
  // end does not put old values back into the other boxes.
  UpdateData(true);
  ui::FileChooserRequest request{std::move(caption), table_.*field, pattern, true};
  std::optional<std::string> chosen = GetServices().Choose(request);
  if (!chosen) return;
  table_.*field = *chosen;
  UpdateData(false);
}

void PathSettingsDialog::ChangeTable() {
  // Saved before the copy below is made, so that giving up restores the typed values too.
  UpdateData(true);
  ui::FileChooserRequest request{table_.id + Sjis(".TBL を変更"), platform::SplitDosPath(table_.tablePath).first,
                                 "*.TBL", false};
  std::optional<std::string> chosen = GetServices().Choose(request);
  if (!chosen) return;
  // Given up, the window goes on with the table it shows, not with the rejected file's values.
  TableSettings shown = table_;
  // EnsureTable reads the path it finds in the table, so the choice must be stored first. It may
  // ask again and end on a different file from this one.
  table_.tablePath = *chosen;
  if (!EnsureTable(table_, GetServices())) {
    // The controls were not touched and still match the copy, so no refresh is needed.
    table_ = std::move(shown);
    return;
  }
  UpdateData(false);
  SetLabels();
}

// A table, or a switch of tables, that cannot be written is told with the file's path; the
// window stays open with what the user typed, to try again or to cancel.
void PathSettingsDialog::OnOK() {
  UpdateData(true);
  // Another program changed the table meanwhile: written only when the user says so.
  if (!table_.UnchangedOnDisk() && !OverwriteChangedFile(table_.tablePath, table_texts::Caption(), GetUi())) return;
  // A successful write also renews the table's file stamp, so pressing OK again does not take the
  // program's own write for a foreign change.
  if (!table_.WriteTable()) {
    Message(table_texts::WriteFailedMessage(table_), table_texts::Caption(), ui::Buttons::Ok, ui::Icon::Error);
    return;
  }
  // Comes after the write, so a failed write leaves the script as it was.
  TakeNewPageOff(table_, script_);
  // RecordTablePath has already told the user when it fails; the window then stays open although
  // the table file is written.
  if (RecordTablePath(table_.tablePath, GetUi())) EndDialog(ui::Result::Ok);
}

}  // namespace tesselin
