/*
 * Maps the HP window's controls to the entry's general request fields and edits one post of the
 * new-post file at a time. The same fields carry other meanings in the PATIO window: libOn stands
 * for reading unread posts here, for the title list there.
 */
#include "areas/hp_dialog.h"

#include "messages/message_edit_dialog.h"
#include "messages/message_item.h"
#include "script/block_writer.h"
#include "ui/data_exchange.h"

namespace tesselin {

const ui::Layout& HpDialog::Layout() {
  static const ui::Layout layout = MakeAreaLayout(
      kResource, "ＨＰ",
      {{kReadNew, "未読を読む(&M)"}, {kTitleList, "未読のﾀｲﾄﾙ一覧(&I)"}, {kLastVisit, "最終利用日時(&H)"}},
      {{kDeletePosts, "発言削除(&R)"}, {kOpening, "ｵｰﾌﾟﾆﾝｸﾞ(&O)"}}, {kNewPost, kDeletePost, kEditPost});
  return layout;
}

HpDialog::HpDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script)
    : AreaDialog(services, Layout(), {kNewPost, kDeletePost, kEditPost}, entry, script) {}

void HpDialog::Exchange(ui::DataExchange& dx) {
  dx.Check(kReadNew, libOn);
  dx.Check(kTitleList, mesOn);
  dx.Check(kLastVisit, annOn);
  dx.Text(kDeletePosts, rdItems);
  dx.MaxItemBytes(LongestItem("DEL:", "\n"));
  dx.Text(kOpening, rtnItems);
  dx.MaxItemBytes(LongestItem("OPME:", "\n"));
}

RewriteResult HpDialog::EditBlock(int n, bool existing, std::string& title) {
  MessageItem message;
  if (existing) {
    MessageParser parser;
    if (!NewPostFile().ReadBlock(n, parser)) return RewriteResult::Failed;
    message = parser.Item();
  }
  // A failed read has already returned, so no empty editor opens over an existing post. From here
  // on title is set whatever RunEditor returns.
  RewriteResult result = RunEditor(n, message, &MessageEditDialog::message);
  TitleUntitledMessage(message);
  title = message.title;
  return result;
}

}  // namespace tesselin
