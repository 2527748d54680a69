#pragma once
// File copy that expands a file compressed in the DOS LZ format (SZDD) on the way; any
// other file is copied as it is. The destination is replaced whole: on any failure the old
// destination stays.
#include <string_view>

namespace tesselin::platform {

enum class CopyStatus { Copied, SourceUnreadable, DestinationNotCreated, CopyFailed };

CopyStatus CopyExpanding(std::string_view sourceDos, std::string_view destinationDos);

}  // namespace tesselin::platform
