#pragma once
// The upload list of a forum: forumDir + name + ".UPL", one six-line block per upload
// ("LIB:", "DATA:", "FILE:", "TYPE:BIN", "KEY:", "NOTE:"), each ended by its "NOTE:" line.
// It is rewritten block by block through the backup file of the same name with ".OLD".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "messages/message_file.h"

namespace tesselin {

class ForumEntry;
class PatrolScript;

// One upload, as the upload editor edits it.
struct UploadItem {
  int16_t libraryNumber = 0;
  std::string title;     // "DATA:"
  std::string keys;      // "KEY:"
  std::string bodyFile;  // "FILE:": a bare name in the forum folder
  std::string noteFile;  // "NOTE:": a bare name in the forum folder

  bool operator==(const UploadItem&) const = default;
};

// The six lines of one upload.
class UploadBlock : public MessageBlock {
 public:
  explicit UploadBlock(const UploadItem& item) : item_(item) {}
  void WriteTo(BlockOutput& out) const override;

 private:
  const UploadItem& item_;
};

class UploadList {
 public:
  // listPath: the ".UPL" file; its backup is the same path with ".OLD".
  explicit UploadList(const std::string& listPath);
  UploadList(const PatrolScript& script, const ForumEntry& entry);

  const std::string& ListPath() const { return file_.MessagePath(); }
  const std::string& BackupPath() const { return file_.WorkPath(); }
  // The list as a message file whose blocks end with "NOTE:".
  const MessageFile& File() const { return file_; }

  // The titles ("DATA:" values) in file order; empty when there is no list file.
  std::vector<std::string> Titles() const { return file_.ListTitles(); }
  // Fills item from upload k (0-based), read from the file the titles come from. An
  // upload at the end of the file without its "NOTE:" line gives the fields it has. False
  // only when the file cannot be read; without an upload k the item is left empty.
  bool Load(int k, UploadItem& item) const;
  // Replaces upload k, appends when k is the number of uploads, or deletes upload k when
  // item is null. A list left empty is deleted.
  RewriteResult Rewrite(int k, const UploadItem* item) const;

  // Ties the rewrites to what a window listed (MessageFile::TieTo).
  void TieTo(MessageListing* listing) { file_.TieTo(listing); }
  platform::FileStamp StampForListing() const { return file_.StampForListing(); }
  bool StillAsListed() const { return file_.StillAsListed(); }

 private:
  MessageFile file_;
};

// The decimal number of a "LIB:" value as the list gives it: blanks and a sign before it,
// reading up to the first non-digit; no digits give 0.
int16_t ParseLibraryNumber(std::string_view text);

// Takes the title and the keys from a notes file: a line beginning with one of the title
// tags ("【名　　称】", "【ソ フ ト名】") sets the title, one with a key tag ("【検索キー】",
// "【検索  キー】") the keys; the value follows the tag past blanks, tabs and full-width
// blanks. The last matching line wins. A value is cut to what its line in the upload list
// reads back whole ("DATA:" 121 bytes, "KEY:" 122), and never inside a double-byte character
// (the 127-byte read of a long line may end inside one). A missing file fills nothing.
void FillFromNotesFile(const std::string& notesPath, UploadItem& item);

}  // namespace tesselin
