/*
 * Keeps a moment as a count of 100 ns ticks since 0001-01-01, with a kind and, for local times, an
 * offset from UTC. FromParts builds the count from calendar parts, and the getters and ToIso8601
 * split it again through CivilFromDays. The ticks hold the clock reading as shown locally, so
 * intervals go through UtcTicks, which takes the offset out. FromParts checks nothing itself;
 * ParseIso8601 calls IsValid first.
 */
#include "platform/storage/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {
// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March here, which puts the leap day at the very end; January and
  // February belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: for 1 May the month index is 2, and (153 * 2 + 2) / 5 gives 61, the
  // lengths of March and April.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years always have 146097 days. For 1970-01-01, era is 4 and doe 135080, which add up to
  // 719468 and so give 0.
  const int64_t daysFromEpoch1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
  return daysFromEpoch1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

// The inverse of DaysFromCivil: day 0 gives 1 January of year 1.
void CivilFromDays(int64_t days, int& y, int& m, int& d) {
  int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days, so that the last day of a leap year is not counted
  // into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Index 0 is March and 10 is January, hence the two cases; the next line gives January and
  // February their calendar year back.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t kTicksPerDay = 24 * DateTime::TicksPerHour;
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int64_t fractionTicks,
                             DateTimeKind kind, int offsetMinutes) {
  DateTime t;
  t.ticks_ = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kTicksPerDay +
             (hour * 3600LL + minute * 60LL + second) * TicksPerSecond + fractionTicks;
  t.kind_ = kind;
  // Other kinds get offset 0, whatever was passed.
  t.offsetMinutes_ = kind == DateTimeKind::Local ? offsetMinutes : 0;
  return t;
}

bool DateTime::IsValid(int y, int mo, int d, int h, int mi, int se) {
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59)
    return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month was checked above, before it is used as an index. February has 29 days in 2000 and
  // 2024, but 28 in 1900.
  return d <= kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
}

DateTime DateTime::SystemNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto sinceEpoch = duration_cast<microseconds>(now.time_since_epoch()).count();
  const std::time_t secs = static_cast<std::time_t>(sinceEpoch / 1'000'000);
  std::tm local{};
  localtime_r(&secs, &local);
  // tm_gmtoff is in seconds east of UTC, with daylight saving included: 7200 becomes 120.
  const int offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  return FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                   (sinceEpoch % 1'000'000) * 10, DateTimeKind::Local, offsetMinutes);
}

int64_t DateTime::UtcTicks() const {
  // 14:00 at offset +120 becomes 12:00. An unspecified time is taken as it stands, as if it were
  // UTC.
  return kind_ == DateTimeKind::Local ? ticks_ - offsetMinutes_ * 60LL * TicksPerSecond : ticks_;
}

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(ticks_ / kTicksPerDay, y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(ticks_ / kTicksPerDay, y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(ticks_ / kTicksPerDay, y, m, d);
  return d;
}
int DateTime::Hour() const { return static_cast<int>((ticks_ % kTicksPerDay) / TicksPerHour); }
int DateTime::Minute() const { return static_cast<int>((ticks_ % TicksPerHour) / (60 * TicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>((ticks_ % (60 * TicksPerSecond)) / TicksPerSecond); }

DateTime DateTime::AddSeconds(double seconds) const {
  DateTime t = *this;
  // Rounds to the nearest tick. Kind and offset stay as they were, even if the sum crosses a
  // daylight saving change.
  t.ticks_ += static_cast<int64_t>(std::llround(seconds * TicksPerSecond));
  return t;
}

double DateTime::SecondsSince(const DateTime& from) const {
  return static_cast<double>(UtcTicks() - from.UtcTicks()) / TicksPerSecond;
}
double DateTime::HoursSince(const DateTime& from) const { return SecondsSince(from) / 3600.0; }

std::string DateTime::ToIso8601() const {
  int y, m, d;
  CivilFromDays(ticks_ / kTicksPerDay, y, m, d);
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
  std::string out(buf, static_cast<size_t>(n));
  int64_t frac = ticks_ % TicksPerSecond;
  if (frac != 0) {
    char f[16];
    // Leading zeros matter: 1 ms is 10000 ticks, printed as 0010000 and trimmed to .001.
    std::snprintf(f, sizeof f, "%07lld", static_cast<long long>(frac));
    std::string digits(f);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    out += "." + digits;
  }
  if (kind_ == DateTimeKind::Utc) {
    out += "Z";
  } else if (kind_ == DateTimeKind::Local) {
    const int off = offsetMinutes_;
    // The sign is split off first, so -90 prints as -01:30; dividing -90 directly would put a
    // minus on the minutes too.
    const int a = off < 0 ? -off : off;
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", off < 0 ? '-' : '+', a / 60, a % 60);
    out += buf;
  }
  return out;
}

std::optional<DateTime> DateTime::ParseIso8601(const std::string& s) {
  int y, mo, d, h, mi, se;
  int consumed = 0;
  // The widths are only upper limits, so the length check is what rejects short fields such as
  // 2024-1-5.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &se, &consumed) != 6 || consumed != 19)
    return std::nullopt;
  if (!IsValid(y, mo, d, h, mi, se)) return std::nullopt;
  size_t i = 19;
  int64_t frac = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // Digits past the seventh are read but dropped, without rounding.
      if (digits < 7) frac = frac * 10 + (s[i] - '0');
      ++digits;
      ++i;
    }
    if (digits == 0) return std::nullopt;
    // Scales short fractions up to ticks: .25 gives 25, then 2500000.
    for (int k = digits; k < 7; ++k) frac *= 10;
  }
  DateTimeKind kind = DateTimeKind::Unspecified;
  int offset = 0;
  // With nothing after the time the kind stays Unspecified; anything other than a final Z or a
  // full ±hh:mm is refused.
  if (i < s.size()) {
    if (s[i] == 'Z' && i + 1 == s.size()) {
      kind = DateTimeKind::Utc;
    } else if ((s[i] == '+' || s[i] == '-') && s.size() == i + 6 && s[i + 3] == ':') {
      int oh = 0, om = 0;
      if (std::sscanf(s.c_str() + i + 1, "%2d:%2d", &oh, &om) != 2 || oh > 14 || om > 59) return std::nullopt;
      offset = (oh * 60 + om) * (s[i] == '-' ? -1 : 1);
      kind = DateTimeKind::Local;
    } else {
      return std::nullopt;
    }
  }
  return FromParts(y, mo, d, h, mi, se, frac, kind, offset);
}
