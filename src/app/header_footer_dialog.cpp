/*
 * Fills two edit boxes from the script's header and footer lines and, on OK, reads them back,
 * checks them and stores them in the same script. OnOK drives this through TakeBox, which yields
 * the lines of one box or reports the first refusal. A refusal leaves the dialog open and the
 * script untouched, because nothing is stored until both boxes have passed.
 */
#include "app/header_footer_dialog.h"

#include "app/header_footer.h"
#include "platform/codec.h"
#include "script/patrol_script.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using H = HeaderFooterDialog;

ui::Layout MakeLayout() {
  constexpr unsigned kBox = ui::kMultiLine | ui::kVScroll;
  return {H::kResource,
          Sjis("ﾍｯﾀﾞｰ・ﾌｯﾀｰ"),
          320,
          194,
          {
              {Kind::Label, ui::kNoId, Sjis("ﾍｯﾀﾞｰ(&H)"), {7, 5, 60, 8}},
              {Kind::EditBox, H::kHeader, "", {7, 15, 305, 70}, kBox},
              {Kind::Label, ui::kNoId, Sjis("ﾌｯﾀｰ(&F)"), {7, 91, 60, 8}},
              {Kind::EditBox, H::kFooter, "", {7, 101, 305, 70}, kBox},
              {Kind::DefaultButton, ui::kIdOk, Sjis("保存(&X)"), {196, 175, 56, 14}},
              {Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {256, 175, 56, 14}},
          }};
}

}  // namespace

std::string HeaderFooterDialog::EmptyLinesRemovedMessage(size_t removed) {
  return Sjis("空の行 ") + std::to_string(removed) +
         Sjis(" 行を取り除いて保存します\n空の行はスクリプトを読むときに読み飛ばされ、残らないためです");
}

const ui::Layout& HeaderFooterDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

HeaderFooterDialog::HeaderFooterDialog(ui::Services& services, PatrolScript& script)
    : Dialog(services, Layout()), script_(script) {}

void HeaderFooterDialog::OnInitDialog() {
  Edit(kHeader).SetText(JoinScriptLines(script_.headerLines));
  Edit(kFooter).SetText(JoinScriptLines(script_.footerLines));
}

std::optional<std::vector<std::string>> HeaderFooterDialog::TakeBox(int id, bool header) {
  std::vector<std::string> lines = TakeScriptLines(Edit(id).Text());
  std::optional<RefusedLine> refused = FindRefusedLine(lines, header);
  if (!refused) return lines;
  if (refused->fault == ScriptLineFault::TooLong) {
    Message(ui::MaxBytesMessage(kMaxScriptLine), ui::kProgramName, ui::Buttons::Ok, ui::Icon::Warning);
  } else {
    Message(Sjis("ヘッダーの ") + std::to_string(refused->index + 1) +
                Sjis(" 行目は「*---」で始まっています\nスクリプトを読むときにそこでヘッダーが終わり、"
                     "後の行が失われます\n行の始めを変えてください"),
            Caption(), ui::Buttons::Ok, ui::Icon::Warning);
  }
  Focus(id);
  return std::nullopt;
}

void HeaderFooterDialog::OnOK() {
  auto header = TakeBox(kHeader, true);
  if (!header) return;
  auto footer = TakeBox(kFooter, false);
  if (!footer) return;
  // Empty lines go only after both checks, so the line number in a refusal still counts them as
  // the user sees them in the box.
  if (size_t removed = RemoveEmptyLines(*header) + RemoveEmptyLines(*footer); removed > 0)
    Message(EmptyLinesRemovedMessage(removed), Caption(), ui::Buttons::Ok, ui::Icon::Information);
  // Compared after the removal: adding nothing but empty lines brings up the message above, yet
  // leaves the script unmodified.
  if (*header != script_.headerLines || *footer != script_.footerLines) {
    script_.headerLines = std::move(*header);
    script_.footerLines = std::move(*footer);
    script_.modified = 1;
  }
  EndDialog(ui::Result::Ok);
}

}  // namespace tesselin
