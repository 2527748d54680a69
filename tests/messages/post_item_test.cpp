/*
 * Tests how a post becomes a block of a message file and how the blocks come back as posts and
 * list texts. Posts go in through PostBlock and RewriteBlock; the results are checked as raw
 * bytes, through PostParser, and through ListPostTexts. The tests hold the list and the file to
 * the same numbering, since a list position is also used as a block number.
 */
#include "messages/post_item.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {

using testing::CrLf;
using testing::Sjis;
using testing::World;

constexpr const char* kFile = "C:\\V\\FORUM\\FSTAR.M03";

RewriteResult Append(const MessageFile& file, const PostItem& post) {
  // The number of listed posts is one past the last block's number, so the rewrite appends instead
  // of replacing.
  PostBlock block(post);
  return file.RewriteBlock(static_cast<int>(ListPostTexts(file).size()), &block);
}

TEST(PostItemTest, BlocksHoldTheReferenceOnlyWhenThereIsOne) {
  World world;
  world.MakeDir("C:\\V\\FORUM");
  MessageFile file(kFile);
  // The first append finds no file, so the result is Created; the later ones find it and give
  // Rewritten.
  ASSERT_EQ(Append(file, {Sjis("今夜の観測"), "", {Sjis("金星が見えました。")}}), RewriteResult::Created);
  ASSERT_EQ(Append(file, {"", "123", {Sjis("同感です。")}}), RewriteResult::Rewritten);
  ASSERT_EQ(Append(file, {"", "", {}}), RewriteResult::Rewritten);
  ASSERT_EQ(Append(file, {Sjis("返事"), "9", {}}), RewriteResult::Rewritten);
  // The RE: line stands between title and body. The comment to 123 keeps an empty SUB: line, while
  // the post with neither title nor reference is written with a default title.
  EXPECT_EQ(world.Read(kFile),
            CrLf({Sjis("SUB:今夜の観測"), Sjis("金星が見えました。"), "/POST", "SUB:", "RE:123", Sjis("同感です。"),
                  "/POST", Sjis("SUB:無題"), "/POST", Sjis("SUB:返事"), "RE:9", "/POST"}));
  EXPECT_EQ(ListPostTexts(file), (std::vector<std::string>{Sjis("今夜の観測"), Sjis("発言番号 123 ヘのコメント"),
                                                           Sjis("無題"), Sjis("返事")}));
}

TEST(PostItemTest, TheParserTakesTheReferenceWhereverItStands) {
  World world;
  // RE:88 replaces the earlier RE:77, and "head", standing before the title line, is not in the
  // body.
  world.Write(kFile, CrLf({"RE:77", "head", "SUB:", "one", "RE:88", "two", "/POST"}));
  PostParser parser;
  ASSERT_TRUE(MessageFile(kFile).ReadBlock(0, parser));
  PostItem post = parser.Item();
  EXPECT_EQ(post.title, "");
  EXPECT_EQ(post.reference, "88");
  EXPECT_EQ(post.bodyLines, (BodyLines{"one", "two"}));
}

TEST(PostItemTest, UntitledPostsAreTitledOnlyWithoutAReference) {
  PostItem plain{"", "", {}};
  TitleUntitledPost(plain);
  EXPECT_EQ(plain.title, Sjis("無題"));
  PostItem comment{"", "5", {}};
  TitleUntitledPost(comment);
  EXPECT_EQ(comment.title, "");
  // The title stays empty because the list text is then built from the reference.
  EXPECT_EQ(PostListText(comment), Sjis("発言番号 5 ヘのコメント"));
}

TEST(PostItemTest, EveryBlockIsOneListItem) {
  World world;
  const struct {
    const char* name;
    std::string bytes;
    // An untitled block still yields an empty text, so "c" keeps index 2, its block number.
    std::vector<std::string> texts;
  } cases[] = {
      {"no title line", CrLf({"SUB:a", "/POST", "body only", "/POST", "SUB:c", "/POST"}), {"a", "", "c"}},
      {"two title lines", CrLf({"SUB:a", "SUB:b", "/POST", "SUB:c", "/POST"}), {"a", "c"}},  // the first title counts
      {"untitled comment", CrLf({"SUB:", "RE:42", "/POST"}), {Sjis("発言番号 42 ヘのコメント")}},
      {"unended titled tail", CrLf({"SUB:a", "/POST", "SUB:tail"}), {"a", "tail"}},
      {"unended tail without title", CrLf({"SUB:a", "/POST", "stray"}), {"a"}},
      {"empty", "", {}},
      // As the editor reads a post: the last reference line counts, wherever it stands, and a
      // piece of a line longer than 127 bytes is read as a line of its own.
      {"references before the title and in the body",
       CrLf({"RE:1", "SUB:", "body", "RE:2", "/POST"}),
       {Sjis("発言番号 2 ヘのコメント")}},
      {"a reference in a long line",
       CrLf({"SUB:", std::string(127, 'x') + "RE:9", "/POST"}),
       {Sjis("発言番号 9 ヘのコメント")}},
      {"a title in a long line", CrLf({std::string(127, 'x') + "SUB:late", "/POST"}), {"late"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.Write(kFile, c.bytes);
    EXPECT_EQ(ListPostTexts(MessageFile(kFile)), c.texts);
  }
  // A missing file lists as empty, which gives Append block 0 for a first post.
  EXPECT_TRUE(ListPostTexts(MessageFile("C:\\V\\FORUM\\NONE.M01")).empty());
}

}  // namespace
}  // namespace tesselin
