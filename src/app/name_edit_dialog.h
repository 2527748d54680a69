#pragma once
// The name and kind editor (resource 131, "名称編集"): the kind, name, password and
// description of a patrol entry, for a new entry and for renaming one. It only shows,
// enables and checks the fields; the main window turns them into the entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/dialog.h"

namespace tesselin {

class NameEditDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 131;
  enum Id {
    kDescription = 1025,
    kName = 1026,
    kPassword = 1027,
    kForum = 1078,
    kPatio = 1079,
    kHp = 1080,
    kBbs = 1081,
  };

  static constexpr size_t kMaxName = 8;
  static constexpr size_t kMaxPassword = 8;
  static constexpr size_t kMaxDescription = 40;

  explicit NameEditDialog(ui::Services& services);

  // Filled by the caller, read back on OK. All three kind flags clear means a forum.
  std::string name;         // at most kMaxName bytes
  std::string password;     // at most kMaxPassword bytes, for an HP or PATIO entry
  std::string description;  // the entry's label, at most kMaxDescription bytes
  int16_t isHp = 0;
  int16_t isPatio = 0;
  int16_t isBbs = 0;

  static const ui::Layout& Layout();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void Exchange(ui::DataExchange& dx) override;

 private:
  void ChooseKind(int radioId);
  bool CheckFields();
};

}  // namespace tesselin
