#include "messages/message_item.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tesselin
