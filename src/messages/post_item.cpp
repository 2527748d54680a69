#include "messages/post_item.h"

#include "platform/codec.h"
#include "platform/text_file.h"

namespace tesselin {

bool PostParser::TakeKeyword(std::string_view text) {
  if (!text.starts_with("RE:")) return false;
  reference = text.substr(3);
  return true;
}

void PostBlock::WriteTo(BlockOutput& out) const {
  PostItem titled{post_.title, post_.reference, {}};
  TitleUntitledPost(titled);
  out.WriteLine("SUB:" + titled.title);
  if (!post_.reference.empty()) out.WriteLine("RE:" + post_.reference);
  for (const std::string& line : post_.bodyLines) out.WriteLine(line);
  out.WriteLine("/POST");
}

void TitleUntitledPost(PostItem& post) {
  if (post.title.empty() && post.reference.empty()) post.title = platform::Sjis("無題");
}

namespace {

std::string ListText(std::string_view title, std::string_view reference) {
  if (!title.empty() || reference.empty()) return std::string(title);
  return platform::Sjis("発言番号 ") + std::string(reference) + platform::Sjis(" ヘのコメント");
}

}  // namespace

std::string PostListText(const PostItem& post) { return ListText(post.title, post.reference); }

std::vector<std::string> ListPostTexts(const MessageFile& file) {
  std::vector<std::string> texts;
  platform::ChunkReader in;
  platform::OpenResult opened = in.Open(file.MessagePath());
  // After an earlier version's rewrite cut short, the file's own backup holds the content the
  // next rewrite gives back (a plain message file has none).
  if (opened == platform::OpenResult::Missing && !file.WorkPath().empty() &&
      in.Open(file.WorkPath()) == platform::OpenResult::Ok)
    opened = platform::OpenResult::Ok;
  if (opened != platform::OpenResult::Ok) return texts;
  // What PostParser takes of a block, without its body: the first title and the last reference.
  std::string title, reference;
  bool titleSeen = false;
  std::string_view chunk;
  while (in.ReadChunkView(chunk)) {
    if (chunk.starts_with("/POST")) {
      texts.push_back(ListText(title, reference));
      title.clear();
      reference.clear();
      titleSeen = false;
      continue;
    }
    std::string_view text = ChunkText(chunk);
    if (text.starts_with("SUB:") && !titleSeen) {
      title = text.substr(4);
      titleSeen = true;
    } else if (text.starts_with("RE:")) {
      reference = text.substr(3);
    }
  }
  // The lines after the last terminator are a post of their own only with a title line.
  if (titleSeen) texts.push_back(ListText(title, reference));
  return texts;
}

}  // namespace tesselin
