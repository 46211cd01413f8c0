#include "src/connectivity/connection_manager.h"

#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/device_online.h"
#include "engine/net/http.h"

namespace wumblers {

// One request, shared by the manager that started it and the thread that runs it.
struct ConnectionManager::Request {
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  std::string content;  // written by the thread before `done`
};

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The app's request under way, if any (touched on the main thread only).
std::shared_ptr<ConnectionManager::Request>& LastRequest() {
  static std::shared_ptr<ConnectionManager::Request> request;
  return request;
}

}  // namespace

bool ConnectionManager::AnyUnderWay() {
  const auto& last = LastRequest();
  return last && !last->done.load();
}

ConnectionManager::Settings& ConnectionManager::settings() {
  static Settings current;
  return current;
}

void ConnectionManager::OnCreate() {
  instance_ = this;
  webURL = settings().webURL;
  marker = settings().marker;
}

void ConnectionManager::Update() {
  if (request_ && request_->done.load()) {
    std::shared_ptr<Request> finished = std::move(request_);
    Apply(finished->content);
  }
  if (!settings().enabled) return;
  timer += engine::Time::deltaTime();
  // A check due while an earlier manager's request is ending stays due.
  if (checkTime <= timer && (request_ || Check())) timer -= checkTime;
}

void ConnectionManager::OnDestroy() {
  // The request ends on its own thread, soon; nothing of this object is touched.
  if (request_) request_->cancelled = true;
  request_.reset();
}

bool ConnectionManager::Check() {
  if (!settings().enabled || request_ || AnyUnderWay()) return false;
  engine::Log::Debug("Testing connection...");
  if (std::optional<bool> online = engine::DeviceOnline()) {
    Apply(*online ? marker : "");  // the device knows: no request
    return true;
  }
  request_ = std::make_shared<Request>();
  LastRequest() = request_;
  std::thread([request = request_, url = webURL, timeoutMs = settings().timeoutMs] {
    request->content = Fetch(url, timeoutMs, &request->cancelled);
    request->done = true;
  }).detach();
  return true;
}

bool ConnectionManager::GetHtmlFromUri() {
  htmlContent = Fetch(webURL, settings().timeoutMs);
  return htmlContent.find(marker) != std::string::npos;
}

std::string ConnectionManager::Fetch(const std::string& url, long timeoutMs,
                                     const std::atomic<bool>* cancelled) {
  engine::HttpResponse response = engine::Http::Get(url, timeoutMs, kReadLength, cancelled);
  if (!response.ok || response.status < 200 || response.status > 298) return "";
  return response.body.substr(0, kReadLength);
}

void ConnectionManager::Apply(const std::string& content) {
  htmlContent = content;
  connected = htmlContent.find(marker) != std::string::npos;
  engine::Log::Debug(std::string("Connected : ") + TrueFalse(connected));
  if (!connected) {
    DisplayConnectionPanel(true);
    engine::Log::Debug("Connection failed");
  } else {
    DisplayConnectionPanel(false);
    engine::Log::Debug("Connection succeeded");
  }
}

void ConnectionManager::DisplayConnectionPanel(bool enabled) {
  if (engine::GameObject* panel = connectionPanel.get()) panel->SetActive(enabled);
  engine::Log::Debug(std::string("Display connection panel : ") + TrueFalse(enabled));
}

}  // namespace wumblers
