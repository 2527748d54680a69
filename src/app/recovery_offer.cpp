#include "app/recovery_offer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/recovery_dialog.h"
#include "app/recovery_file.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/line_diff.h"

namespace tesselin {
namespace fs = std::filesystem;
using platform::Sjis;

namespace {

const std::string& Caption() {
  static const std::string text = Sjis("編集内容の復元");
  return text;
}

// A host path in a message: Shift-JIS where it converts, its bytes otherwise.
std::string Shown(const fs::path& path) { return platform::Utf8ToCp932(path.string()).value_or(path.string()); }

// A script as a save writes it, cut into its entries (each from its "*-------" line to the
// next) and the rest: the lines before the first entry and those from the end mark on.
struct Parts {
  std::vector<std::string_view> entries;
  std::string rest;
};
Parts CutIntoEntries(std::string_view bytes) {
  Parts parts;
  const platform::SplitText text = platform::SplitLines(bytes);
  bool headerDone = false, ended = false;
  const char* entryStart = nullptr;
  auto endEntry = [&](const char* at) {
    if (entryStart) parts.entries.emplace_back(entryStart, static_cast<size_t>(at - entryStart));
    entryStart = nullptr;
  };
  for (std::string_view line : text.withEnds) {
    const std::string_view plain = line.substr(0, line.find_first_of("\r\n"));
    if (!ended && headerDone && plain == "*-------") {
      endEntry(line.data());
      entryStart = line.data();
      continue;
    }
    if (!ended && plain.starts_with("*END")) {
      endEntry(line.data());
      ended = true;
    }
    if (!headerDone && plain.starts_with("*---")) headerDone = true;
    if (!entryStart) parts.rest += line;
  }
  endEntry(bytes.data() + bytes.size());
  return parts;
}

std::string Text(const std::string& scriptPath, const fs::path& file, const Recovery& recovery,
                 const ScriptDifference& difference) {
  std::string text = scriptPath + Sjis(" の編集内容が、保存されないまま残っています\n");
  text += Sjis("復元ファイル: ") + Shown(file) + "\n";
  text += Sjis("書かれた日時: ") + platform::LocalTimeText(recovery.written, "%Y/%m/%d %H:%M:%S") + "\n";
  text += Sjis("ディスクの内容と違うエントリ: ") + std::to_string(difference.entries) + Sjis(" 件");
  if (difference.otherLines) text += Sjis(" (ほかの設定も違います)");
  text += Sjis("\n\n復元すると、この内容で編集を続けます (保存終了で書き込まれます)");
  return text;
}

RecoveryOutcome SetAside(const fs::path& file, const std::string& why, ui::Ui& ui) {
  std::optional<fs::path> aside = SetRecoveryAside(file);
  std::string text = Sjis("復元ファイル ") + Shown(file) + why;
  text += aside ? Sjis("\n使わずに次の名前で残しました:\n") + Shown(*aside)
                : Sjis("\n使わずに残しました (名前を変えられません。次の変更で書き換えられます)");
  ui.MessageBox(text, Caption(), ui::Buttons::Ok, ui::Icon::Warning);
  return RecoveryOutcome::SetAside;
}

// The model from the recovery bytes, with the environment the load gave it.
bool Restore(PatrolScript& script, const std::string& bytes) {
  const int16_t lineLength = script.lineLength;
  const platform::LogicalFont font = script.editFont;
  script.Reset();
  bool loaded = LoadRecovery(script, bytes);
  script.lineLength = lineLength;
  script.editFont = font;
  script.modified = 1;
  return loaded;
}

}  // namespace

ScriptDifference CompareScripts(std::string_view oldBytes, std::string_view newBytes) {
  const Parts before = CutIntoEntries(oldBytes), after = CutIntoEntries(newBytes);
  ScriptDifference difference;
  // Each entry is one item of the comparison: a change of any of its lines changes it.
  for (const platform::LineChange& change : platform::DiffLines(before.entries, after.entries))
    difference.entries += std::max(change.oldCount, change.newCount);
  difference.otherLines = before.rest != after.rest;
  return difference;
}

RecoveryOutcome OfferRecovery(PatrolScript& script, ui::Services& services) {
  auto host = platform::Dos().Resolve(script.ScriptPath());
  if (!host) return RecoveryOutcome::None;
  const fs::path file = RecoveryFileFor(*host);
  Recovery recovery;
  switch (ReadRecovery(file, *host, recovery)) {
    case RecoveryState::None:
      return RecoveryOutcome::None;
    case RecoveryState::Damaged:
      return SetAside(file, Sjis(" は途中で切れているか壊れています"), services.ui);
    case RecoveryState::Whole:
      break;
  }
  std::optional<std::string> current = ContentOf(script);
  if (current && *current == recovery.bytes) {
    RemoveRecovery(file);  // nothing in it that a save would not write as well
    return RecoveryOutcome::None;
  }
  const std::string old = current.value_or(std::string());
  platform::UnifiedDiffOptions options;
  options.oldLabel = script.ScriptPath();
  options.newLabel = Shown(file);
  RecoveryDialog dialog(services, Text(script.ScriptPath(), file, recovery, CompareScripts(old, recovery.bytes)),
                        platform::UnifiedDiff(old, recovery.bytes, options));
  if (dialog.DoModal() != ui::Result::Ok) return SetAside(file, Sjis(" の扱いを選べませんでした"), services.ui);
  if (dialog.choice == RecoveryDialog::Choice::Discard) {
    RemoveRecovery(file);
    return RecoveryOutcome::Discarded;
  }
  if (Restore(script, recovery.bytes)) return RecoveryOutcome::Restored;
  // Not readable after all: the model is the script's again, and the file is kept.
  script.Reset();
  script.Load();
  return SetAside(file, Sjis(" は読み込めませんでした"), services.ui);
}

void NameRecoveryFile(const PatrolScript& script, std::FILE* err) {
  std::optional<fs::path> file = RecoveryFileOf(script);
  std::error_code ec;
  if (!file || !fs::exists(*file, ec)) return;
  std::fprintf(err,
               "tesselin: a recovery file of this script is there, with edits that were never saved: %s\n"
               "  (not used here; the window offers to restore it)\n",
               file->c_str());
}

}  // namespace tesselin
