#pragma once
// Meeting-room posts (and PATIO posts), as blocks of a message file:
//   "SUB:" title            ("SUB:" alone for a comment without a title)
//   "RE:" reference         only when the post comments on another one
//   body lines
//   "/POST"
#include <string>
#include <string_view>
#include <vector>

#include "messages/message_file.h"
#include "messages/message_text.h"

namespace tesselin {

struct PostItem {
  std::string title;      // no limit of its own
  std::string reference;  // the number of the post commented on, at most 6 bytes; may be empty
  BodyLines bodyLines;
};

inline constexpr size_t kMaxReferenceBytes = 6;

// Reads a post block: the title from "SUB:", the reference from a "RE:" line wherever it
// stands, the other lines after the title as the body.
class PostParser : public TitledBlockParser {
 public:
  std::string reference;
  // The post as read.
  PostItem Item() const { return {title, reference, bodyLines}; }

 protected:
  bool TakeKeyword(std::string_view text) override;
};

// Writes a post block.
class PostBlock : public MessageBlock {
 public:
  explicit PostBlock(const PostItem& post) : post_(post) {}
  void WriteTo(BlockOutput& out) const override;

 private:
  const PostItem& post_;
};

// A post with neither title nor reference is written, and kept, as "無題".
void TitleUntitledPost(PostItem& post);

// The text of a post in a list: its title, or for a comment without a title
// "発言番号 " + reference + " ヘのコメント".
std::string PostListText(const PostItem& post);

// The list texts of a post file, one per item as MessageFile::ListTitles counts them (a
// block without a title line gives an empty text). A missing file gives none.
std::vector<std::string> ListPostTexts(const MessageFile& file);

}  // namespace tesselin
