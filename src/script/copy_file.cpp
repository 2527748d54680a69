#include "script/copy_file.h"

#include <filesystem>
#include <string>

#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/lz_copy.h"

namespace tesselin {

using platform::Sjis;
namespace {

// Letters folded to upper case; the second byte of a double-byte character is left alone.
std::string FoldCase(std::string_view path) {
  std::string folded(path);
  for (size_t i = 0; i < folded.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(folded[i]);
    if (platform::IsLeadByte(c)) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      folded[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return folded;
}

bool SameFile(std::string_view source, std::string_view destination) {
  auto& dos = platform::Dos();
  if (FoldCase(dos.Absolute(source)) == FoldCase(dos.Absolute(destination))) return true;
  // Two DOS paths can name one host file (two drives onto one folder, a link).
  auto from = dos.Resolve(source);
  auto to = dos.Resolve(destination);
  std::error_code ec;
  return from && to && std::filesystem::equivalent(*from, *to, ec) && !ec;
}

}  // namespace

bool CopyFile(std::string_view source, std::string_view destination, ui::Ui& ui) {
  if (SameFile(source, destination)) return true;
  const std::string caption = Sjis("ファイルコピー");
  std::string message;
  switch (platform::CopyExpanding(source, destination)) {
    case platform::CopyStatus::Copied:
      return true;
    case platform::CopyStatus::SourceUnreadable:
      message = Sjis("元のファイルを\n読み取りオープンできませんでした");
      break;
    case platform::CopyStatus::DestinationNotCreated:
      message = Sjis("コピー先のファイルを\n新規作成できませんでした");
      break;
    case platform::CopyStatus::CopyFailed:
      message = Sjis("コピーの動作を失敗しました");
      break;
  }
  ui.MessageBox(message, caption, ui::Buttons::Ok);
  return false;
}

}  // namespace tesselin
