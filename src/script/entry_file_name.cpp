/*
 * Tests whether the name an entry's files are built from makes a plain DOS name, and reports a
 * failure in words that suit the kind of entry.
 */
#include "script/entry_file_name.h"

#include "platform/codec.h"
#include "platform/dos_name.h"

namespace tesselin {

using platform::Sjis;

namespace {
bool WithPassword(const ForumEntry& entry) { return entry.isHp || entry.isPatio; }
}  // namespace

bool HasPlainFileName(const ForumEntry& entry) {
  if (entry.isMail || entry.isBbs) return true;
  // The password is tested with its extension, as the whole file name: "ABC:memo" is cut at the
  // colon and tests ABC.NEW.
  if (WithPassword(entry)) return platform::IsPlainDosName(std::string(SplitAreaName(entry.name).password) + ".NEW");
  return platform::IsPlainDosName(entry.name);
}

std::string UnplainNameMessage(const std::string& name) {
  return Sjis("名称「") + name +
         Sjis("」にはファイル名に使えない文字があるため、書き込めません\n名称編集で名称を変えてください");
}

std::string UnplainPasswordMessage() {
  return Sjis("ﾊﾟｽﾜｰﾄﾞにはファイル名に使えない文字があるため、書き込めません\n名称編集でﾊﾟｽﾜｰﾄﾞを変えてください");
}

std::string UnplainNameCaption() { return Sjis("名称"); }

bool CheckEntryFileName(ui::Ui& ui, const ForumEntry& entry) {
  if (HasPlainFileName(entry)) return true;
  // An HP or PATIO name contains the password, so its message takes no name.
  ui.MessageBox(WithPassword(entry) ? UnplainPasswordMessage() : UnplainNameMessage(entry.name), UnplainNameCaption(),
                ui::Buttons::Ok, ui::Icon::Warning);
  return false;
}

}  // namespace tesselin
