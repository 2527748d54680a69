/*
 * Offers a sorted list of destinations and hands the chosen one back in destination, which on
 * opening also tells which row to preselect. The destinations move into the list box when the
 * dialog opens, and OK or a double click copies the selected row back.
 */
#include "mail/destination_chooser_dialog.h"

#include <algorithm>

#include "mail/destination_list.h"
#include "platform/codec.h"
#include "script/forum_entry.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using C = DestinationChooserDialog;

ui::Layout MakeLayout() {
  return {C::kResource,
          Sjis("宛先の選択"),
          212,
          122,
          {
              {Kind::Label, ui::kNoId, Sjis("宛先ﾘｽﾄ(&L)"), {7, 5, 80, 8}},
              {Kind::ListBox, C::kList, "", {7, 15, 198, 82}, ui::kSorted | ui::kHScroll},
              {Kind::DefaultButton, ui::kIdOk, Sjis("選択(&X)"), {48, 102, 50, 14}},
              {Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {114, 102, 50, 14}},
          }};
}

}  // namespace

const ui::Layout& DestinationChooserDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

DestinationChooserDialog::DestinationChooserDialog(ui::Services& services, const ForumEntry& entry,
                                                   std::vector<std::string> destinations)
    : Dialog(services, Layout()), entry_(entry), destinations_(std::move(destinations)) {
  On(kList, ui::Notification::DoubleClicked, [this] { OnOK(); });
}

void DestinationChooserDialog::OnInitDialog() {
  SetCaption(entry_.label);
  SortDestinations(destinations_);
  ui::ListBox& list = List(kList);
  list.SetItems(std::move(destinations_));
  // A moved-from vector has unspecified contents, so it is emptied explicitly; the list box holds
  // the texts from here on.
  destinations_.clear();
  const std::string wanted = platform::AnsiUpper(destination);
  int chosen = list.Count() > 0 ? 0 : -1;
  for (int i = 0; i < list.Count(); ++i) {
    // Compares beginnings without regard to case: "ab" selects "ABC" if that is the first row
    // starting so. With no match the first row stays chosen.
    if (platform::AnsiUpper(list.Text(i)).starts_with(wanted)) {
      chosen = i;
      break;
    }
  }
  list.SetCurrent(chosen);
}

void DestinationChooserDialog::OnOK() {
  const ui::ListBox& list = List(kList);
  // Without a selected row destination keeps its value although the dialog ends with Ok.
  if (list.Current() >= 0 && list.Current() < list.Count()) destination = list.Text(list.Current());
  EndDialog(ui::Result::Ok);
}

}  // namespace tesselin
