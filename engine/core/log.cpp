/*
 * Keeps a bounded history of log lines in memory and passes each new line to one replaceable sink.
 * The three level shorthands all go through Write, which stores the line before the sink sees it.
 * History and sink are function-local statics, built on first use, so logging works even during
 * static initialisation.
 */
#include "engine/core/log.h"

#include <iostream>

namespace engine {
namespace {

constexpr std::size_t kMaxKeptLines = 10000;

std::vector<LogLine>& KeptLines() {
  static std::vector<LogLine> lines;
  return lines;
}

void PrintToStderr(const LogLine& line) {
  if (line.level == LogLevel::Debug) return;
  std::cerr << (line.level == LogLevel::Error ? "[error] " : "[warning] ") << line.text << '\n';
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = PrintToStderr;
  return sink;
}

}  // namespace

void Log::Debug(const std::string& text) { Write(LogLevel::Debug, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
  auto& lines = KeptLines();
  // At 10,000 lines the oldest 5,000 go in one erase, so the costly shift happens once per 5,000
  // writes.
  if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
  lines.push_back({level, text});
  if (CurrentSink()) CurrentSink()(lines.back());
}

const std::vector<LogLine>& Log::Lines() { return KeptLines(); }
void Log::Clear() { KeptLines().clear(); }

bool Log::Contains(const std::string& fragment, LogLevel level) {
  for (const auto& line : KeptLines())
    if (line.level >= level && line.text.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void Log::SetDefaultSink() { CurrentSink() = PrintToStderr; }

}  // namespace engine
