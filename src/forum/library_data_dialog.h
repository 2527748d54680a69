#pragma once
// The library data dialog (resource 149): one line of text, for the search text of the
// library download window and for editing one of its lines.
#include <string>

#include "ui/dialog.h"

namespace tesselin {

class LibraryDataDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 149;
  enum Id { kText = 1087, kRun = ui::kIdOk, kStop = ui::kIdCancel };

  explicit LibraryDataDialog(ui::Services& services);

  // Set by the caller before the dialog is shown; text is read back on OK.
  std::string caption;  // "ライブラリデータの検索" or "ライブラリデータの編集"
  std::string text;

  static const ui::Layout& Layout();

 protected:
  void OnInitDialog() override;
  void Exchange(ui::DataExchange& dx) override;
};

}  // namespace tesselin
