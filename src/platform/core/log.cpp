/*
 * Hands each log line to the attached sinks in the order they were added, or keeps it in a bounded
 * backlog while there are none. Attaching a sink does not replay that backlog: whoever wants the
 * early lines must call TakeUnheard. Both lists are function-local statics, built on first use, so
 * logging already works while other globals are being constructed. LogCapture is an ordinary sink
 * tied to an object's lifetime.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

namespace {
// The length of the rich-text tag at text[at] (which is '<'), or 0 when none starts there.
size_t RichTagLength(const std::string& text, size_t at) {
  static constexpr const char* kPlain[] = {"<b>", "</b>", "<i>", "</i>", "</color>", "</size>"};
  for (const char* tag : kPlain)
    if (text.compare(at, std::char_traits<char>::length(tag), tag) == 0) return std::char_traits<char>::length(tag);
  for (const char* tag : {"<color=", "<size="}) {
    const size_t n = std::char_traits<char>::length(tag);
    if (text.compare(at, n, tag) != 0) continue;
    // The value must hold at least one letter, digit or '#' and be closed by '>'. For
    // "<color=#FF0000>" at 0, n is 7, end stops at 14 and the length is 15; "<size=>" gives 0.
    size_t end = at + n;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '#')) ++end;
    return end > at + n && end < text.size() && text[end] == '>' ? end + 1 - at : 0;
  }
  return 0;
}
}  // namespace

std::string PlainText(const std::string& richText) {
  std::string out;
  out.reserve(richText.size());
  for (size_t i = 0; i < richText.size();) {
    const size_t tag = richText[i] == '<' ? RichTagLength(richText, i) : 0;
    if (tag) {
      i += tag;
    } else {
      // Copies one character only, so a tag right behind a stray '<' is still found: "<<b>"
      // becomes "<".
      out += richText[i++];
    }
  }
  return out;
}

std::vector<Debug::Entry>& Debug::Sinks() {
  static std::vector<Entry> sinks;
  return sinks;
}

std::vector<LogLine>& Debug::Unheard() {
  static std::vector<LogLine> lines;
  return lines;
}

void Debug::Write(LogLevel level, const std::string& text) {
  const LogLine line{level, text};
  if (Sinks().empty()) {
    auto& unheard = Unheard();
    // A full backlog drops its oldest line to make room.
    if (unheard.size() == UNHEARD_LIMIT) unheard.erase(unheard.begin());
    unheard.push_back(line);
    return;
  }
  // A sink may remove itself while it runs; walk a copy.
  const auto sinks = Sinks();
  // Because of the copy, a sink added during this loop first hears the next line.
  for (const auto& e : sinks) e.sink(line);
}

std::vector<LogLine> Debug::TakeUnheard() { return std::exchange(Unheard(), {}); }

int Debug::AddSink(Sink sink) {
  // Tokens start at 1 and are not reused, so removing an old token cannot detach a newer sink.
  static int next = 1;
  Sinks().push_back({next, std::move(sink)});
  return next++;
}

void Debug::RemoveSink(int token) {
  std::erase_if(Sinks(), [token](const Entry& e) { return e.token == token; });
}

void Debug::ClearSinks() { Sinks().clear(); }

LogCapture::LogCapture() {
  // The sink holds this object's address, so the destructor has to detach it.
  token_ = Debug::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Debug::RemoveSink(token_); }

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(const std::string& fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

int LogCapture::CountLevel(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}
