/*
 * Builds the layout of the about window and moves its two options between the controls and the
 * program. The line length travels through Exchange into a public member for the caller to take,
 * while a chosen font goes to the script at once, without waiting for the window to close.
 */
#include "app/about_dialog.h"

#include "platform/codec.h"
#include "script/patrol_script.h"
#include "settings/settings.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using A = AboutDialog;

ui::Layout MakeLayout() {
  ui::Layout layout{A::kResource, Sjis("バージョン情報"), 188, 100, {}};
  auto& c = layout.controls;
  c.push_back({Kind::Icon, ui::kNoId, "", {10, 8, 22, 22}});
  c.push_back({Kind::CentredLabel, ui::kNoId, "Tesselin for Velkarin Version 4.3", {36, 15, 144, 10}});
  c.push_back({Kind::Group, ui::kNoId, Sjis("ｵﾌﾟｼｮﾝ"), {8, 36, 172, 34}});
  c.push_back({Kind::Label, ui::kNoId, Sjis("1行の文字数(&N)"), {16, 52, 62, 8}});
  c.push_back({Kind::EditBox, A::kLineLength, "", {80, 50, 22, 12}});
  c.push_back({Kind::Button, A::kFontButton, Sjis("編集のフォント"), {108, 49, 64, 14}});
  // Centred by its numbers: 68 + 52 leaves another 68 of the width of 188.
  c.push_back({Kind::DefaultButton, ui::kIdOk, Sjis("終了(&X)"), {68, 78, 52, 14}});
  return layout;
}

}  // namespace

const ui::Layout& AboutDialog::Layout() {
  // Built once, on first use, so the reference handed to the base class stays valid afterwards.
  static const ui::Layout layout = MakeLayout();
  return layout;
}

AboutDialog::AboutDialog(ui::Services& services, PatrolScript& script, int lineLength)
    : Dialog(services, Layout()), lineLength(lineLength), script_(script) {
  OnClicked(kFontButton, [this] { ChooseEditFont(); });
}

void AboutDialog::Exchange(ui::DataExchange& dx) {
  dx.Integer(kLineLength, lineLength);
  dx.Range(1, kMaxLineLength);
}

void AboutDialog::ChooseEditFont() {
  std::string stored = GetSettingString(settings::kEdit, settings::kFont, settings::kDefaultFont);
  // A FONT key that is present but empty gets the default too.
  if (stored.empty()) stored = settings::kDefaultFont;
  platform::LogicalFont font = ParseEditFont(stored);
  // Cancelling leaves both the stored setting and the script's font as they were.
  if (!GetUi().ChooseFont(font)) return;
  // Not stored, the font is still used until the program ends, as the line length is.
  if (!WriteSettingString(settings::kEdit, settings::kFont, FormatEditFont(font))) TellSettingsNotWritten(GetUi());
  script_.editFont = font;
}

}  // namespace tesselin
