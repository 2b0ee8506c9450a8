/*
 * Derives day keys, second stamps, midnight dates and day numbers from a local clock, mostly by
 * whole-number division of its ticks. The overloads without a clock argument pass RecordsContext's
 * clock to their namesake. The once-a-day pair shares localDateNumber: dayAfterLast compares today
 * with the stored number, and rememberToday stores today's.
 */
#include "game/records/TimeKeys.h"

#include "engine/core/SettingsStore.h"
#include "game/records/RecordsContext.h"

namespace tarnvale {

int32_t dayKey(const engine::LocalClock& clock) { return engine::dayOfYear(clock.now()); }
int32_t dayKey() { return dayKey(RecordsContext::clock()); }

int64_t secondStamp(const engine::LocalClock& clock) { return clock.nowTicks() / engine::kTicksPerSecond; }
int64_t secondStamp() { return secondStamp(RecordsContext::clock()); }

DateValue todayDate(const engine::LocalClock& clock) {
  const int64_t ticks = clock.nowTicks();
  return {ticks - ticks % engine::kTicksPerDay, static_cast<uint8_t>(DateKind::Local)};
}
DateValue todayDate() { return todayDate(RecordsContext::clock()); }

int32_t localDateNumber(const engine::LocalClock& clock) {
  return static_cast<int32_t>(todayDate(clock).ticks / engine::kTicksPerDay);
}

// A key never stored reads as 0, which any present date exceeds, so the first ask gives NewDay.
// With 738,885 stored (2024-01-01), a clock set back one day gives 738,884 and ClockBehind.
DayAfterLast dayAfterLast(const engine::SettingsStore& settings, const char* key, const engine::LocalClock& clock) {
  const int32_t today = localDateNumber(clock);
  const int32_t last = settings.getInt(key, 0);
  if (today > last) return DayAfterLast::NewDay;
  return today == last ? DayAfterLast::SameDay : DayAfterLast::ClockBehind;
}

void rememberToday(engine::SettingsStore& settings, const char* key, const engine::LocalClock& clock) {
  settings.setInt(key, localDateNumber(clock));
  settings.flush();
}

int32_t secondsLeftToday(const engine::LocalClock& clock) {
  // The fraction is dropped before subtracting, so 23:59:59.9 counts as 86,399 and leaves 1, not
  // 0.
  const int64_t sinceMidnight = (clock.nowTicks() % engine::kTicksPerDay) / engine::kTicksPerSecond;
  return static_cast<int32_t>(86'400 - sinceMidnight);
}
int32_t secondsLeftToday() { return secondsLeftToday(RecordsContext::clock()); }

// Stamp 100 read at second 90 wraps to a huge unsigned value whose low 32 bits cast back to -10.
int32_t elapsedSeconds(int64_t stamp, const engine::LocalClock& clock) {
  // Unsigned subtraction wraps instead of overflowing for any pair of stamps.
  return static_cast<int32_t>(
      static_cast<uint32_t>(static_cast<uint64_t>(secondStamp(clock)) - static_cast<uint64_t>(stamp)));
}
int32_t elapsedSeconds(int64_t stamp) { return elapsedSeconds(stamp, RecordsContext::clock()); }

// Today is taken at midnight, so a `since` at 18:00 two dates ago is 1.25 days away and counts as
// 1.
int32_t elapsedDays(const DateValue& since, const engine::LocalClock& clock) {
  return static_cast<int32_t>((todayDate(clock).ticks - since.ticks) / engine::kTicksPerDay);
}
int32_t elapsedDays(const DateValue& since) { return elapsedDays(since, RecordsContext::clock()); }

}  // namespace tarnvale
