/*
 * Shows what a recovery file is and makes the user choose between restoring and discarding it.
 * Both buttons end the window with Result::Ok, so the caller tells them apart by the member
 * choice; another result means that no choice was made. The differences are held from the
 * constructor on and reach their box only through ShowDifferences.
 */
#include "app/recovery_dialog.h"

#include <utility>

#include "platform/codec.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using R = RecoveryDialog;

ui::Layout MakeLayout() {
  ui::Layout layout{R::kResource, Sjis("編集内容の復元"), 300, 200, {}};
  auto& c = layout.controls;
  c.push_back({Kind::Label, R::kText, "", {8, 6, 284, 54}});
  c.push_back({Kind::Label, ui::kNoId, Sjis("違い(&V)"), {8, 64, 80, 8}});
  c.push_back({Kind::EditBox, R::kDifferences, "", {8, 74, 284, 98}, ui::kMultiLine | ui::kReadOnly | ui::kVScroll});
  c.push_back({Kind::DefaultButton, ui::kIdOk, Sjis("復元する(&R)"), {8, 180, 70, 14}});
  c.push_back({Kind::Button, R::kShowDifferences, Sjis("違いを見る(&S)"), {84, 180, 70, 14}});
  c.push_back({Kind::Button, R::kDiscard, Sjis("破棄する(&D)"), {222, 180, 70, 14}});
  return layout;
}

}  // namespace

const ui::Layout& RecoveryDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

RecoveryDialog::RecoveryDialog(ui::Services& services, std::string text, std::string differences)
    : Dialog(services, Layout()), text_(std::move(text)), differences_(std::move(differences)) {
  OnClicked(kShowDifferences, [this] { ShowDifferences(); });
  OnClicked(kDiscard, [this] {
    // The choice is set before EndDialog, so that it is in place when the caller reads it after
    // DoModal.
    choice = Choice::Discard;
    EndDialog(ui::Result::Ok);
  });
}

void RecoveryDialog::OnInitDialog() {
  SetCaption(Layout().caption);
  Static(kText).SetText(text_);
}

// A long diff is put into the box only when asked for.
void RecoveryDialog::ShowDifferences() {
  Edit(kDifferences).SetText(differences_);
  // The text never changes while the window is open, so a second press would have nothing to add.
  Push(kShowDifferences).SetEnabled(false);
}

void RecoveryDialog::OnOK() {
  choice = Choice::Restore;
  EndDialog(ui::Result::Ok);
}

// The file is the user's last edits: the window ends only by a choice.
void RecoveryDialog::OnCancel() {}

}  // namespace tesselin
