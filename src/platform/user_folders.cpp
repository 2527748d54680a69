/*
 * Picks a folder from the environment, passing over a variable that is unset, empty or relative,
 * and an empty HOME.
 */
#include "platform/user_folders.h"

#include <cstdlib>

namespace tesselin::platform {

std::filesystem::path UserFolder(const char* variable, const std::filesystem::path& underHome) {
  if (const char* named = std::getenv(variable); named && *named == '/') return named;
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / underHome;
  return underHome;
}

}  // namespace tesselin::platform
