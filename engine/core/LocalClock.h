// The local wall-clock date and time, as an injected service: the game asks it for
// "now" (day keys, second stamps, season dates), tests set any moment they like.
// Ticks are 100-nanosecond units since 0001-01-01 00:00 on the local clock
// (proleptic Gregorian calendar), the unit the save files store.
#pragma once

#include <cstdint>

namespace engine {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerDay = 86'400LL * kTicksPerSecond;

/// A civil local date and time.
struct LocalDateTime {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int64_t subTicks = 0;  // 0..9'999'999, fraction of the second in ticks

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

/// Ticks since 0001-01-01 00:00 for a civil date-time (no range checks beyond the calendar maths).
int64_t toTicks(const LocalDateTime& t);
/// Civil date-time of a tick count (ticks >= 0).
LocalDateTime fromTicks(int64_t ticks);
/// Day of the year, 1..366.
int dayOfYear(const LocalDateTime& t);
/// Day of the week, 0 = Sunday .. 6 = Saturday.
int dayOfWeek(const LocalDateTime& t);
bool isLeapYear(int year);

/// Source of the present local moment.
class LocalClock {
 public:
  virtual ~LocalClock() = default;
  /// Present local moment in ticks since 0001-01-01.
  virtual int64_t nowTicks() const = 0;
  LocalDateTime now() const { return fromTicks(nowTicks()); }
};

/// The device's clock, in the device's time zone.
class SystemLocalClock final : public LocalClock {
 public:
  int64_t nowTicks() const override;
};

/// A clock that stands still until told otherwise; for tests and scripted runs.
class ManualLocalClock final : public LocalClock {
 public:
  explicit ManualLocalClock(const LocalDateTime& start = {2026, 1, 1, 12, 0, 0, 0}) : ticks_(toTicks(start)) {}
  int64_t nowTicks() const override { return ticks_; }
  void set(const LocalDateTime& t) { ticks_ = toTicks(t); }
  void setTicks(int64_t ticks) { ticks_ = ticks; }
  void advanceSeconds(double seconds) { ticks_ += static_cast<int64_t>(seconds * kTicksPerSecond); }

 private:
  int64_t ticks_;
};

}  // namespace engine
