#pragma once
// The BBS post editor (resource 153, "掲示板に発言"): board number, title, key and body,
// closed by the rule of every message editor.
#include <string>

#include "areas/bbs_board.h"
#include "mail/message_editor_dialog.h"

namespace tesselin {

class BbsPostDialog : public MessageEditorDialog {
 public:
  static constexpr int kResource = 153;
  enum Id { kNumber = 1034, kTitle = 1033, kKey = 1035, kBody = 1031 };
  static constexpr size_t kMaxTitle = 40;
  static constexpr size_t kMaxKey = 20;

  explicit BbsPostDialog(ui::Services& services);

  // The post shown and, on OK, the post confirmed (the body lines are the base's).
  int boardNumber = 1;
  std::string title;
  std::string key;

  BbsPost Post() const { return {boardNumber, title, key, bodyLines}; }
  void SetPost(const BbsPost& post);

  static const ui::Layout& Layout();

 protected:
  void Exchange(ui::DataExchange& dx) override;
};

}  // namespace tesselin
