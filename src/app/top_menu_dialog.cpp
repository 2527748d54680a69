/*
 * Shows the script's global options and keeps them in the dialog's own members. Exchange pairs
 * each member with its control and serves both directions: UpdateData(false) fills the controls,
 * UpdateData(true) reads them back. The four mode boxes depend on the mode line box: they are
 * enabled while it is ticked, and cleared when it is unticked.
 */
#include "app/top_menu_dialog.h"

#include "app/header_footer_dialog.h"
#include "platform/codec.h"
#include "script/block_writer.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using T = TopMenuDialog;

constexpr int kModeBoxes[] = {T::kCtrlOn, T::kReadByNumber, T::kPageOn, T::kMenuOn};

ui::Layout MakeLayout() {
  return {T::kResource,
          Sjis("トップメニュー"),
          232,
          140,
          {
              {Kind::Group, ui::kNoId, Sjis("ﾓｰﾄﾞ(&M)"), {7, 4, 132, 94}},
              {Kind::CheckBox, T::kModeLine, Sjis("ﾓｰﾄﾞ変更する"), {15, 16, 100, 10}},
              {Kind::Group, ui::kNoId, "", {15, 30, 116, 62}},
              {Kind::CheckBox, T::kCtrlOn, Sjis("ｺﾝﾄﾛｰﾙｺｰﾄﾞON"), {23, 38, 100, 10}},
              {Kind::CheckBox, T::kReadByNumber, Sjis("発言番号順"), {23, 51, 100, 10}},
              {Kind::CheckBox, T::kPageOn, Sjis("ﾍﾟｰｼﾞ制御する"), {23, 64, 100, 10}},
              {Kind::CheckBox, T::kMenuOn, Sjis("ﾒﾆｭｰ表示する"), {23, 77, 100, 10}},
              {Kind::Button, T::kHeaderFooter, Sjis("ﾍｯﾀﾞｰ・ﾌｯﾀｰ(&F)"), {146, 8, 78, 14}},
              {Kind::DefaultButton, ui::kIdOk, Sjis("保存終了(&X)"), {146, 64, 78, 14}},
              {Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {146, 82, 78, 14}},
              {Kind::CheckBox, T::kNews, Sjis("お知らせ(&A)"), {7, 106, 62, 10}},
              {Kind::EditBox, T::kNewsItems, "", {72, 105, 152, 12}},
              {Kind::CheckBox, T::kBill, Sjis("課金情報(&B)"), {7, 123, 62, 10}},
              {Kind::CheckBox, T::kClock, Sjis("時計合せ(&T)"), {72, 123, 62, 10}},
          }};
}

}  // namespace

const ui::Layout& TopMenuDialog::Layout() {
  // Built on the first call; later calls return the same object, so the reference stays valid.
  static const ui::Layout layout = MakeLayout();
  return layout;
}

TopMenuDialog::TopMenuDialog(ui::Services& services, PatrolScript& script)
    : Dialog(services, Layout()), script_(script) {
  OnClicked(kModeLine, [this] { ModeLineClicked(); });
  // The header and footer window gets the script itself, not the copies held here.
  OnClicked(kHeaderFooter, [this] { HeaderFooterDialog(GetServices(), script_).DoModal(); });
}

void TopMenuDialog::Exchange(ui::DataExchange& dx) {
  dx.Check(kModeLine, modeLine);
  dx.Check(kCtrlOn, ctrlOn);
  dx.Check(kReadByNumber, readByNumber);
  dx.Check(kPageOn, pageOn);
  dx.Check(kMenuOn, menuOn);
  dx.Check(kNews, news);
  dx.Text(kNewsItems, newsItems);
  // Announcement lines are never written disabled.
  dx.MaxItemBytes(LongestItem("NEW:", "\n", false));
  dx.Check(kBill, bill);
  dx.Check(kClock, clock);
}

void TopMenuDialog::OnInitDialog() {
  UpdateData(false);
  EnableModeBoxes(modeLine != 0);
}

void TopMenuDialog::ModeLineClicked() {
  // The controls are read first; otherwise the UpdateData(false) below would overwrite
  // announcement text that was typed but not yet taken into newsItems. When the reading fails, the
  // boxes are left as they are.
  if (!UpdateData(true)) return;
  EnableModeBoxes(modeLine != 0);
  // With the mode line off the four options become 0 and are not just disabled: a ctrlOn of 1 is
  // lost, and ticking the mode line again does not bring it back.
  if (!modeLine) ctrlOn = readByNumber = pageOn = menuOn = 0;
  UpdateData(false);
}

void TopMenuDialog::EnableModeBoxes(bool enabled) {
  for (int id : kModeBoxes) Check(id).SetEnabled(enabled);
}

}  // namespace tesselin
