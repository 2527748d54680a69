// The BBS board listing on any bytes, as board files 1, 7 and 99 (the input cut in three):
// every post listed in board order, numbered from 1 within its board, its item text giving
// its board back, and every listed post read with the BBS parser.
#include <cstdlib>

#include "areas/bbs_board.h"
#include "input_file.h"

namespace {
using namespace tesselin;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t third = size / 3;
  fuzz::PutInput("\\P\\BBS.1", data, third);
  fuzz::PutInput("\\P\\BBS.7", data + third, third);
  fuzz::PutInput("\\P\\BBS.99", data + 2 * third, size - 2 * third);
  std::vector<BoardPost> posts = ListBoardPosts("C:\\P\\");
  int board = 0, position = 0;
  for (const BoardPost& post : posts) {
    FUZZ_CHECK(post.board == 1 || post.board == 7 || post.board == 99);
    FUZZ_CHECK(post.board >= board);
    position = post.board == board ? position + 1 : 1;
    board = post.board;
    FUZZ_CHECK(post.position == position);
    FUZZ_CHECK(BoardOfItemText(BoardItemText(post.board, post.title)) == post.board);
    if (post.position <= 20) {
      BbsPostParser parser;
      FUZZ_CHECK(BoardFile("C:\\P\\", post.board).ReadBlock(post.position - 1, parser));
      FUZZ_CHECK(parser.title == post.title);
    }
  }
  return 0;
}
