#include "areas/hp_dialog.h"

#include "ui/data_exchange.h"

namespace tesselin {

const ui::Layout& HpDialog::Layout() {
  static const ui::Layout layout = MakeAreaLayout(
      kResource, "ＨＰ",
      {{kReadNew, "未読を読む(&M)"}, {kTitleList, "未読のﾀｲﾄﾙ一覧(&I)"}, {kLastVisit, "最終利用日時(&H)"}},
      {{kDeletePosts, "発言削除(&R)"}, {kOpening, "ｵｰﾌﾟﾆﾝｸﾞ(&O)"}}, {kNewPost, kDeletePost, kEditPost});
  return layout;
}

HpDialog::HpDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script, AreaWindows windows)
    : AreaDialog(services, Layout(), {kNewPost, kDeletePost, kEditPost}, entry, script, std::move(windows)) {}

void HpDialog::Exchange(ui::DataExchange& dx) {
  dx.Check(kReadNew, libOn);
  dx.Check(kTitleList, mesOn);
  dx.Check(kLastVisit, annOn);
  dx.Text(kDeletePosts, rdItems);
  dx.Text(kOpening, rtnItems);
}

RewriteResult HpDialog::EditBlock(int n, bool existing, std::string& title) {
  MessageItem message;
  if (existing) {
    MessageParser parser;
    if (!NewPostFile().ReadBlock(n, parser)) return RewriteResult::Failed;
    message = parser.Item();
  }
  if (!windows_.editHpPost) return RewriteResult::Failed;
  RewriteResult result = windows_.editHpPost(GetServices(), entry_, script_, PostTarget(n), message);
  TitleUntitledMessage(message);
  title = message.title;
  return result;
}

}  // namespace tesselin
