/*
 * Turns board posts into text blocks and back, and gathers the titles of the boards into one
 * common list. BbsPostBlock writes a post, and BbsPostParser takes its key when it is read again.
 * An item text carries the board number, which BoardOfItemText recovers from the text alone, so it
 * and BoardItemText must change together.
 */
#include "areas/bbs_board.h"

#include <cstdio>

#include "platform/codec.h"
#include "platform/dos_fs.h"

namespace tesselin {
namespace {

const std::string& Untitled() {
  static const std::string text = platform::Sjis("無題");
  return text;
}

}  // namespace

std::string StoredTitle(const BbsPost& post) { return post.title.empty() ? Untitled() : post.title; }

void BbsPostBlock::WriteTo(BlockOutput& out) const {
  out.Write("SUB:");
  out.WriteLine(StoredTitle(post_));
  out.Write("KEY:");
  // An empty key does not come back empty: the post is read again with the untitled text as its
  // key.
  out.WriteLine(post_.key.empty() ? Untitled() : post_.key);
  for (const std::string& line : post_.bodyLines) out.WriteLine(line);
  out.WriteLine("/POST");
}

bool BbsPostParser::TakeKeyword(std::string_view text) {
  if (!text.starts_with("KEY:")) return false;
  key = text.substr(4);
  return true;
}

std::string BoardFilePath(const std::string& patioHpDir, int board) {
  return patioHpDir + "BBS." + std::to_string(board);
}

MessageFile BoardFile(const std::string& patioHpDir, int board) {
  return MessageFile(BoardFilePath(patioHpDir, board));
}

std::vector<BoardPost> ListBoardPosts(const std::string& patioHpDir) {
  std::vector<BoardPost> posts;
  platform::DosFileSystem::LookupScope scope(platform::Dos());  // one listing of the folder
  for (int board = kFirstBoard; board <= kLastBoard; ++board) {
    std::vector<std::string> titles = BoardFile(patioHpDir, board).ListTitles();
    for (size_t i = 0; i < titles.size(); ++i) posts.push_back({board, static_cast<int>(i) + 1, std::move(titles[i])});
  }
  return posts;
}

std::string BoardItemText(int board, std::string_view title) {
  char number[16];
  std::snprintf(number, sizeof number, "%2d :", board);
  return number + std::string(title);
}

// Skips the padding and reads digits up to the first other character: " 7 :abc" gives 7. The limit
// of 1000 keeps a long number from overflowing: 123456 stops at 1234.
int BoardOfItemText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int board = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && board < 1000; ++i) board = board * 10 + (text[i] - '0');
  return board;
}

}  // namespace tesselin
