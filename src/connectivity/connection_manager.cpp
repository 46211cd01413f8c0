#include "src/connectivity/connection_manager.h"

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/device_online.h"
#include "engine/net/http.h"

namespace wumblers {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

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
  if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    Apply(pending_.get());
  }
  if (!settings().enabled) return;
  timer += engine::Time::deltaTime();
  if (checkTime <= timer) {
    Check();
    timer -= checkTime;
  }
}

void ConnectionManager::OnDestroy() {
  // A request still under way finishes on its own thread; nothing of this object is touched.
  if (pending_.valid()) {
    std::thread([pending = std::move(pending_)]() mutable { pending.wait(); }).detach();
  }
}

void ConnectionManager::Check() {
  if (!settings().enabled || pending_.valid()) return;
  engine::Log::Debug("Testing connection...");
  if (std::optional<bool> online = engine::DeviceOnline()) {
    Apply(*online ? marker : "");  // the device knows: no request
    return;
  }
  pending_ = std::async(std::launch::async, &ConnectionManager::Fetch, webURL, settings().timeoutMs);
}

bool ConnectionManager::GetHtmlFromUri() {
  htmlContent = Fetch(webURL, settings().timeoutMs);
  return htmlContent.find(marker) != std::string::npos;
}

std::string ConnectionManager::Fetch(const std::string& url, long timeoutMs) {
  engine::HttpResponse response = engine::Http::Get(url, timeoutMs);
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
