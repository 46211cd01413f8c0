// A synchronous HTTP GET with a bounded time-out and a bounded body. Every failure is a
// result, not an exception.
#pragma once

#include <atomic>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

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
  static constexpr std::size_t kWholeBody = std::numeric_limits<std::size_t>::max();
  // Follows no redirects: a 301 is returned as it is. A time-out of 0 or less (the
  // default) means the setting below; the whole request, connecting included, is bounded by it.
  // Only the first `maxBodyBytes` of the body are read: the transfer ends there, and the
  // response is whole up to that point. Setting `*cancelled` (from any thread) ends the
  // request within about a second, as an error.
  static HttpResponse Get(const std::string& url, long timeoutMs = 0, std::size_t maxBodyBytes = kWholeBody,
                          const std::atomic<bool>* cancelled = nullptr);
  // The same with a JSON body (POST) and extra header lines ("Authorization: Bearer ...");
  // an empty body with `method` "GET" is a GET with those headers.
  static HttpResponse Send(const std::string& method, const std::string& url, const std::string& jsonBody,
                           const std::vector<std::string>& headers, long timeoutMs = 0,
                           std::size_t maxBodyBytes = kWholeBody,
                           const std::atomic<bool>* cancelled = nullptr);
  static void SetTimeoutMs(long timeoutMs);  // the setting used when none is given (> 0)
  static long timeoutMs();
};

}  // namespace engine
