// GET over libcurl, on the calling thread. The request is bounded by one time-out that
// covers connecting and reading, redirects are returned rather than followed, and only
// http and https URLs are accepted.
#include "engine/net/http.h"

#include <curl/curl.h>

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

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

void Configure(CURL* curl, const std::string& url, long timeoutMs, std::string& body, char* errorBuffer) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // No signals: they would disturb the app. The packaged curl resolves names on a thread,
  // so the time-out still bounds name look-ups.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
}

std::string Describe(CURLcode code, const char* errorBuffer) {
  std::string text = curl_easy_strerror(code);
  if (errorBuffer[0] != '\0') text += ": " + std::string(errorBuffer);
  return text;
}

}  // namespace

HttpResponse Http::Get(const std::string& url, long timeoutMs) {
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
  Configure(curl.get(), url, timeoutMs, response.body, errorBuffer);
  CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) {
    response.error = "GET " + url + " failed: " + Describe(code, errorBuffer);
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
