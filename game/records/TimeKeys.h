// The four forms in which the records keep local time: day keys, second stamps, dates at
// midnight, and the seconds left today. All read the local clock of RecordsContext, or the
// clock passed in. Depends on engine/core/LocalClock.h.
#pragma once

#include <cstdint>

#include "engine/core/LocalClock.h"

namespace engine {
class SettingsStore;
}  // namespace engine

namespace tarnvale {

/// How a stored date is to be read, kept in its top two bits.
enum class DateKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

/// A stored calendar date: 62 bits of ticks since 0001-01-01 and a 2-bit kind.
struct DateValue {
  int64_t ticks = 0;
  uint8_t kind = 0;  ///< a DateKind; 3 is kept as read

  static DateValue fromBinary(uint64_t raw) {
    return {static_cast<int64_t>(raw & 0x3FFF'FFFF'FFFF'FFFFULL), static_cast<uint8_t>(raw >> 62)};
  }
  uint64_t toBinary() const {
    return (static_cast<uint64_t>(ticks) & 0x3FFF'FFFF'FFFF'FFFFULL) | (static_cast<uint64_t>(kind & 3) << 62);
  }
  friend bool operator==(const DateValue&, const DateValue&) = default;
};

/// Local day of the year, 1 to 366. Compare keys for equality only.
int32_t dayKey(const engine::LocalClock& clock);
int32_t dayKey();

/// Whole seconds since 0001-01-01 00:00 on the local clock.
int64_t secondStamp(const engine::LocalClock& clock);
int64_t secondStamp();

/// Today's local date at midnight, of kind Local.
DateValue todayDate(const engine::LocalClock& clock);
DateValue todayDate();

/// Whole days since 0001-01-01 of the local date (unlike the day key, it never repeats).
int32_t localDateNumber(const engine::LocalClock& clock);

/// A once-a-day event whose last local date is kept under a settings key (the day key alone
/// repeats every year and comes back when the clock is set back): a new day only once the
/// clock is past that date.
enum class DayAfterLast { NewDay, SameDay, ClockBehind };
DayAfterLast dayAfterLast(const engine::SettingsStore& settings, const char* key, const engine::LocalClock& clock);
/// Keeps today as the event's last date under `key`, written at once.
void rememberToday(engine::SettingsStore& settings, const char* key, const engine::LocalClock& clock);

/// 86,400 minus the whole seconds since local midnight (1 to 86,400).
int32_t secondsLeftToday(const engine::LocalClock& clock);
int32_t secondsLeftToday();

/// Present second stamp minus `stamp`, taken as a 32-bit integer; negative after the clock went back.
int32_t elapsedSeconds(int64_t stamp, const engine::LocalClock& clock);
int32_t elapsedSeconds(int64_t stamp);

/// Whole days from `since` to today's date, fractions dropped; the kinds are not compared.
int32_t elapsedDays(const DateValue& since, const engine::LocalClock& clock);
int32_t elapsedDays(const DateValue& since);

}  // namespace tarnvale
