// The web build has no HTTP client of its own (no libcurl): a request answers with an error.
// The page learns whether it is online from the browser (DeviceOnline).
#include "engine/net/http.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<long> gTimeoutMs{Http::kDefaultTimeoutMs};
}

HttpResponse Http::Get(const std::string&, long, std::size_t, const std::atomic<bool>*) {
  HttpResponse response;
  response.error = "no HTTP requests from the web page";
  return response;
}

HttpResponse Http::Send(const std::string&, const std::string&, const std::string&,
                        const std::vector<std::string>&, long, std::size_t, const std::atomic<bool>*) {
  HttpResponse response;
  response.error = "no HTTP requests from the web page";
  return response;
}

void Http::SetTimeoutMs(long timeoutMs) { gTimeoutMs = timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs; }

long Http::timeoutMs() { return gTimeoutMs; }

}  // namespace engine
