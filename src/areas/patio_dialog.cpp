/*
 * Maps the PATIO window's controls to the entry's request fields and runs the post editor on one
 * block of the new-post file. EditBlock supplies the list text of the post just edited, ListTexts
 * those of the whole file.
 */
#include "areas/patio_dialog.h"

#include "messages/post_edit_dialog.h"
#include "messages/post_item.h"
#include "script/block_writer.h"
#include "ui/data_exchange.h"

namespace tesselin {

const ui::Layout& PatioDialog::Layout() {
  static const ui::Layout layout = MakeAreaLayout(
      kResource, "ＰＡＴＩＯ",
      {{kReadNew, "未読を読む(&M)"}, {kTitleList, "未読のﾀｲﾄﾙ一覧(&T)"}, {kShowUserId, "利用者IDの表示(&I)"}},
      {{kDeletePosts, "発言削除(&R)"}, {kReadCount, "未読の調整(&T)"}}, {kNewPost, kDeletePost, kEditPost});
  return layout;
}

PatioDialog::PatioDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script)
    : AreaDialog(services, Layout(), {kNewPost, kDeletePost, kEditPost}, entry, script) {}

void PatioDialog::Exchange(ui::DataExchange& dx) {
  dx.Check(kReadNew, mesOn);
  dx.Check(kTitleList, libOn);
  dx.Check(kShowUserId, annOn);
  dx.Text(kDeletePosts, rdItems);
  dx.MaxItemBytes(LongestItem("DEL:1:", "\n"));
  dx.Text(kReadCount, rcItems);
  dx.MaxItemBytes(LongestItem("RC:1:", "\n"));
}

RewriteResult PatioDialog::EditBlock(int n, bool existing, std::string& title) {
  PostItem post;
  if (existing) {
    PostParser parser;
    // Stopping on a failed read keeps the editor from opening with an empty post in place of the
    // existing one; title then stays as it was.
    if (!NewPostFile().ReadBlock(n, parser)) return RewriteResult::Failed;
    post = parser.Item();
  }
  RewriteResult result = RunEditor(n, post, &PostEditDialog::post);
  // The title is filled in first, as PostListText works from the post.
  TitleUntitledPost(post);
  title = PostListText(post);
  return result;
}

std::vector<std::string> PatioDialog::ListTexts() const { return ListPostTexts(NewPostFile()); }

}  // namespace tesselin
