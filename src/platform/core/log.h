// The engine's log: information, warning and error lines, delivered to every attached sink.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The text without the rich-text tags a styled console reads (<b>, <i>, <color=NAME or #RRGGBB>,
// <size=N> and their closing tags), for a plain console or file. Any other '<' stays as it is.
std::string PlainText(const std::string& richText);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Debug {
 public:
  using Sink = std::function<void(const LogLine&)>;
  static void Log(const std::string& text) { Write(LogLevel::Info, text); }
  static void LogWarning(const std::string& text) { Write(LogLevel::Warning, text); }
  static void LogError(const std::string& text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, const std::string& text);

  // Returns a token for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);
  static void ClearSinks();
  // The lines written while no sink was attached (the engine's start-up comes before the trace), at
  // most the last UNHEARD_LIMIT; taking them empties the list.
  static constexpr size_t UNHEARD_LIMIT = 100;
  static std::vector<LogLine> TakeUnheard();

 private:
  struct Entry {
    int token;
    Sink sink;
  };
  static std::vector<Entry>& Sinks();
  static std::vector<LogLine>& Unheard();
};

// Collects every line while it lives; tests read what was logged through it.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(const std::string& fragment) const;
  int Count(const std::string& fragment) const;
  int CountLevel(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  int token_;
  std::vector<LogLine> lines_;
};
