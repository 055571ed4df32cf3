#include "platform/core/log.h"

#include <algorithm>
#include <utility>

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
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
    if (unheard.size() == UNHEARD_LIMIT) unheard.erase(unheard.begin());
    unheard.push_back(line);
    return;
  }
  // A sink may remove itself while it runs; walk a copy.
  const auto sinks = Sinks();
  for (const auto& e : sinks) e.sink(line);
}

std::vector<LogLine> Debug::TakeUnheard() { return std::exchange(Unheard(), {}); }

int Debug::AddSink(Sink sink) {
  static int next = 1;
  Sinks().push_back({next, std::move(sink)});
  return next++;
}

void Debug::RemoveSink(int token) {
  std::erase_if(Sinks(), [token](const Entry& e) { return e.token == token; });
}

void Debug::ClearSinks() { Sinks().clear(); }

LogCapture::LogCapture() {
  token_ = Debug::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Debug::RemoveSink(token_); }

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(const std::string& fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

int LogCapture::CountLevel(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}
