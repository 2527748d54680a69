#pragma once
// Whether a text can stand as one component of a DOS path, as a file's name.
#include <string_view>

namespace tesselin::platform {

// A plain DOS name component: a base name of 1 to 8 bytes, optionally a dot and an extension
// of 1 to 3 bytes; letters, digits, half-width katakana, whole double-byte characters and
// the marks ! # $ % & ' ( ) @ ^ _ ` { } ~. Refused: blanks, control codes, the separators and
// wildcards \ / : * ? " < > |, the marks + , ; = [ ], a second dot, a cut double-byte
// character, and the device names (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9), which name no
// file on DOS, whatever the extension.
bool IsPlainDosName(std::string_view component);

}  // namespace tesselin::platform
