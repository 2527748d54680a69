#pragma once
// The user's folders for the program's own files, as the desktop's base-folder rules give
// them: the folder a variable names when it is an absolute path, else one under $HOME.
#include <filesystem>

namespace tesselin::platform {

// $variable when it holds an absolute path, else $HOME/underHome, else underHome (relative)
// when there is no home either.
std::filesystem::path UserFolder(const char* variable, const std::filesystem::path& underHome);

}  // namespace tesselin::platform
