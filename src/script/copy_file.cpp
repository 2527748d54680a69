/*
 * Runs a copy through checks that can each end it before anything is written: paths naming one
 * file count as done, reserved names are turned away, and an existing target needs a Yes. What
 * passes goes to platform::CopyExpanding, whose status becomes the result and, on failure, a
 * message.
 */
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
  // With an error code the comparison does not throw; if it fails, the two count as different
  // files.
  std::error_code ec;
  return from && to && std::filesystem::equivalent(*from, *to, ec) && !ec;
}

// Empty text gives false, so NAME.M without a number is not taken for a prepared file.
bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string CopyCaption() { return Sjis("ファイルコピー"); }

std::string ReplaceQuestion(std::string_view destination) {
  return Sjis("「") + platform::Dos().Absolute(destination) + Sjis("」は既にあります\n置き換えますか？");
}

std::string RefusedTargetMessage(std::string_view destination) {
  return Sjis("「") + platform::Dos().Absolute(destination) +
         Sjis("」は送信の準備に使うファイルのため、置き換えられません\n別の名前のファイルを選んでください");
}

bool IsRefusedCopyTarget(std::string_view destination, std::string_view entryName) {
  // The folder is dropped, so a reserved name is refused in any folder, whether or not the file
  // exists.
  const std::string name = platform::AnsiUpper(platform::SplitDosPath(platform::Dos().Absolute(destination)).second);
  if (name == "TESSELIN.WRK") return true;
  const std::string stem = platform::AnsiUpper(entryName) + ".";
  // Without an entry name the stem would be a bare dot, so only the work file is refused.
  if (entryName.empty() || !name.starts_with(stem)) return false;
  std::string_view extension = std::string_view(name).substr(stem.size());
  if (extension == "SYM" || extension == "BUL" || extension == "UPL" || extension == "OLD") return true;
  // For entry "abc", "abc.m05" becomes ABC.M05 and leaves M05; 05 is all digits, so it is refused.
  return extension.starts_with('M') && IsDigits(extension.substr(1));
}

CopyResult CopyFile(std::string_view source, std::string_view destination, std::string_view entryName,
                    const ui::MessageFunction& message) {
  // This stands before the refusal: a prepared file chosen as its own target gives Copied, with no
  // message.
  if (SameFile(source, destination)) return CopyResult::Copied;
  const std::string caption = CopyCaption();
  if (IsRefusedCopyTarget(destination, entryName)) {
    message(RefusedTargetMessage(destination), caption, ui::Buttons::Ok, ui::Icon::Warning);
    return CopyResult::Kept;
  }
  // The question is asked only when the target exists, and any answer but Yes keeps it.
  if (platform::Dos().Exists(destination) &&
      message(ReplaceQuestion(destination), caption, ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
    return CopyResult::Kept;
  std::string failure;
  switch (platform::CopyExpanding(source, destination)) {
    case platform::CopyStatus::Copied:
      return CopyResult::Copied;
    case platform::CopyStatus::SourceUnreadable:
      failure = Sjis("元のファイルを\n読み取りオープンできませんでした");
      break;
    case platform::CopyStatus::DestinationNotCreated:
      failure = Sjis("コピー先のファイルを\n新規作成できませんでした");
      break;
    case platform::CopyStatus::CopyFailed:
      failure = Sjis("コピーの動作を失敗しました");
      break;
  }
  message(failure, caption, ui::Buttons::Ok, ui::Icon::None);
  return CopyResult::Failed;
}

}  // namespace tesselin
