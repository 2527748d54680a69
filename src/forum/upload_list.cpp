/*
 * Turns uploads into the six-line blocks of a forum's list file and back. Load finds a block by
 * counting the "NOTE:" lines before it, and Rewrite passes a block, or null for a deletion, to the
 * message file that owns the list and backup paths. A separate reader picks title and keys out of
 * a notes file and cuts them to what one line of the list can hold.
 */
#include "forum/upload_list.h"

#include <climits>
#include <optional>

#include "platform/codec.h"
#include "platform/text_file.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"

namespace tesselin {
namespace {

constexpr std::string_view kLib = "LIB:", kData = "DATA:", kFile = "FILE:", kKey = "KEY:", kNote = "NOTE:";

// Only a dot in the last part of the path starts an extension: "C:\A.B\LIST.UPL" and "C:\A.B\LIST"
// both give "C:\A.B\LIST.OLD", the first by replacement and the second by appending.
std::string BackupPathOf(const std::string& listPath) {
  size_t dot = listPath.rfind('.');
  size_t slash = listPath.find_last_of("\\:");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return listPath + ".OLD";
  return listPath.substr(0, dot) + ".OLD";
}

// The value of a chunk that begins with keyword, or nothing.
std::optional<std::string_view> ValueAfter(std::string_view chunk, std::string_view keyword) {
  // A keyword with no text after it still yields a value, an empty one, so a bare "NOTE:" line
  // ends its block like any other.
  if (!chunk.starts_with(keyword)) return std::nullopt;
  return ChunkText(chunk).substr(keyword.size());
}

// The longest start of the value that holds whole characters and at most limit bytes.
std::string FitField(std::string_view value, size_t limit) {
  size_t end = 0;
  while (end < value.size()) {
    // Steps by whole characters: with a limit of 3 and two double-byte characters, end reaches 2
    // and stops, because the next step would make 4. A lead byte whose second byte is missing at
    // the end of the value is dropped too.
    size_t width = platform::IsLeadByte(static_cast<unsigned char>(value[end])) ? 2 : 1;
    if (end + width > value.size() || end + width > limit) break;
    end += width;
  }
  return std::string(value.substr(0, end));
}

// The text after the tag, past its run of half-width blanks, tabs and full-width blanks.
std::string_view SkipBlanks(std::string_view text) {
  for (;;) {
    if (text.starts_with(' ') || text.starts_with('\t'))
      text.remove_prefix(1);
    else if (text.starts_with("\x81\x40"))
      text.remove_prefix(2);
    else
      return text;
  }
}

}  // namespace

// "NOTE:" must stay last, because Load takes it as the end of the block and would count anything
// after it to the next upload. The item is held by reference and has to outlive the block.
void UploadBlock::WriteTo(BlockOutput& out) const {
  out.Write(kLib);
  out.WriteLine(std::to_string(item_.libraryNumber));
  out.Write(kData);
  out.WriteLine(item_.title);
  out.Write(kFile);
  out.WriteLine(item_.bodyFile);
  out.WriteLine("TYPE:BIN");
  out.Write(kKey);
  out.WriteLine(item_.keys);
  out.Write(kNote);
  out.WriteLine(item_.noteFile);
}

UploadList::UploadList(const std::string& listPath)
    : file_(listPath, BackupPathOf(listPath), std::string(kNote), std::string(kData)) {}

UploadList::UploadList(const PatrolScript& script, const ForumEntry& entry)
    : UploadList(script.forumDir + entry.name + ".UPL") {}

int16_t ParseLibraryNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    number = std::min(number * 10 + (text[i] - '0'), static_cast<long>(INT16_MAX));
  return static_cast<int16_t>(negative ? -number : number);
}

bool UploadList::Load(int k, UploadItem& item) const {
  platform::ChunkReader in;
  if (file_.OpenForReading(in) != platform::OpenResult::Ok) return false;
  // Cleared only once the file is open, so a failed opening leaves the caller's item untouched.
  // Fields gather in read and reach item only at the end, so a read that fails midway leaves item
  // empty.
  item = UploadItem{};
  UploadItem read;
  bool titled = false;  // block k has its "DATA:" line
  int count = 0;
  std::string_view chunk;
  while (in.ReadChunkView(chunk)) {
    // Both the last field and the separator. For k = 1 the first such line raises count to 1, the
    // lines after it fill read, and the second one completes the upload.
    if (auto note = ValueAfter(chunk, kNote)) {
      if (count == k) {
        read.noteFile = *note;
        item = std::move(read);
        return true;
      }
      ++count;
      continue;
    }
    if (count != k) continue;
    titled = titled || chunk.starts_with(kData);
    if (auto lib = ValueAfter(chunk, kLib))
      read.libraryNumber = ParseLibraryNumber(*lib);
    else if (auto title = ValueAfter(chunk, kData))
      read.title = *title;
    else if (auto body = ValueAfter(chunk, kFile))
      read.bodyFile = *body;
    else if (auto keys = ValueAfter(chunk, kKey))
      read.keys = *keys;
  }
  // An upload only partly read must not reach an editor whose save would replace it.
  if (in.Failed()) return false;
  // The list shows an unended upload at the end as an item of its own when it has a title.
  if (count == k && titled) item = std::move(read);
  return true;
}

RewriteResult UploadList::Rewrite(int k, const UploadItem* item) const {
  if (!item) return file_.RewriteBlock(k, nullptr);
  UploadBlock block(*item);
  return file_.RewriteBlock(k, &block);
}

void FillFromNotesFile(const std::string& notesPath, UploadItem& item) {
  static const std::string kTitleTags[] = {platform::Sjis("【名　　称】"), platform::Sjis("【ソ フ ト名】")};
  static const std::string kKeyTags[] = {platform::Sjis("【検索キー】"), platform::Sjis("【検索  キー】")};
  platform::ChunkReader in;
  if (in.Open(notesPath) != platform::OpenResult::Ok) return;
  std::string_view chunk;
  while (in.ReadChunkView(chunk)) {
    // A tag that does not occur leaves its field as it was, whereas a tag followed only by blanks
    // empties it.
    std::string_view text = ChunkText(chunk);
    for (const std::string& tag : kTitleTags)
      if (text.starts_with(tag)) item.title = FitField(SkipBlanks(text.substr(tag.size())), MaxFieldBytes(kData));
    for (const std::string& tag : kKeyTags)
      if (text.starts_with(tag)) item.keys = FitField(SkipBlanks(text.substr(tag.size())), MaxFieldBytes(kKey));
  }
}

}  // namespace tesselin
