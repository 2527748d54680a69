#pragma once
// The current time as the program sees it; tests set it.
#include <ctime>
#include <optional>
#include <string>

namespace tesselin::platform {

struct Date {
  int year;   // e.g. 1996
  int month;  // 1..12
  int day;    // 1..31
};

std::time_t Now();
// Fixes Now() to the given time; nothing returns to the real clock.
void SetNowForTest(std::optional<std::time_t> now);
// The local calendar date of a time.
Date LocalDate(std::time_t t);
inline Date Today() { return LocalDate(Now()); }
// A time as local time in a strftime format (at most 31 bytes).
std::string LocalTimeText(std::time_t t, const char* format);
// A local time at noon of the given date (for tests and demo data).
std::time_t LocalNoon(int year, int month, int day);

}  // namespace tesselin::platform
