// GET (and a JSON POST) over libcurl, on the calling thread. The request is bounded by one time-out that
// covers connecting and reading, and its body by a byte count; redirects are returned rather
// than followed, and only http and https URLs are accepted.
#include "engine/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace engine {

namespace {

std::atomic<long> gTimeoutMs{Http::kDefaultTimeoutMs};

bool InitCurlOnce() {
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return result == CURLE_OK;
}

// Where a response's body goes: kept up to a bound, the transfer ended once it is reached.
struct Sink {
  std::string* body = nullptr;
  std::size_t maxBytes = 0;
  bool full = false;  // the bound was reached: the transfer was ended on purpose
  const std::atomic<bool>* cancelled = nullptr;
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
  auto* sink = static_cast<Sink*>(target);
  const std::size_t bytes = size * count;
  const std::size_t room = sink->maxBytes - sink->body->size();
  sink->body->append(data, std::min(bytes, room));
  if (sink->body->size() < sink->maxBytes) return bytes;
  sink->full = true;
  return bytes == room ? bytes + 1 : 0;  // anything but `bytes` ends the transfer
}

// Called by curl at least once a second while a request is under way, and more often while
// data moves: a request whose caller has gone is ended there.
int Progress(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* sink = static_cast<const Sink*>(target);
  return sink->cancelled && sink->cancelled->load() ? 1 : 0;
}

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

void Configure(CURL* curl, const std::string& url, long timeoutMs, Sink& sink, char* errorBuffer) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // No signals: they would disturb the app. The packaged curl resolves names on a thread,
  // so the time-out still bounds name look-ups.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
}

std::string Describe(CURLcode code, const char* errorBuffer) {
  std::string text = curl_easy_strerror(code);
  if (errorBuffer[0] != '\0') text += ": " + std::string(errorBuffer);
  return text;
}

}  // namespace

HttpResponse Http::Get(const std::string& url, long timeoutMs, std::size_t maxBodyBytes,
                       const std::atomic<bool>* cancelled) {
  return Send("GET", url, "", {}, timeoutMs, maxBodyBytes, cancelled);
}

HttpResponse Http::Send(const std::string& method, const std::string& url, const std::string& jsonBody,
                        const std::vector<std::string>& headers, long timeoutMs, std::size_t maxBodyBytes,
                        const std::atomic<bool>* cancelled) {
  HttpResponse response;
  if (timeoutMs <= 0) timeoutMs = Http::timeoutMs();
  if (!InitCurlOnce()) {
    response.error = "the HTTP client could not be initialised";
    return response;
  }
  EasyHandle curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    response.error = "the HTTP client could not be initialised";
    return response;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  Sink sink{&response.body, maxBodyBytes, false, cancelled};
  Configure(curl.get(), url, timeoutMs, sink, errorBuffer);
  curl_slist* lines = nullptr;
  auto addHeader = [&](const std::string& line) {
    if (curl_slist* grown = curl_slist_append(lines, line.c_str())) lines = grown;
  };
  for (const auto& line : headers) addHeader(line);
  if (method != "GET") addHeader("Content-Type: application/json");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(lines, &curl_slist_free_all);
  if (method != "GET") {
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, jsonBody.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(jsonBody.size()));
  }
  if (headerList) curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headerList.get());
  CURLcode code = curl_easy_perform(curl.get());
  if (code == CURLE_WRITE_ERROR && sink.full) code = CURLE_OK;  // as much as was wanted
  if (code != CURLE_OK) {
    response.error = code == CURLE_ABORTED_BY_CALLBACK
                         ? method + " " + url + " was cancelled"
                         : method + " " + url + " failed: " + Describe(code, errorBuffer);
    response.body.clear();
    return response;
  }
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
  response.ok = true;
  return response;
}

void Http::SetTimeoutMs(long timeoutMs) { gTimeoutMs = timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs; }

long Http::timeoutMs() { return gTimeoutMs; }

}  // namespace engine
