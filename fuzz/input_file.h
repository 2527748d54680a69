#pragma once
// One temporary folder mapped as drive C for the whole fuzzing run; each input is written
// to a file there before the reader under test opens it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tesselin::fuzz {

// Writes the input as the file at the DOS path (on drive C) and returns that path.
std::string PutInput(const std::string& dosPath, const uint8_t* data, size_t size);

}  // namespace tesselin::fuzz
