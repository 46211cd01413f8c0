// A synchronous HTTP GET with a bounded time-out. Every failure is a result, not an exception.
#pragma once

#include <string>

namespace engine {

struct HttpResponse {
  bool ok = false;    // a response arrived (any status)
  long status = 0;    // HTTP status; 0 when no response arrived
  std::string error;  // why no response arrived (refused, time-out, bad URL ...)
  std::string body;
  // Reads the body line by line: false at the end.
  bool ReadLine(std::string& line);

 private:
  std::size_t readPos_ = 0;
};

class Http {
 public:
  static constexpr long kDefaultTimeoutMs = 5000;
  // Follows no redirects: a 301 is returned as it is. A time-out of 0 or less (the
  // default) means the setting below; the whole request, connecting included, is bounded by it.
  static HttpResponse Get(const std::string& url, long timeoutMs = 0);
  static void SetTimeoutMs(long timeoutMs);  // the setting used when none is given (> 0)
  static long timeoutMs();
};

}  // namespace engine
