#include "app/about_dialog.h"

#include "settings/settings.h"
#include "script/patrol_script.h"

namespace tesselin {
namespace {

using ui::Kind;

constexpr int kLineLength = 1095;
constexpr int kFontButton = 1097;

ui::Layout MakeLayout() {
  ui::Layout layout{AboutDialog::kResource, "\x83o\x81[\x83W\x83\x87\x83\x93\x8F\xEE\x95\xF1" /* バージョン情報 */, 188, 100, {}};
  auto& c = layout.controls;
  c.push_back({Kind::Icon, ui::kNoId, "", {10, 8, 22, 22}});
  c.push_back({Kind::CentredLabel, ui::kNoId, "Tesselin for Velkarin Version 4.3", {36, 15, 144, 10}});
  c.push_back({Kind::Group, ui::kNoId, "\xB5\xCC\xDF\xBC\xAE\xDD" /* ｵﾌﾟｼｮﾝ */, {8, 36, 172, 34}});
  c.push_back({Kind::Label, ui::kNoId, "1\x8Ds\x82\xCC\x95\xB6\x8E\x9A\x90\x94(&N)" /* 1行の文字数(&N) */, {16, 52, 62, 8}});
  c.push_back({Kind::EditBox, kLineLength, "", {80, 50, 22, 12}});
  c.push_back({Kind::Button, kFontButton, "\x95\xD2\x8FW\x82\xCC\x83t\x83H\x83\x93\x83g" /* 編集のフォント */, {108, 49, 64, 14}});
  c.push_back({Kind::DefaultButton, ui::kIdOk, "\x8FI\x97\xB9(&X)" /* 終了(&X) */, {68, 78, 52, 14}});
  return layout;
}

}  // namespace

const ui::Layout& AboutDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

AboutDialog::AboutDialog(ui::Services& services, PatrolScript& script, int lineLength)
    : Dialog(services, Layout()), lineLength(lineLength), script_(script) {
  OnClicked(kFontButton, [this] { ChooseEditFont(); });
}

void AboutDialog::Exchange(ui::DataExchange& dx) {
  dx.Integer(kLineLength, lineLength);
  dx.Range(1, 99);
}

void AboutDialog::ChooseEditFont() {
  std::string stored = GetSettingString(settings::kEdit, settings::kFont, settings::kDefaultFont);
  if (stored.empty()) stored = settings::kDefaultFont;
  platform::LogicalFont font = ParseEditFont(stored);
  if (!GetUi().ChooseFont(font)) return;
  if (!WriteSettingString(settings::kEdit, settings::kFont, FormatEditFont(font))) {
    ReportInternalError();
    return;
  }
  script_.editFont = font;
}

}  // namespace tesselin
