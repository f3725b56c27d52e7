/*
 * Filters log lines by a global level and delivers them to the spdlog console logger and then to
 * the registered sinks. Write does both under one mutex, so lines from several threads do not
 * interleave. LogCapture registers itself as a sink for its lifetime and stores matching lines.
 */
#include "engine/base/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  // Held while sinks run and not recursive, so a sink must not log or add or remove sinks.
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  bool console = true;
  // spdlog registers the name and throws on a duplicate, so only one LogState may exist.
  std::shared_ptr<spdlog::logger> logger = spdlog::stderr_color_mt("vardosk");
};

LogState& State() {
  static LogState state;
  return state;
}

// Atomic and outside LogState, so dropped lines cost no lock.
std::atomic<int> gLevel{static_cast<int>(LogLevel::Info)};

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Trace:
      return spdlog::level::trace;
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Off:
      return spdlog::level::off;
  }
  return spdlog::level::info;
}

}  // namespace

namespace Log {

void SetLevel(LogLevel level) { gLevel = static_cast<int>(level); }
LogLevel Level() { return static_cast<LogLevel>(gLevel.load()); }

int AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void SetConsole(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.console = on;
}

void Write(LogLevel level, std::string_view message) {
  // Off is the highest level and would otherwise pass every threshold.
  if (level < Level() || level == LogLevel::Off) return;
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.console) {
    // spdlog's own default would drop Debug and Trace lines that passed the check above.
    s.logger->set_level(spdlog::level::trace);
    s.logger->log(ToSpd(level), "{}", message);
  }
  for (auto& [id, sink] : s.sinks) sink(level, message);
}

}  // namespace Log

LogCapture::LogCapture(LogLevel minLevel) : previousLevel(Log::Level()) {
  // Only ever lowers the threshold, so other sinks lose nothing.
  if (minLevel < previousLevel) Log::SetLevel(minLevel);
  sinkId = Log::AddSink([this, minLevel](LogLevel level, std::string_view text) {
    if (level >= minLevel) lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  // The sink holds `this` and must go before the members do. Overlapping captures must end in
  // reverse order to restore the right level.
  Log::RemoveSink(sinkId);
  Log::SetLevel(previousLevel);
}

bool LogCapture::Contains(std::string_view fragment, LogLevel atLeast) const {
  return std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
    return l.level >= atLeast && l.text.find(fragment) != std::string::npos;
  });
}

int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(
      lines.begin(), lines.end(), [&](const Line& l) { return l.text.find(fragment) != std::string::npos; }));
}

}  // namespace engine
