// Calendar date and time with a kind (unset, UTC or local with its UTC offset), in 100 ns ticks
// since 1 January of year 1, and its ISO 8601 text form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
 public:
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerHour = 3600 * TicksPerSecond;

  DateTime() = default;  // the unset date: 0001-01-01T00:00:00, no kind
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int64_t fractionTicks = 0, DateTimeKind kind = DateTimeKind::Unspecified,
                            int offsetMinutes = 0);
  // True for a calendar date that exists (a day its month has) and a time of day from 00:00:00 to
  // 23:59:59, in years 1 to 9999.
  static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // The system's local time now, with its UTC offset.
  static DateTime SystemNow();

  int64_t ticks() const { return ticks_; }
  DateTimeKind kind() const { return kind_; }
  int offsetMinutes() const { return offsetMinutes_; }
  bool IsUnset() const { return ticks_ == 0 && kind_ == DateTimeKind::Unspecified; }
  // The instant on the UTC time line (a local time minus its offset).
  int64_t UtcTicks() const;

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;

  DateTime AddSeconds(double seconds) const;
  DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
  // Fractional hours from 'from' to this instant.
  double HoursSince(const DateTime& from) const;
  double SecondsSince(const DateTime& from) const;

  // "yyyy-MM-ddTHH:mm:ss.FFFFFFFK": up to seven fraction digits with trailing zeros dropped, then the
  // offset (+hh:mm) for a local time or Z for UTC; the unset date has neither.
  std::string ToIso8601() const;
  static std::optional<DateTime> ParseIso8601(const std::string& text);

  bool operator==(const DateTime& o) const = default;

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
  int offsetMinutes_ = 0;
};
