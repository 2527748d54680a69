/*
 * Tells the time from a process-wide override when one is set and from the system clock otherwise,
 * and converts times to and from local calendar form.
 */
#include "platform/clock.h"

namespace tesselin::platform {
namespace {
std::optional<std::time_t> fixedNow;
}

std::time_t Now() { return fixedNow ? *fixedNow : std::time(nullptr); }

void SetNowForTest(std::optional<std::time_t> now) { fixedNow = now; }

Date LocalDate(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string LocalTimeText(std::time_t t, const char* format) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  return std::strftime(text, sizeof text, format, &tm) ? text : "";
}

std::time_t LocalNoon(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  // -1 makes mktime work out for itself whether daylight saving time holds on that date.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace tesselin::platform
