#include "src/classroom_link/classroom_link.h"

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/storage/key_value_store.h"

namespace wumblers {

namespace {

using nlohmann::json;

constexpr std::size_t kBatch = 50;
constexpr long kRequestMs = 10000;
constexpr std::chrono::milliseconds kFirstPause{1000};
constexpr std::chrono::seconds kAssignmentEvery{60};

struct Link {
  Link() = default;
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;
  // A program that ends without Stop (one that failed to start) still ends its sender.
  ~Link() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      cancelled = true;
    }
    wake.notify_all();
    if (sender.joinable()) sender.join();
    if (db) sqlite3_close(db);
  }

  std::mutex mutex;  // the database handle, the status and the flags below
  std::condition_variable wake;
  sqlite3* db = nullptr;
  std::filesystem::path file;
  std::thread sender;
  bool stopping = false;
  bool poked = false;    // an answer was queued: send it without waiting for the next round
  bool joining = false;  // a join was asked for: even a pause after a failure ends
  std::atomic<bool> cancelled{false};
  std::chrono::milliseconds longestPause{std::chrono::minutes(5)};
  std::string trouble;
};

Link& L() {
  static Link link;
  return link;
}

bool Run(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The link's own file in the app's data folder, beside the store: made by the first join, so
// that a device that never joined a class never opens it.
std::filesystem::path LinkFile() {
  return engine::KeyValueStore::filePath().parent_path() / "classroom.sqlite";
}

bool Linked() {
  Link& l = L();
  if (l.db && l.file == LinkFile()) return true;
  std::error_code ec;
  return std::filesystem::exists(LinkFile(), ec);
}

// The link's tables; the caller holds the mutex. None when the file cannot be opened (logged):
// answers are then not queued for the class.
sqlite3* Db() {
  Link& l = L();
  auto file = LinkFile();
  if (l.db && l.file == file) return l.db;
  if (l.db) sqlite3_close(l.db);
  l.db = nullptr;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  sqlite3* db = nullptr;
  if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) {
    engine::Log::Error("classroom: cannot open " + file.string());
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  if (!Run(
          db,
          "CREATE TABLE IF NOT EXISTS classroom_settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
          "CREATE TABLE IF NOT EXISTS classroom_outbox(seq INTEGER PRIMARY KEY AUTOINCREMENT, event TEXT NOT "
          "NULL);")) {
    engine::Log::Error(std::string("classroom: ") + sqlite3_errmsg(db));
    sqlite3_close(db);
    return nullptr;
  }
  l.db = db;
  l.file = file;
  return db;
}

struct Statement {
  explicit Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& Bind(int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, std::int64_t n) {
    sqlite3_bind_int64(s, i, n);
    return *this;
  }
  bool Step() { return s && sqlite3_step(s) == SQLITE_ROW; }
  bool Done() { return s && sqlite3_step(s) == SQLITE_DONE; }
  std::string Text(int c) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return t ? t : "";
  }
  std::int64_t Int(int c) { return sqlite3_column_int64(s, c); }
  sqlite3_stmt* s = nullptr;
};

std::string Setting(sqlite3* db, const std::string& key) {
  Statement q(db, "SELECT value FROM classroom_settings WHERE key = ?1");
  q.Bind(1, key);
  return q.Step() ? q.Text(0) : "";
}

void SetSetting(sqlite3* db, const std::string& key, const std::string& value) {
  Statement q(
      db,
      "INSERT INTO classroom_settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
      "excluded.value");
  q.Bind(1, key).Bind(2, value).Done();
}

std::string RandomHex(std::size_t digits) {
  static std::mutex mutex;
  static std::mt19937_64 random{std::random_device{}()};
  static const char* hex = "0123456789abcdef";
  std::lock_guard lock(mutex);
  std::string text;
  for (std::size_t i = 0; i < digits; ++i) text += hex[random() % 16];
  return text;
}

// A random (version 4) UUID.
std::string NewUuid() {
  std::string id = RandomHex(32);
  id[12] = '4';
  id[16] = "89ab"[std::stoi(id.substr(16, 1), nullptr, 16) % 4];
  return id.substr(0, 8) + "-" + id.substr(8, 4) + "-" + id.substr(12, 4) + "-" + id.substr(16, 4) + "-" +
         id.substr(20);
}

std::vector<std::string> Authorised(const std::string& token) { return {"Authorization: Bearer " + token}; }

std::string Describe(const engine::HttpResponse& r) {
  if (!r.ok) return r.error;
  json body = json::parse(r.body, nullptr, false);
  std::string why = body.is_object() && body.contains("error") && body["error"].is_string()
                        ? body["error"].get<std::string>()
                        : r.body.substr(0, 200);
  return "the server answered " + std::to_string(r.status) + ": " + why;
}

// One round of the sender: a pending join, then one batch, then (now and then) the
// assignment. True when there is more to do at once; false to pause (nothing to send, or a
// failure, in which case `failed` is set).
bool SendRound(bool& failed, std::chrono::steady_clock::time_point& nextAssignment) {
  Link& l = L();
  std::string server, token, code, name, deviceChild;
  std::vector<std::pair<std::int64_t, std::string>> batch;
  {
    std::lock_guard lock(l.mutex);
    sqlite3* db = Db();
    if (!db) return false;
    server = Setting(db, "server");
    token = Setting(db, "token");
    code = Setting(db, "code");
    name = Setting(db, "child_name");
    deviceChild = Setting(db, "device_child");
    if (server.empty()) return false;
    if (token.empty() && deviceChild.empty()) {
      deviceChild = RandomHex(32);
      SetSetting(db, "device_child", deviceChild);
    }
    if (name.empty()) name = "Child " + deviceChild.substr(0, 4);
    Statement q(db, "SELECT seq, event FROM classroom_outbox ORDER BY seq LIMIT ?1");
    q.Bind(1, static_cast<std::int64_t>(kBatch));
    while (q.Step()) batch.emplace_back(q.Int(0), q.Text(1));
  }
  auto fail = [&](const std::string& why) {
    std::lock_guard lock(l.mutex);
    if (why != l.trouble) engine::Log::Warning("classroom: " + why);
    l.trouble = why;
    failed = true;
    return false;
  };
  if (token.empty()) {
    json join = {{"code", code}, {"child", {{"id", deviceChild}, {"name", name}}}};
    auto r =
        engine::Http::Send("POST", server + "/api/join", join.dump(), {}, kRequestMs, 1 << 16, &l.cancelled);
    json body = json::parse(r.body, nullptr, false);
    if (!r.ok || r.status != 200 || !body.is_object() || !body.contains("device_token"))
      return fail(Describe(r));
    std::lock_guard lock(l.mutex);
    if (sqlite3* db = Db()) {
      SetSetting(db, "token", body["device_token"].get<std::string>());
      SetSetting(db, "class_name", body.value("class", std::string()));
    }
    l.trouble.clear();
    return true;
  }
  if (!batch.empty()) {
    json events = json::array();
    for (const auto& [seq, event] : batch) events.push_back(json::parse(event, nullptr, false));
    auto r = engine::Http::Send("POST", server + "/api/events", json{{"events", events}}.dump(),
                                Authorised(token), kRequestMs, 1 << 16, &l.cancelled);
    if (r.ok && r.status == 401) {
      // The teacher removed the child, or the server forgot the device: join again.
      std::lock_guard lock(l.mutex);
      if (sqlite3* db = Db()) SetSetting(db, "token", "");
    }
    if (!r.ok || r.status != 200) return fail(Describe(r));
    std::lock_guard lock(l.mutex);
    if (sqlite3* db = Db()) {
      Statement done(db, "DELETE FROM classroom_outbox WHERE seq <= ?1");
      done.Bind(1, batch.back().first).Done();
      SetSetting(db, "last_sent", std::to_string(std::time(nullptr)));
    }
    l.trouble.clear();
    if (batch.size() == kBatch) return true;
  }
  if (std::chrono::steady_clock::now() >= nextAssignment) {
    auto r = engine::Http::Send("GET", server + "/api/assignment", "", Authorised(token), kRequestMs, 1 << 16,
                                &l.cancelled);
    json body = json::parse(r.body, nullptr, false);
    if (!r.ok || r.status != 200 || !body.is_object() || !body.contains("items")) return fail(Describe(r));
    nextAssignment = std::chrono::steady_clock::now() + kAssignmentEvery;
    std::lock_guard lock(l.mutex);
    if (sqlite3* db = Db()) SetSetting(db, "assignment", body["items"].dump());
  }
  return false;
}

void SenderLoop() {
  Link& l = L();
  {
    // Not in a class: the thread waits for a join.
    std::unique_lock lock(l.mutex);
    if (!Linked()) l.wake.wait(lock, [&] { return l.stopping || l.joining; });
    if (l.stopping) return;
  }
  auto pause = kFirstPause;
  auto nextAssignment = std::chrono::steady_clock::now();
  for (;;) {
    bool failed = false;
    bool more = SendRound(failed, nextAssignment);
    std::unique_lock lock(l.mutex);
    if (l.stopping) return;
    if (more) continue;
    if (failed) {
      l.wake.wait_for(lock, pause, [&] { return l.stopping || l.joining; });
      pause = std::min(l.longestPause, pause * 2);
    } else {
      pause = kFirstPause;
      // Woken by a new answer or a join; now and then for the assignment.
      l.wake.wait_for(lock, kAssignmentEvery, [&] { return l.stopping || l.poked || l.joining; });
    }
    if (l.stopping) return;
    if (l.joining) pause = kFirstPause;
    l.poked = l.joining = false;
  }
}

}  // namespace

void ClassroomLink::Join(const std::string& server, const std::string& code, const std::string& childName) {
  Link& l = L();
  {
    std::lock_guard lock(l.mutex);
    sqlite3* db = Db();
    if (!db) return;
    std::string base = server;
    while (!base.empty() && base.back() == '/') base.pop_back();
    SetSetting(db, "server", base);
    SetSetting(db, "code", code);
    SetSetting(db, "child_name", childName);
    SetSetting(db, "token", "");
    l.trouble.clear();
    l.joining = true;
  }
  l.wake.notify_all();
}

void ClassroomLink::Leave() {
  std::lock_guard lock(L().mutex);
  if (sqlite3* db = Db())
    Run(db, "DELETE FROM classroom_settings WHERE key <> 'device_child'; DELETE FROM classroom_outbox;");
}

void ClassroomLink::Record(const std::string& kind, const std::string& activity, int level, int question,
                           bool firstTry, std::int64_t millis) {
  Link& l = L();
  {
    std::lock_guard lock(l.mutex);
    if (!Linked()) return;
    sqlite3* db = Db();
    if (!db || Setting(db, "server").empty()) return;
    json event = {{"id", NewUuid()},      {"kind", kind},
                  {"activity", activity}, {"level", level},
                  {"question", question}, {"first_try", firstTry},
                  {"millis", millis},     {"time", static_cast<std::int64_t>(std::time(nullptr))}};
    Statement q(db, "INSERT INTO classroom_outbox(event) VALUES(?1)");
    if (!q.Bind(1, event.dump()).Done()) engine::Log::Error(std::string("classroom: ") + sqlite3_errmsg(db));
    l.poked = true;
  }
  l.wake.notify_all();
}

ClassroomLink::Status ClassroomLink::status() {
  Link& l = L();
  std::lock_guard lock(l.mutex);
  Status s;
  if (!Linked()) return s;
  sqlite3* db = Db();
  if (!db) return s;
  s.server = Setting(db, "server");
  s.joined = !s.server.empty() && !Setting(db, "token").empty();
  s.code = Setting(db, "code");
  s.className = Setting(db, "class_name");
  s.childName = Setting(db, "child_name");
  std::string last = Setting(db, "last_sent");
  s.lastSent = last.empty() ? 0 : std::stoll(last);
  Statement q(db, "SELECT count(*) FROM classroom_outbox");
  if (q.Step()) s.waiting = static_cast<std::size_t>(q.Int(0));
  s.trouble = l.trouble;
  return s;
}

std::vector<ClassroomLink::Item> ClassroomLink::Assignment() {
  std::string text;
  {
    std::lock_guard lock(L().mutex);
    if (!Linked()) return {};
    if (sqlite3* db = Db()) text = Setting(db, "assignment");
  }
  std::vector<Item> items;
  json list = json::parse(text, nullptr, false);
  if (!list.is_array()) return items;
  for (const auto& item : list) {
    if (item.is_object() && item.value("activity", json()).is_string() &&
        item.value("level", json()).is_number_integer()) {
      items.push_back({item["activity"].get<std::string>(), item["level"].get<int>()});
    }
  }
  return items;
}

void ClassroomLink::Start() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A page without threads sends nothing: its answers stay in the device's own store.
  return;
#endif
  Link& l = L();
  std::lock_guard lock(l.mutex);
  if (l.sender.joinable()) return;
  l.stopping = false;
  l.cancelled = false;
  l.sender = std::thread(SenderLoop);
}

void ClassroomLink::Stop() {
  Link& l = L();
  {
    std::lock_guard lock(l.mutex);
    l.stopping = true;
    l.cancelled = true;
  }
  l.wake.notify_all();
  if (l.sender.joinable()) l.sender.join();
}

void ClassroomLink::SetLongestPause(std::chrono::milliseconds pause) {
  std::lock_guard lock(L().mutex);
  L().longestPause = pause;
}

void ClassroomLink::Close() {
  std::lock_guard lock(L().mutex);
  if (L().db) sqlite3_close(L().db);
  L().db = nullptr;
}

}  // namespace wumblers
