#pragma once
// The PATIO window (resource 147, "ＰＡＴＩＯ"): reading and deleting options, the patrol
// state, and the posts of the new-post file, edited in the post editor.
#include "areas/area_dialog.h"

namespace tesselin {

class PatioDialog : public AreaDialog {
 public:
  static constexpr int kResource = 147;
  enum Id {
    kReadNew = 1072,              // "未読を読む(&M)": mesOn, MRE
    kTitleList = 1016,            // "未読のﾀｲﾄﾙ一覧(&T)": libOn, RTN:1
    kShowUserId = 1071,           // "利用者IDの表示(&I)": annOn, GUE
    kDeletePosts = kDeleteItems,  // "発言削除(&R)": rdItems, DEL:1:
    kReadCount = 1015,            // "未読の調整(&T)": rcItems, RC:1:
    kNewPost = 1075,
    kDeletePost = 1076,
    kEditPost = 1077,
  };

  PatioDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script);

  static const ui::Layout& Layout();

 protected:
  void Exchange(ui::DataExchange& dx) override;
  RewriteResult EditBlock(int n, bool existing, std::string& title) override;
  // A comment without a title shows as the meeting rooms show it: "発言番号 … ヘのコメント".
  std::vector<std::string> ListTexts() const override;
};

}  // namespace tesselin
