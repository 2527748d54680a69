#include "script/entry_file_name.h"

#include "platform/codec.h"
#include "platform/dos_name.h"

namespace tesselin {

using platform::Sjis;

namespace {
bool WithPassword(const ForumEntry& entry) { return entry.isHp || entry.isPatio; }

// The part of an HP or PATIO name after its first colon, space or tab: the password.
std::string PasswordPart(const std::string& name) {
  size_t cut = name.find_first_of(": \t");
  return cut == std::string::npos ? std::string() : name.substr(cut + 1);
}
}  // namespace

bool HasPlainFileName(const ForumEntry& entry) {
  if (entry.isMail || entry.isBbs) return true;
  if (WithPassword(entry)) return platform::IsPlainDosName(PasswordPart(entry.name) + ".NEW");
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
  ui.MessageBox(WithPassword(entry) ? UnplainPasswordMessage() : UnplainNameMessage(entry.name), UnplainNameCaption(),
                ui::Buttons::Ok, ui::Icon::Warning);
  return false;
}

}  // namespace tesselin
