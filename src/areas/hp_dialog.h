#pragma once
// The HP window (resource 146, "ＨＰ"): reading and deleting options, the opening page, the
// patrol state, and the posts of the new-post file, edited in the message editor.
#include "areas/area_dialog.h"

namespace tesselin {

class HpDialog : public AreaDialog {
 public:
  static constexpr int kResource = 146;
  enum Id {
    kReadNew = 1070,              // "未読を読む(&M)": libOn, REANEW
    kTitleList = 1069,            // "未読のﾀｲﾄﾙ一覧(&I)": mesOn, TITLNEW
    kLastVisit = 1071,            // "最終利用日時(&H)": annOn, GUE
    kDeletePosts = kDeleteItems,  // "発言削除(&R)": rdItems, DEL:
    kOpening = 1072,              // "ｵｰﾌﾟﾆﾝｸﾞ(&O)": rtnItems, OPME:
    kNewPost = 1068,
    kDeletePost = 1066,
    kEditPost = 1067,
  };

  HpDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script);

  static const ui::Layout& Layout();

 protected:
  void Exchange(ui::DataExchange& dx) override;
  RewriteResult EditBlock(int n, bool existing, std::string& title) override;
};

}  // namespace tesselin
