#pragma once
// The attributes of a Windows logical font, as the settings file stores the editing font.
#include <cstdint>
#include <string>

namespace tesselin::platform {

struct LogicalFont {
  std::string face;    // Shift-JIS, at most 31 bytes
  int32_t height = 0;  // logical units; negative for the character height
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;  // 400 normal, 700 bold
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeout = 0;
  uint8_t charset = 0;  // 128: Shift-JIS
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;  // 1: fixed pitch

  bool operator==(const LogicalFont&) const = default;
};

constexpr uint8_t kShiftJisCharset = 128;
constexpr uint8_t kFixedPitch = 1;

}  // namespace tesselin::platform
