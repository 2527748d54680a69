/*
 * Words and shows the message boxes for files that could not be read or written, and for an old
 * work file moved aside. A rewrite's result becomes a reason, the reason joins the file's name,
 * and the text goes to the box.
 */
#include "messages/told_failure.h"

#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/file_error.h"

namespace tesselin {

using platform::Sjis;

void TellNotRead(ui::Ui& ui, const std::string& path, const std::string& caption) {
  ui.MessageBox(path + Sjis(" が読めません"), caption, ui::Buttons::Ok, ui::Icon::Warning);
}

std::string WhyNotWritten(RewriteResult result) {
  if (result == RewriteResult::Changed) return Sjis("一覧を読んだ後で、他のプログラムがファイルを変更しています。");
  if (result != RewriteResult::Refused) return {};
  // The result alone does not tell the cause, so this must run before another file operation can
  // replace the last error.
  switch (platform::LastFileError().kind) {
    case platform::FileError::Kind::ReadOnly:
      return Sjis("読み出し専用のファイルです。");
    case platform::FileError::Kind::NotRegular:
      return Sjis("通常のファイルではありません。");
    case platform::FileError::Kind::Busy:
      return Sjis("他のプログラムが同じフォルダに書き込み中です。");
    default:
      return {};
  }
}

std::string NotWrittenText(const std::string& shownName, RewriteResult result) {
  if (result == RewriteResult::Changed)
    return shownName +
           Sjis(" は、一覧を読んだ後で他のプログラムが変更しています。\n何も書き込まずに、一覧を読み直します。");
  // Any result but Changed gets this text, even a successful one, so callers check Written first.
  std::string text = shownName + Sjis(" に書き込めません");
  if (std::string why = WhyNotWritten(result); !why.empty()) text += "\n" + why;
  return text;
}

void TellNotWritten(ui::Ui& ui, const std::string& shownName, RewriteResult result, const std::string& caption) {
  ui.MessageBox(NotWrittenText(shownName, result), caption, ui::Buttons::Ok, ui::Icon::Warning);
}

void SetAsideOldWorkFile(ui::Ui& ui, const std::string& pathInFolder, const std::string& caption) {
  // One argument selects the overload that moves the file, not this function again.
  const std::string aside = SetAsideOldWorkFile(pathInFolder);
  // An empty path means there is nothing to tell, and no box appears.
  if (aside.empty()) return;
  const std::string work = platform::SplitDosPath(pathInFolder).first + "TESSELIN.WRK";
  ui.MessageBox(Sjis("以前の版が残した作業ファイル ") + work + Sjis(" を\n") + aside +
                    Sjis(" に移しました。\nどのファイルの内容かが分からないため、読み込みには使いません。"),
                caption, ui::Buttons::Ok, ui::Icon::Information);
}

}  // namespace tesselin
