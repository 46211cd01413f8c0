// The engine's log: debug, warning and error lines, kept for tests and sent to a sink.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Debug(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);
  static void Write(LogLevel level, const std::string& text);

  // Every line written since the last Clear (bounded to the most recent 10,000).
  static const std::vector<LogLine>& Lines();
  static void Clear();
  // True when some kept line of at least `level` contains `fragment`.
  static bool Contains(const std::string& fragment, LogLevel level = LogLevel::Debug);

  // Where lines go besides the kept list; the default prints warnings and errors to stderr.
  // An empty sink silences output.
  static void SetSink(Sink sink);
  static void SetDefaultSink();
};

}  // namespace engine
