#include "script/copy_file.h"

#include <filesystem>
#include <string>

#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/lz_copy.h"

namespace tesselin {

using platform::Sjis;
namespace {


bool SameFile(std::string_view source, std::string_view destination) {
  auto& dos = platform::Dos();
  if (platform::AnsiUpper(dos.Absolute(source)) == platform::AnsiUpper(dos.Absolute(destination))) return true;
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
