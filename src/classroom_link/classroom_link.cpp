#include "src/classroom_link/classroom_link.h"

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/storage/key_value_store.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace wumblers {

namespace {

using nlohmann::json;

constexpr std::size_t kBatch = 50;
constexpr long kRequestMs = 10000;
constexpr std::chrono::milliseconds kFirstPause{1000};
constexpr std::chrono::seconds kAssignmentEvery{60};
constexpr std::int64_t kOlderFilesChild = 0;  // the app's children count from 1

// One request of the sender, and what its reply settles.
struct Request {
  enum class Kind { Join, Events, Assignment };
  Kind kind = Kind::Join;
  std::int64_t child = 0;
  std::string method, url, body, token;
  std::string tokenFor;      // Join: the server and code the token will be for
  std::int64_t lastSeq = 0;  // Events: the newest answer of the batch
};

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
  std::map<std::int64_t, std::string> trouble;  // of each child
  std::map<std::int64_t, long> refused;         // the status of a child's join the server refused
  std::map<std::int64_t, std::chrono::steady_clock::time_point> nextAssignment;  // none: due now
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

// A file of the time when the device joined as one child (its keys in the settings, its
// answers without a child) becomes the device's class, with that child as child 0 (no child of
// the app's own store) while their answers still wait or the class knows them.
bool Upgrade(sqlite3* db) {
  if (!Run(db, "BEGIN IMMEDIATE")) return false;
  bool ok = true;
  {
    Statement hasChild(db, "SELECT child FROM classroom_outbox LIMIT 0");
    if (!hasChild.s) ok = Run(db, "ALTER TABLE classroom_outbox ADD COLUMN child INTEGER NOT NULL DEFAULT 0");
  }
  bool waiting = false;
  if (ok) {
    Statement q(db, "SELECT 1 FROM classroom_outbox WHERE child = 0 LIMIT 1");
    waiting = q.Step();
  }
  if (ok && (waiting || !Setting(db, "token").empty())) {
    std::string server = Setting(db, "server"), code = Setting(db, "code");
    std::string last = Setting(db, "last_sent");
    Statement q(db,
                "INSERT OR IGNORE INTO classroom_children(child, remote, token, token_for, class_name, "
                "last_sent, assignment) VALUES(0, ?1, ?2, ?3, ?4, ?5, ?6)");
    q.Bind(1, Setting(db, "device_child"))
        .Bind(2, Setting(db, "token"))
        .Bind(3, server + "\n" + code)
        .Bind(4, Setting(db, "class_name"))
        .Bind(5, static_cast<std::int64_t>(last.empty() ? 0 : std::stoll(last)))
        .Bind(6, Setting(db, "assignment"));
    ok = q.Done();
  }
  if (ok)
    ok = Run(
        db,
        "DELETE FROM classroom_settings WHERE key IN ('device_child', 'token', 'class_name', 'last_sent', "
        "'assignment')");
  return Run(db, ok ? "COMMIT" : "ROLLBACK") && ok;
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
          "NULL, child INTEGER NOT NULL DEFAULT 0);"
          "CREATE TABLE IF NOT EXISTS classroom_children(child INTEGER PRIMARY KEY, name TEXT NOT NULL "
          "DEFAULT '', server TEXT NOT NULL DEFAULT '', code TEXT NOT NULL DEFAULT '', remote TEXT NOT NULL "
          "DEFAULT '', token TEXT NOT NULL DEFAULT '', token_for TEXT NOT NULL DEFAULT '', class_name TEXT "
          "NOT "
          "NULL DEFAULT '', last_sent INTEGER NOT NULL DEFAULT 0, assignment TEXT NOT NULL DEFAULT '');") ||
      !Upgrade(db)) {
    engine::Log::Error(std::string("classroom: ") + sqlite3_errmsg(db));
    sqlite3_close(db);
    return nullptr;
  }
  l.db = db;
  l.file = file;
  return db;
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

std::string Describe(long status, const std::string& error, const std::string& text) {
  if (status == 0) return error;
  json body = json::parse(text, nullptr, false);
  std::string why = body.is_object() && body.contains("error") && body["error"].is_string()
                        ? body["error"].get<std::string>()
                        : text.substr(0, 200);
  return "the server answered " + std::to_string(status) + ": " + why;
}

// A child's row and the class they are in: their own, else the device's.
struct Member {
  std::int64_t child = 0;
  std::string name, remote, token, tokenFor, className, assignment;
  std::int64_t lastSent = 0;
  std::string server, code;
  bool own = false;
  std::string classKey() const { return server + "\n" + code; }
  bool joined() const { return !server.empty() && !token.empty() && tokenFor == classKey(); }
};

std::vector<Member> Members(sqlite3* db, std::optional<std::int64_t> only = std::nullopt) {
  const std::string deviceServer = Setting(db, "server"), deviceCode = Setting(db, "code");
  Statement q(db,
              "SELECT child, name, server, code, remote, token, token_for, class_name, last_sent, assignment "
              "FROM classroom_children WHERE ?1 IS NULL OR child = ?1 ORDER BY child");
  if (only) q.Bind(1, *only);
  std::vector<Member> members;
  while (q.Step()) {
    Member m;
    m.child = q.Int(0);
    m.name = q.Text(1);
    m.server = q.Text(2);
    m.code = q.Text(3);
    m.remote = q.Text(4);
    m.token = q.Text(5);
    m.tokenFor = q.Text(6);
    m.className = q.Text(7);
    m.lastSent = q.Int(8);
    m.assignment = q.Text(9);
    m.own = !m.server.empty();
    if (!m.own) {
      m.server = deviceServer;
      m.code = deviceCode;
    }
    members.push_back(std::move(m));
  }
  return members;
}

void EnsureChild(sqlite3* db, std::int64_t child) {
  Statement q(db, "INSERT OR IGNORE INTO classroom_children(child) VALUES(?1)");
  q.Bind(1, child).Done();
}

// Answers still waiting of children left without a class go: there is nowhere to send them.
void DropUnsendable(sqlite3* db) {
  for (const Member& m : Members(db)) {
    if (!m.server.empty()) continue;
    Statement q(db, "DELETE FROM classroom_outbox WHERE child = ?1");
    q.Bind(1, m.child).Done();
  }
}

// What the sender does next: a child in a class the server has not met joins it, then the
// oldest answers go (the oldest child's batch), then a list for today that is due is fetched.
// None: nothing to do now.
std::optional<Request> NextRequest() {
  Link& l = L();
  std::lock_guard lock(l.mutex);
  if (!Linked()) return std::nullopt;
  sqlite3* db = Db();
  if (!db) return std::nullopt;
  const std::vector<Member> members = Members(db);
  for (const Member& m : members) {
    if (m.server.empty() || m.joined()) continue;
    std::string remote = m.remote;
    if (remote.empty()) {
      remote = RandomHex(32);
      Statement q(db, "UPDATE classroom_children SET remote = ?1 WHERE child = ?2");
      q.Bind(1, remote).Bind(2, m.child).Done();
    }
    std::string name = !m.name.empty() ? m.name : "Child " + remote.substr(0, 4);
    Request r;
    r.kind = Request::Kind::Join;
    r.child = m.child;
    r.method = "POST";
    r.url = m.server + "/api/join";
    r.body = json{{"code", m.code}, {"child", {{"id", remote}, {"name", name}}}}.dump();
    r.tokenFor = m.classKey();
    return r;
  }
  auto member = [&](std::int64_t child) -> const Member* {
    for (const Member& m : members)
      if (m.child == child && m.joined()) return &m;
    return nullptr;
  };
  {
    Statement oldest(db, "SELECT child FROM classroom_outbox ORDER BY seq LIMIT 1");
    if (oldest.Step()) {
      if (const Member* m = member(oldest.Int(0))) {
        Statement q(db, "SELECT seq, event FROM classroom_outbox WHERE child = ?1 ORDER BY seq LIMIT ?2");
        q.Bind(1, m->child).Bind(2, static_cast<std::int64_t>(kBatch));
        json events = json::array();
        Request r;
        while (q.Step()) {
          r.lastSeq = q.Int(0);
          events.push_back(json::parse(q.Text(1), nullptr, false));
        }
        r.kind = Request::Kind::Events;
        r.child = m->child;
        r.method = "POST";
        r.url = m->server + "/api/events";
        r.body = json{{"events", events}}.dump();
        r.token = m->token;
        return r;
      }
    }
  }
  const auto now = std::chrono::steady_clock::now();
  for (const Member& m : members) {
    if (!m.joined() || m.child == kOlderFilesChild) continue;
    auto due = l.nextAssignment.find(m.child);
    if (due != l.nextAssignment.end() && due->second > now) continue;
    Request r;
    r.kind = Request::Kind::Assignment;
    r.child = m.child;
    r.method = "GET";
    r.url = m.server + "/api/assignment";
    r.token = m.token;
    return r;
  }
  return std::nullopt;
}

// Settles a reply (status 0: none came, `error` says why). False when the request failed: the
// sender pauses before it tries again.
bool Handle(const Request& r, long status, const std::string& error, const std::string& text) {
  Link& l = L();
  std::lock_guard lock(l.mutex);
  sqlite3* db = Db();
  if (!db) return false;
  json body = json::parse(text, nullptr, false);
  auto fail = [&] {
    std::string why = Describe(status, error, text);
    if (why != l.trouble[r.child]) engine::Log::Warning("classroom: " + why);
    l.trouble[r.child] = why;
    if (r.kind == Request::Kind::Join && status >= 400 && status < 500) l.refused[r.child] = status;
    // The teacher removed the child, or the server forgot the device: join again.
    if (status == 401) {
      Statement q(db, "UPDATE classroom_children SET token = '' WHERE child = ?1");
      q.Bind(1, r.child).Done();
    }
    return false;
  };
  if (status != 200 || !body.is_object()) return fail();
  switch (r.kind) {
    case Request::Kind::Join: {
      if (!body.contains("device_token") || !body["device_token"].is_string()) return fail();
      Statement q(
          db,
          "UPDATE classroom_children SET token = ?1, token_for = ?2, class_name = ?3, assignment = '' "
          "WHERE child = ?4");
      q.Bind(1, body["device_token"].get<std::string>())
          .Bind(2, r.tokenFor)
          .Bind(3, body.value("class", std::string()))
          .Bind(4, r.child)
          .Done();
      l.nextAssignment.erase(r.child);
      break;
    }
    case Request::Kind::Events: {
      Statement done(db, "DELETE FROM classroom_outbox WHERE child = ?1 AND seq <= ?2");
      done.Bind(1, r.child).Bind(2, r.lastSeq).Done();
      Statement sent(db, "UPDATE classroom_children SET last_sent = ?1 WHERE child = ?2");
      sent.Bind(1, static_cast<std::int64_t>(std::time(nullptr))).Bind(2, r.child).Done();
      break;
    }
    case Request::Kind::Assignment: {
      if (!body.contains("items")) return fail();
      Statement q(db, "UPDATE classroom_children SET assignment = ?1 WHERE child = ?2");
      q.Bind(1, body["items"].dump()).Bind(2, r.child).Done();
      l.nextAssignment[r.child] = std::chrono::steady_clock::now() + kAssignmentEvery;
      break;
    }
  }
  l.trouble.erase(r.child);
  l.refused.erase(r.child);
  return true;
}

void SenderLoop() {
  Link& l = L();
  auto pause = kFirstPause;
  for (;;) {
    std::optional<Request> request = NextRequest();
    if (request) {
      std::vector<std::string> headers;
      if (!request->token.empty()) headers.push_back("Authorization: Bearer " + request->token);
      auto reply = engine::Http::Send(request->method, request->url, request->body, headers, kRequestMs,
                                      1 << 16, &l.cancelled);
      bool ok = Handle(*request, reply.ok ? reply.status : 0, reply.error, reply.body);
      std::unique_lock lock(l.mutex);
      if (l.stopping) return;
      if (ok) {
        pause = kFirstPause;
        continue;
      }
      l.wake.wait_for(lock, pause, [&] { return l.stopping || l.joining; });
      pause = l.joining ? kFirstPause : std::min(l.longestPause, pause * 2);
      l.joining = false;
      continue;
    }
    std::unique_lock lock(l.mutex);
    if (l.stopping) return;
    // Woken by a new answer or a join; now and then for the list for today.
    l.wake.wait_for(lock, kAssignmentEvery, [&] { return l.stopping || l.poked || l.joining; });
    if (l.stopping) return;
    l.poked = l.joining = false;
  }
}

void Wake(bool joining) {
  Link& l = L();
  {
    std::lock_guard lock(l.mutex);
    if (joining) l.joining = true;
    l.poked = true;
  }
  l.wake.notify_all();
}

std::string Base(std::string server) {
  while (!server.empty() && server.back() == '/') server.pop_back();
  return server;
}

#ifdef __EMSCRIPTEN__
// The web page's sender: one request at a time with the browser's fetch, its reply handed
// back to wumblers_classroom_reply; the pauses counted on the page's clock.
struct WebSender {
  bool started = false;
  int next = 0;
  std::optional<std::pair<int, Request>> inFlight;
  double tryAt = 0.0;  // ms on the page's clock
  std::chrono::milliseconds pause = kFirstPause;
};
WebSender& Web() {
  static WebSender web;
  return web;
}

// clang-format off
EM_JS(void, wumblersClassroomFetch, (int id, const char* method, const char* url, const char* body,
                                     const char* token, int timeoutMs), {
  const reply = (status, text, error) => Module.ccall("wumblers_classroom_reply", null,
      ["number", "number", "string", "string"], [id, status, text, error]);
  const headers = {"Content-Type": "application/json"};
  const bearer = UTF8ToString(token);
  if (bearer) headers["Authorization"] = "Bearer " + bearer;
  const init = {method: UTF8ToString(method), headers: headers, cache: "no-store"};
  if (init.method !== "GET") init.body = UTF8ToString(body);
  const abort = new AbortController();
  init.signal = abort.signal;
  const timer = setTimeout(() => abort.abort(), timeoutMs);
  fetch(UTF8ToString(url), init)
      .then((response) => response.text().then((text) => { clearTimeout(timer); reply(response.status, text, ""); }))
      .catch((e) => { clearTimeout(timer); reply(0, "", String((e && e.message) || e)); });
});
// clang-format on
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void wumblers_classroom_reply(int id, int status, const char* text,
                                                              const char* error) {
  WebSender& web = Web();
  if (!web.inFlight || web.inFlight->first != id) return;
  Request request = std::move(web.inFlight->second);
  web.inFlight.reset();
  bool ok = Handle(request, status, error ? error : "", text ? text : "");
  const double now = emscripten_get_now();
  if (ok) {
    web.pause = kFirstPause;
    web.tryAt = now;
  } else {
    web.tryAt = now + static_cast<double>(web.pause.count());
    std::lock_guard lock(L().mutex);
    web.pause = std::min(L().longestPause, web.pause * 2);
  }
}
#endif

void ClassroomLink::Pump() {
#ifdef __EMSCRIPTEN__
  WebSender& web = Web();
  if (!web.started || web.inFlight) return;
  const double now = emscripten_get_now();
  {
    Link& l = L();
    std::lock_guard lock(l.mutex);
    // A join ends a pause; a new answer goes at once unless the server is away.
    if (l.joining) {
      web.pause = kFirstPause;
      web.tryAt = now;
    } else if (l.poked && web.pause == kFirstPause) {
      web.tryAt = std::min(web.tryAt, now);
    }
    l.joining = l.poked = false;
  }
  if (now < web.tryAt) return;
  std::optional<Request> request = NextRequest();
  if (!request) {
    web.tryAt = now + 1000.0;  // looked at again in a second (a list for today falls due)
    return;
  }
  const int id = ++web.next;
  wumblersClassroomFetch(id, request->method.c_str(), request->url.c_str(), request->body.c_str(),
                         request->token.c_str(), static_cast<int>(kRequestMs));
  web.inFlight.emplace(id, std::move(*request));
#endif
}

void ClassroomLink::Join(const std::string& server, const std::string& code) {
  {
    std::lock_guard lock(L().mutex);
    sqlite3* db = Db();
    if (!db) return;
    SetSetting(db, "server", Base(server));
    SetSetting(db, "code", code);
    L().trouble.clear();
    L().refused.clear();
  }
  Wake(true);
}

void ClassroomLink::JoinChild(std::int64_t child, const std::string& server, const std::string& code) {
  {
    std::lock_guard lock(L().mutex);
    sqlite3* db = Db();
    if (!db) return;
    EnsureChild(db, child);
    Statement q(db, "UPDATE classroom_children SET server = ?1, code = ?2 WHERE child = ?3");
    q.Bind(1, Base(server)).Bind(2, code).Bind(3, child).Done();
    L().trouble.erase(child);
    L().refused.erase(child);
  }
  Wake(true);
}

void ClassroomLink::Leave() {
  std::lock_guard lock(L().mutex);
  if (!Linked()) return;
  if (sqlite3* db = Db()) {
    Run(db, "DELETE FROM classroom_settings WHERE key IN ('server', 'code', 'child_name')");
    DropUnsendable(db);
  }
}

void ClassroomLink::LeaveChild(std::int64_t child) {
  {
    std::lock_guard lock(L().mutex);
    if (!Linked()) return;
    sqlite3* db = Db();
    if (!db) return;
    Statement q(db, "UPDATE classroom_children SET server = '', code = '' WHERE child = ?1");
    q.Bind(1, child).Done();
    DropUnsendable(db);
    L().trouble.erase(child);
    L().refused.erase(child);
  }
  Wake(true);
}

void ClassroomLink::Present(std::int64_t child, const std::string& name) {
  {
    std::lock_guard lock(L().mutex);
    if (!Linked()) return;
    sqlite3* db = Db();
    if (!db) return;
    EnsureChild(db, child);
    // A new name reaches a class only when the child joins one again.
    Statement q(db, "UPDATE classroom_children SET name = ?1 WHERE child = ?2 AND ?1 <> ''");
    q.Bind(1, name).Bind(2, child).Done();
  }
  Wake(false);
}

void ClassroomLink::Record(std::int64_t child, const std::string& kind, const std::string& activity,
                           int level, int question, bool firstTry, std::int64_t millis) {
  {
    std::lock_guard lock(L().mutex);
    if (!Linked()) return;
    sqlite3* db = Db();
    if (!db) return;
    EnsureChild(db, child);
    std::vector<Member> m = Members(db, child);
    if (m.empty() || m[0].server.empty()) return;
    json event = {{"id", NewUuid()},      {"kind", kind},
                  {"activity", activity}, {"level", level},
                  {"question", question}, {"first_try", firstTry},
                  {"millis", millis},     {"time", static_cast<std::int64_t>(std::time(nullptr))}};
    Statement q(db, "INSERT INTO classroom_outbox(event, child) VALUES(?1, ?2)");
    if (!q.Bind(1, event.dump()).Bind(2, child).Done())
      engine::Log::Error(std::string("classroom: ") + sqlite3_errmsg(db));
  }
  Wake(false);
}

ClassroomLink::Status ClassroomLink::status(std::int64_t child) {
  Link& l = L();
  std::lock_guard lock(l.mutex);
  Status s;
  if (!Linked()) return s;
  sqlite3* db = Db();
  if (!db) return s;
  std::vector<Member> found = Members(db, child);
  Member m = found.empty() ? Member{} : found[0];
  if (found.empty()) {
    m.server = Setting(db, "server");
    m.code = Setting(db, "code");
  }
  s.server = m.server;
  s.code = m.code;
  s.own = m.own;
  s.joined = m.joined();
  s.className = s.joined ? m.className : "";
  s.childName = m.name;
  s.lastSent = m.lastSent;
  Statement q(db, "SELECT count(*) FROM classroom_outbox WHERE child = ?1");
  q.Bind(1, child);
  if (q.Step()) s.waiting = static_cast<std::size_t>(q.Int(0));
  if (auto t = l.trouble.find(child); t != l.trouble.end()) s.trouble = t->second;
  if (auto r = l.refused.find(child); r != l.refused.end()) s.refused = r->second;
  return s;
}

std::vector<ClassroomLink::Item> ClassroomLink::Assignment(std::int64_t child) {
  std::string text;
  {
    std::lock_guard lock(L().mutex);
    if (!Linked()) return {};
    sqlite3* db = Db();
    if (!db) return {};
    std::vector<Member> m = Members(db, child);
    if (m.empty() || !m[0].joined()) return {};
    text = m[0].assignment;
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
#ifdef __EMSCRIPTEN__
  Web().started = true;
  return;
#else
  Link& l = L();
  std::lock_guard lock(l.mutex);
  if (l.sender.joinable()) return;
  l.stopping = false;
  l.cancelled = false;
  l.sender = std::thread(SenderLoop);
#endif
}

void ClassroomLink::Stop() {
#ifdef __EMSCRIPTEN__
  Web().started = false;
#endif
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
  L().nextAssignment.clear();
  L().trouble.clear();
  L().refused.clear();
}

}  // namespace wumblers
