/*
 * Shows a one-line text prompt whose caption and text belong to the caller, which sets both before
 * DoModal and reads the text back afterwards.
 */
#include "forum/library_data_dialog.h"

#include "platform/codec.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;

ui::Layout MakeLayout() {
  ui::Layout layout{LibraryDataDialog::kResource, Sjis("ライブラリデータ"), 220, 48, {}};
  auto& c = layout.controls;
  c.push_back({Kind::EditBox, LibraryDataDialog::kText, "", {7, 7, 206, 12}});
  c.push_back({Kind::DefaultButton, LibraryDataDialog::kRun, Sjis("実行(&X)"), {56, 27, 50, 14}});
  c.push_back({Kind::Button, LibraryDataDialog::kStop, Sjis("中止(&C)"), {114, 27, 50, 14}});
  return layout;
}

}  // namespace

const ui::Layout& LibraryDataDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

LibraryDataDialog::LibraryDataDialog(ui::Services& services) : Dialog(services, Layout()) {}

void LibraryDataDialog::OnInitDialog() {
  // The caption is assigned after construction, so the constructor can pass only the layout's
  // default title and the real one is set here.
  SetCaption(caption);
  Dialog::OnInitDialog();
}

void LibraryDataDialog::Exchange(ui::DataExchange& dx) { dx.Text(kText, text); }

}  // namespace tesselin
