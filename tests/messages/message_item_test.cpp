#include "messages/message_item.h"

#include <gtest/gtest.h>

#include "areas/bbs_board.h"
#include "mail/mail_item.h"
#include "messages/post_item.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {

using testing::CrLf;
using testing::Sjis;
using testing::World;

TEST(MessageItemTest, WrittenWithItsTitleOrMuDaiAndReadBack) {
  World world;
  world.MakeDir("C:\\V\\FORUM");
  MessageFile file("C:\\V\\FORUM\\FSTAR.SYM");
  MessageItem named{Sjis("登録のお願い"), {Sjis("よろしく"), ""}};
  MessageItemBlock first(named);
  ASSERT_EQ(file.RewriteBlock(0, &first), RewriteResult::Created);
  MessageItem untitled{"", {"x"}};
  MessageItemBlock second(untitled);
  ASSERT_EQ(file.RewriteBlock(1, &second), RewriteResult::Rewritten);
  EXPECT_EQ(world.Read("C:\\V\\FORUM\\FSTAR.SYM"),
            CrLf({Sjis("SUB:登録のお願い"), Sjis("よろしく"), "", "/POST", Sjis("SUB:無題"), "x", "/POST"}));

  MessageParser parser;
  ASSERT_TRUE(file.ReadBlock(0, parser));
  EXPECT_EQ(parser.Item().title, named.title);
  EXPECT_EQ(parser.Item().bodyLines, named.bodyLines);

  TitleUntitledMessage(untitled);
  EXPECT_EQ(untitled.title, Sjis("無題"));
}

// A block without a title line is read as all body, so that the editor shows its lines and
// a save keeps them; the terminator of the block before and the kind's fields stay out.
TEST(MessageItemTest, ABlockWithoutATitleIsAllBody) {
  World world;
  const std::string file = "C:\\V\\FORUM\\FSTAR.SYM";
  world.Write(file, CrLf({"SUB:a", "/POST", "TO:123", "TYPE:BIN", "RE:9", "KEY:k", "one", "", "two", "/POST"}));
  auto body = [&](BlockParser& parser) {
    EXPECT_TRUE(MessageFile(file).ReadBlock(1, parser));
    return dynamic_cast<TitledBlockParser&>(parser).bodyLines;
  };
  MessageParser message;
  EXPECT_EQ(body(message), (BodyLines{"TO:123", "TYPE:BIN", "RE:9", "KEY:k", "one", "", "two"}));
  PostParser post;
  EXPECT_EQ(body(post), (BodyLines{"TO:123", "TYPE:BIN", "KEY:k", "one", "", "two"}));
  EXPECT_EQ(post.reference, "9");
  MailParser mail;
  EXPECT_EQ(body(mail), (BodyLines{"RE:9", "KEY:k", "one", "", "two"}));
  BbsPostParser bbs;
  EXPECT_EQ(body(bbs), (BodyLines{"TO:123", "TYPE:BIN", "RE:9", "one", "", "two"}));

  // With a title, the lines before it are head lines.
  world.Write(file, CrLf({"head", "SUB:t", "body", "/POST"}));
  MessageParser titled;
  EXPECT_EQ(body(titled), BodyLines{});
  ASSERT_TRUE(MessageFile(file).ReadBlock(0, titled));
  EXPECT_EQ(titled.Item().bodyLines, BodyLines{"body"});
}

}  // namespace
}  // namespace tesselin
