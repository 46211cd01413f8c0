// The menu's online check: every `checkTime` seconds it fetches one web page and looks for a
// marker in the first characters of its body (so a captive portal or an error page counts as
// offline), and shows the notice panel while the device is offline.
//
// The request runs on a worker thread with a bounded time-out, so a slow or silent network
// never stalls a frame; its result is applied on the main thread, in the frame it arrives, in
// the order a synchronous check would take (log, `connected`, panel). Only the first
// kReadLength bytes of the body are read. At most one request is under way in the whole app:
// a check that falls due while this manager's own request runs is skipped, and one that falls
// due while an earlier manager's request is still ending waits for it. A manager that goes
// cancels its request. Where the device itself knows whether it is online (in a web page),
// its answer stands for the request, and no thread is started. The check can be switched
// off: then no request is ever sent and the panel stays hidden.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace wumblers {

class ConnectionManager : public engine::Behaviour {
 public:
  static constexpr std::size_t kReadLength = 80;  // characters of the body that are read

  // What the check fetches, and whether it runs at all: the app's settings.
  struct Settings {
    bool enabled = true;
    std::string webURL = "http://www.google.com/";  // a plain-HTTP home page that carries the marker
    std::string marker = "schema.org/WebPage";
    long timeoutMs = 4000;  // the whole request, connecting included
  };
  static Settings& settings();

  // The last manager created.
  static ConnectionManager* Instance() { return instance_.get(); }

  bool connected = false;
  engine::Ref<engine::GameObject> connectionPanel;
  engine::Ref<engine::GameObject> remoteConfig;  // held for the scene, never read
  std::string webURL;                            // from the settings when the manager is created
  std::string marker;
  std::string htmlContent;
  float checkTime = 30.0f;
  float timer = 30.0f;  // so the first check runs on the first frame

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

  // Starts a check now; its result arrives in a later frame. False when it cannot start
  // yet: a request of the app's is still under way.
  bool Check();
  // One check on the calling thread: fetches the page, fills `htmlContent` and says whether
  // the marker was found.
  bool GetHtmlFromUri();
  void DisplayConnectionPanel(bool enabled);
  // A request is under way.
  bool checking() const { return request_ != nullptr; }
  // A request of any manager's is under way (one that was cancelled may still be ending).
  static bool AnyUnderWay();

  // The first characters of the page's body when its status is 200 to 298; empty otherwise
  // (no answer, time-out, cancelled, any other status, redirects included).
  static std::string Fetch(const std::string& url, long timeoutMs,
                           const std::atomic<bool>* cancelled = nullptr);

  struct Request;

 private:
  void Apply(const std::string& content);

  static inline engine::Ref<ConnectionManager> instance_;
  std::shared_ptr<Request> request_;
};

}  // namespace wumblers
