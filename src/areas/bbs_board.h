#pragma once
// The BBS board files: patioHpDir + "BBS." + the board number (1 to 99), message files whose
// blocks are posts ("SUB:" title, "KEY:" key, body lines, "/POST"). The BBS window lists the
// posts of every board together, each item "%2d :" + title with its post's position in its
// board file.
#include <string>
#include <string_view>
#include <vector>

#include "messages/message_file.h"
#include "messages/message_text.h"

namespace tesselin {

inline constexpr int kFirstBoard = 1;
inline constexpr int kLastBoard = 99;

struct BbsPost {
  int boardNumber = 1;
  std::string title;  // at most 40 bytes
  std::string key;    // at most 20 bytes
  BodyLines bodyLines;
};

// The title as the board file stores it: "無題" for an empty one.
std::string StoredTitle(const BbsPost& post);

// "SUB:" + title, "KEY:" + key (each "無題" when empty), the body lines, "/POST".
class BbsPostBlock : public MessageBlock {
 public:
  explicit BbsPostBlock(const BbsPost& post) : post_(post) {}
  void WriteTo(BlockOutput& out) const override;

 private:
  const BbsPost& post_;
};

// Reads one post: the title, the "KEY:" line and the body after the title.
class BbsPostParser : public TitledBlockParser {
 public:
  std::string key;

 protected:
  bool TakeKeyword(std::string_view text) override;
};

// The board file of board n.
std::string BoardFilePath(const std::string& patioHpDir, int board);
MessageFile BoardFile(const std::string& patioHpDir, int board);

// A post as the BBS window lists it.
struct BoardPost {
  int board = 0;
  int position = 0;  // 1-based, in the order of its board file
  std::string title;
};

// The posts of boards 1 to 99 in board order; missing board files are skipped.
std::vector<BoardPost> ListBoardPosts(const std::string& patioHpDir);

// The list item text: the board number as "%2d", " :" and the title.
std::string BoardItemText(int board, std::string_view title);
// The board number at the start of an item text (0 when there is none).
int BoardOfItemText(std::string_view text);

}  // namespace tesselin
