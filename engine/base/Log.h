#pragma once
// Levelled log. Everything goes through one sink list so tests can capture lines.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Trace = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Off = 5 };

namespace Log {

using Sink = std::function<void(LogLevel, std::string_view message)>;

// Lines below this level are dropped before formatting.
void SetLevel(LogLevel level);
LogLevel Level();

// Adds a sink next to the console; returns an id for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int id);
// Console output on or off (tests turn it off to keep their output readable).
void SetConsole(bool on);

void Write(LogLevel level, std::string_view message);

template <class... Args>
void At(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
  if (level < Level()) return;
  Write(level, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Debug(fmt::format_string<Args...> f, Args&&... a) {
  At(LogLevel::Debug, f, std::forward<Args>(a)...);
}
template <class... Args>
void Info(fmt::format_string<Args...> f, Args&&... a) {
  At(LogLevel::Info, f, std::forward<Args>(a)...);
}
template <class... Args>
void Warning(fmt::format_string<Args...> f, Args&&... a) {
  At(LogLevel::Warning, f, std::forward<Args>(a)...);
}
template <class... Args>
void Error(fmt::format_string<Args...> f, Args&&... a) {
  At(LogLevel::Error, f, std::forward<Args>(a)...);
}

}  // namespace Log

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
 public:
  explicit LogCapture(LogLevel minLevel = LogLevel::Debug);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines; }
  bool Contains(std::string_view fragment, LogLevel atLeast = LogLevel::Trace) const;
  int Count(std::string_view fragment) const;
  void Clear() { lines.clear(); }

 private:
  std::vector<Line> lines;
  int sinkId;
  LogLevel previousLevel;
};

}  // namespace engine
