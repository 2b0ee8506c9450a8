/*
 * Converts between calendar dates and tick counts by way of a day number, where 0 is 0001-01-01.
 * Both directions use years that start in March, which puts the leap day last and makes month
 * lengths follow one formula. The system clock takes the same path, so its ticks compare directly
 * with converted dates.
 */
#include "engine/core/LocalClock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

// Days from 0001-01-01 to y-m-d (Howard Hinnant's days_from_civil, shifted to year 1).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February belong to the previous March-based year. For 0001-01-01, y becomes 0, doy
  // is 306 and doe is 306, so the result is 306 - 719468 + 719162 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t daysSince1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
  return daysSince1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

// Inverse of daysFromCivil. Day 0 gives z = 306, then mp = 10, which maps back to month 1, day 1
// and year 1.
void civilFromDays(int64_t days, int& y, int& m, int& d) {
  int64_t z = days - 719162 + 719468;
  // The calendar repeats every 400 years, or 146097 days. Negative values are shifted first
  // because integer division rounds toward zero.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int64_t toTicks(const LocalDateTime& t) {
  const int64_t days = daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
  const int64_t secs = days * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
  return secs * kTicksPerSecond + t.subTicks;
}

LocalDateTime fromTicks(int64_t ticks) {
  LocalDateTime t;
  const int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  civilFromDays(days, t.year, t.month, t.day);
  const int64_t secs = rest / kTicksPerSecond;
  t.subTicks = rest % kTicksPerSecond;
  t.hour = static_cast<int>(secs / 3600);
  t.minute = static_cast<int>((secs / 60) % 60);
  t.second = static_cast<int>(secs % 60);
  return t;
}

int dayOfYear(const LocalDateTime& t) {
  // The leap day is counted by the day numbers themselves: 1 March is day 60 in a common year and
  // 61 in a leap year.
  return static_cast<int>(daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) -
                          daysFromCivil(t.year, 1, 1)) +
         1;
}

int dayOfWeek(const LocalDateTime& t) {
  // 0001-01-01 was a Monday.
  const int64_t days = daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
  // Day 0 gives 1, which is Monday when Sunday is 0.
  return static_cast<int>((days + 1) % 7);
}

int64_t SystemLocalClock::nowTicks() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  // Taken from the same reading as the whole seconds, so the two cannot straddle a second
  // boundary. Dividing by 100 turns nanoseconds into ticks.
  const auto sub = duration_cast<nanoseconds>(now.time_since_epoch()) % seconds(1);
  LocalDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,    local.tm_hour,
                  local.tm_min,         local.tm_sec,     sub.count() / 100};
  return toTicks(t);
}

}  // namespace engine
