#pragma once
// The destination editor (resource 133, "送信先の編集"): the number and the note of one
// destination of personal mail. It only shows and checks them; the personal mail window
// turns them into a destination line.
#include <string>

#include "ui/dialog.h"

namespace tesselin {

class DestinationEditDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 133;
  enum Id { kNumber = 1029, kNote = 6 };

  explicit DestinationEditDialog(ui::Services& services);

  // Filled by the caller (empty for a new destination), read back on OK.
  std::string number;  // at most 80 bytes, no blank or tab
  std::string note;    // at most 40 bytes

  static const ui::Layout& Layout();

 protected:
  // The confirm button reads "変更" when the caller gave a note, "追加" when it gave none.
  void OnInitDialog() override;
  void OnOK() override;
  void Exchange(ui::DataExchange& dx) override;
};

}  // namespace tesselin
