#pragma once
// One temporary folder mapped as drive C for the whole fuzzing run; each input is written
// to a file there before the reader under test opens it.
#include <cstddef>
#include <cstdint>
#include <string>

// What a target checks of what it ran: a failed condition is a fault found.
#define FUZZ_CHECK(condition) ::tesselin::fuzz::CheckAt((condition), #condition, __FILE__, __LINE__)

namespace tesselin::fuzz {

// Writes the input as the file at the DOS path (on drive C) and returns that path.
std::string PutInput(const std::string& dosPath, const uint8_t* data, size_t size);

// Ends the run as a crash, naming the condition that failed and where, when it does not hold.
void CheckAt(bool holds, const char* condition, const char* file, int line);

}  // namespace tesselin::fuzz
