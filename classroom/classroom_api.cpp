#include "classroom/classroom_api.h"

#include <ctime>
#include <iostream>
#include <regex>
#include <thread>

#include "classroom/secrets.h"
#include "classroom/teacher_page.h"

namespace wumblers::classroom {

namespace {

using nlohmann::json;

constexpr std::int64_t kTeacherTokenSeconds = 12 * 3600;  // a school day and then some
constexpr std::size_t kMaxName = 60;
constexpr std::int64_t kAnswersPage = 1000;
constexpr std::size_t kMaxAssignment = 40;
constexpr auto kLivePing = std::chrono::seconds(15);

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

struct Refusal {
  int status;
  std::string message;
};

[[noreturn]] void Refuse(int status, std::string message) { throw Refusal{status, std::move(message)}; }

void Send(httplib::Response& response, const json& body, int status = 200) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

json Body(const httplib::Request& request) {
  json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) Refuse(400, "the body is not a JSON object");
  return body;
}

// A name a person gave: printable, of a sensible length (the JSON reader checked the UTF-8).
std::string Name(const json& body, const char* key) {
  auto found = body.find(key);
  if (found == body.end() || !found->is_string()) Refuse(400, std::string("\"") + key + "\" must be a text");
  auto text = found->get<std::string>();
  if (text.empty() || text.size() > kMaxName)
    Refuse(400, std::string("\"") + key + "\" must be 1 to 60 bytes");
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) Refuse(400, std::string("\"") + key + "\" holds a control character");
  }
  return text;
}

// Identifiers (activities, device ids): letters, digits, '-' and '_'.
std::string Identifier(const json& body, const char* key, std::size_t least, std::size_t most) {
  auto found = body.find(key);
  if (found == body.end() || !found->is_string()) Refuse(400, std::string("\"") + key + "\" must be a text");
  auto text = found->get<std::string>();
  bool fits = text.size() >= least && text.size() <= most &&
              std::all_of(text.begin(), text.end(),
                          [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
  if (!fits) Refuse(400, std::string("\"") + key + "\" is not a valid identifier");
  return text;
}

std::int64_t Integer(const json& body, const char* key, std::int64_t least, std::int64_t most) {
  auto found = body.find(key);
  if (found == body.end() || !found->is_number_integer())
    Refuse(400, std::string("\"") + key + "\" must be a whole number");
  auto value = found->get<std::int64_t>();
  if (value < least || value > most) Refuse(400, std::string("\"") + key + "\" is out of range");
  return value;
}

bool IsUuid(const std::string& text) {
  static const std::regex uuid("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
  return std::regex_match(text, uuid);
}

ClassStore::Event ReadEvent(const json& item) {
  if (!item.is_object()) Refuse(400, "every event must be an object");
  ClassStore::Event e;
  auto id = item.find("id");
  if (id == item.end() || !id->is_string() || !IsUuid(id->get<std::string>()))
    Refuse(400, "\"id\" must be a UUID");
  e.id = id->get<std::string>();
  auto kind = item.value("kind", std::string("answer"));
  if (kind != "answer" && kind != "wrong" && kind != "set")
    Refuse(400, "\"kind\" must be answer, wrong or set");
  e.kind = kind;
  e.activity = Identifier(item, "activity", 1, 64);
  e.level = Integer(item, "level", 0, 1000);
  e.question = item.contains("question") ? Integer(item, "question", 0, 100000) : 0;
  auto first = item.find("first_try");
  if (first != item.end() && !first->is_boolean()) Refuse(400, "\"first_try\" must be true or false");
  e.firstTry = first != item.end() && first->get<bool>();
  e.millis = item.contains("millis") ? Integer(item, "millis", 0, 24LL * 3600 * 1000) : 0;
  e.at = Integer(item, "time", 0, 32503680000LL);  // up to the year 3000
  return e;
}

json AssignmentItems(const std::string& stored) {
  json items = json::parse(stored, nullptr, false);
  return items.is_array() ? items : json::array();
}

std::string LiveMessage(const char* event, const ClassStore::Answer& answer) {
  return "id: " + std::to_string(answer.seq) + "\nevent: " + event + "\ndata: " + AnswerJson(answer).dump() +
         "\n\n";
}

const char* LiveEventName(const ClassStore::Answer& answer) {
  if (answer.event.kind == "set") return "won";
  if (answer.event.kind == "wrong") return answer.wrongInARow == 3 ? "stuck" : "wrong";
  return "answer";
}

}  // namespace

json AnswerJson(const ClassStore::Answer& a) {
  return {{"seq", a.seq},
          {"child_id", a.childId},
          {"child", a.child},
          {"id", a.event.id},
          {"kind", a.event.kind},
          {"activity", a.event.activity},
          {"level", a.event.level},
          {"question", a.event.question},
          {"right_first_try", a.event.kind == "answer" && a.event.firstTry},
          {"millis", a.event.millis},
          {"time", a.event.at},
          {"wrong_in_a_row", a.wrongInARow}};
}

ClassroomApi::ClassroomApi(ClassStore& store, Limits limits)
    : store_(store),
      limits_(limits),
      perToken_(limits.requestsPerSecond, limits.burst),
      perLogin_(limits.loginsPerMinute / 60.0, limits.loginsPerMinute) {}

httplib::Server::Handler ClassroomApi::Guarded(Handler handler) {
  return [this, handler](const httplib::Request& request, httplib::Response& response) {
    try {
      (this->*handler)(request, response);
    } catch (const Refusal& refusal) {
      Send(response, {{"error", refusal.message}}, refusal.status);
    } catch (const DatabaseError& e) {
      std::cerr << "classroom: database: " << e.what() << "\n";
      Send(response, {{"error", "the database is not reachable, try again"}}, 503);
    } catch (const std::exception& e) {
      std::cerr << "classroom: " << request.method << " " << request.path << ": " << e.what() << "\n";
      Send(response, {{"error", "internal error"}}, 500);
    }
  };
}

void ClassroomApi::Register(httplib::Server& server) {
  server.set_payload_max_length(kMaxBody);
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return;
    const char* message = response.status == 413   ? "the body is larger than 1 MB"
                          : response.status == 404 ? "no such page"
                                                   : "the request was refused";
    response.set_content(json{{"error", message}}.dump(), "application/json");
  });
  const std::string code = "/api/classes/([^/]+)";
  server.Post("/api/login", Guarded(&ClassroomApi::Login));
  server.Get("/api/classes", Guarded(&ClassroomApi::ListClasses));
  server.Post("/api/classes", Guarded(&ClassroomApi::AddClass));
  server.Get(code + "/children", Guarded(&ClassroomApi::Children));
  server.Delete(code + "/children/([^/]+)", Guarded(&ClassroomApi::RemoveChild));
  server.Get(code + "/answers", Guarded(&ClassroomApi::Answers));
  server.Get(code + "/live", Guarded(&ClassroomApi::Live));
  server.Put(code + "/assignment", Guarded(&ClassroomApi::PutAssignment));
  server.Get(code + "/assignment", Guarded(&ClassroomApi::ClassAssignment));
  server.Post("/api/join", Guarded(&ClassroomApi::Join));
  server.Post("/api/events", Guarded(&ClassroomApi::Events));
  server.Get("/api/assignment", Guarded(&ClassroomApi::DeviceAssignment));
  server.Get("/", Guarded(&ClassroomApi::Page));
  // The app's web page may come from another address than the class's server: the device's
  // requests are open to pages of any origin (they carry a bearer token, never a cookie); the
  // teacher's stay with the teacher's page.
  const std::string device = "/api/(join|events|assignment)";
  server.Options(device, [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
  server.set_post_routing_handler(
      [device = std::regex(device)](const httplib::Request& request, httplib::Response& response) {
        if (!std::regex_match(request.path, device)) return;
        response.set_header("Access-Control-Allow-Origin", "*");
        response.set_header("Access-Control-Allow-Methods", "GET, POST");
        response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        response.set_header("Access-Control-Max-Age", "600");
      });
}

ClassroomApi::Caller ClassroomApi::Authorise(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  if (header.rfind(prefix, 0) != 0) Refuse(401, "a token is needed (Authorization: Bearer ...)");
  std::string token = header.substr(prefix.size());
  if (token.size() != 64 || token.find_first_not_of("0123456789abcdef") != std::string::npos) {
    Refuse(401, "the token is not valid");
  }
  std::string hash = TokenHash(token);
  if (!perToken_.Allow(hash)) Refuse(429, "too many requests, slow down");
  Caller caller;
  caller.teacher = store_.TeacherOfToken(hash, Now() - kTeacherTokenSeconds);
  if (!caller.teacher) caller.device = store_.FindDevice(hash);
  if (!caller.teacher && !caller.device) Refuse(401, "the token is not valid");
  return caller;
}

std::int64_t ClassroomApi::Teacher(const httplib::Request& request) {
  auto caller = Authorise(request);
  if (!caller.teacher) Refuse(403, "only a teacher may do this");
  return *caller.teacher;
}

ClassStore::Device ClassroomApi::Device(const httplib::Request& request) {
  auto caller = Authorise(request);
  if (!caller.device) Refuse(403, "only a device that joined a class may do this");
  return *caller.device;
}

ClassStore::ClassInfo ClassroomApi::TeachersClass(const httplib::Request& request) {
  std::int64_t teacher = Teacher(request);
  const std::string code = request.matches[1];
  auto found = IsClassCode(code) ? store_.FindClass(code) : std::nullopt;
  if (!found) Refuse(404, "no such class");
  if (found->teacherId != teacher) Refuse(403, "this class is another teacher's");
  return *found;
}

void ClassroomApi::Login(const httplib::Request& request, httplib::Response& response) {
  json body = Body(request);
  std::string name = Name(body, "name");
  auto password = body.find("password");
  if (password == body.end() || !password->is_string() || password->get<std::string>().size() > 1024) {
    Refuse(400, "\"password\" must be a text");
  }
  if (!perLogin_.Allow("name:" + name) || !perLogin_.Allow("address:" + request.remote_addr)) {
    Refuse(429, "too many tries, wait a minute");
  }
  auto teacher = store_.FindTeacher(name);
  if (!teacher) {
    VerifyNoPassword(password->get<std::string>());
    Refuse(401, "wrong name or password");
  }
  if (!VerifyPassword(teacher->passwordHash, password->get<std::string>()))
    Refuse(401, "wrong name or password");
  std::string token = NewToken();
  store_.AddTeacherToken(TokenHash(token), teacher->id, Now());
  Send(response, {{"token", token}});
}

void ClassroomApi::ListClasses(const httplib::Request& request, httplib::Response& response) {
  json classes = json::array();
  for (const auto& c : store_.ClassesOf(Teacher(request))) {
    classes.push_back({{"code", c.code}, {"name", c.name}, {"assignment", AssignmentItems(c.assignment)}});
  }
  Send(response, {{"classes", classes}});
}

void ClassroomApi::AddClass(const httplib::Request& request, httplib::Response& response) {
  std::int64_t teacher = Teacher(request);
  std::string name = Name(Body(request), "name");
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::string code = NewClassCode();
    if (store_.AddClass(code, name, teacher)) return Send(response, {{"code", code}, {"name", name}}, 201);
  }
  throw std::runtime_error("no free class code");
}

void ClassroomApi::Children(const httplib::Request& request, httplib::Response& response) {
  json children = json::array();
  for (const auto& c : store_.Children(TeachersClass(request).id)) {
    children.push_back({{"id", c.id}, {"name", c.name}, {"joined", c.joined}});
  }
  Send(response, {{"children", children}});
}

void ClassroomApi::RemoveChild(const httplib::Request& request, httplib::Response& response) {
  auto theClass = TeachersClass(request);
  const std::string id = request.matches[2];
  if (id.empty() || id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos) {
    Refuse(404, "no such child");
  }
  if (!store_.RemoveChild(theClass.id, std::stoll(id))) Refuse(404, "no such child");
  Send(response, {{"removed", std::stoll(id)}});
}

void ClassroomApi::Answers(const httplib::Request& request, httplib::Response& response) {
  auto theClass = TeachersClass(request);
  std::int64_t since = 0;
  if (request.has_param("since")) {
    const std::string text = request.get_param_value("since");
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
      Refuse(400, "\"since\" must be a cursor from an earlier answer");
    }
    since = std::stoll(text);
  }
  json answers = json::array();
  std::int64_t next = since;
  for (const auto& a : store_.Answers(theClass.id, since, kAnswersPage)) {
    answers.push_back(AnswerJson(a));
    next = a.seq;
  }
  Send(response, {{"answers", answers}, {"next", next}, {"more", answers.size() == kAnswersPage}});
}

// Server-sent events, read from the store: first each child's latest answer ("playing"),
// then every answer as it is stored ("answer", "wrong", "stuck" for the third wrong answer in
// a row, "won" for a set). Each message's id is its cursor, so a stream that broke resumes
// with Last-Event-ID, on this server process or another.
void ClassroomApi::Live(const httplib::Request& request, httplib::Response& response) {
  auto theClass = TeachersClass(request);
  if (liveStreams_.fetch_add(1) >= limits_.liveStreams) {
    liveStreams_.fetch_sub(1);
    Refuse(429, "too many live pages are open");
  }
  struct Stream {
    std::int64_t cursor = -1;
    std::chrono::steady_clock::time_point lastWrite = std::chrono::steady_clock::now();
  };
  auto stream = std::make_shared<Stream>();
  const std::string resume = request.get_header_value("Last-Event-ID");
  if (!resume.empty() && resume.size() <= 18 && resume.find_first_not_of("0123456789") == std::string::npos) {
    stream->cursor = std::stoll(resume);
  }
  response.set_header("Cache-Control", "no-cache");
  response.set_chunked_content_provider(
      "text/event-stream",
      [this, classId = theClass.id, stream](std::size_t, httplib::DataSink& sink) {
        std::string out;
        try {
          if (stream->cursor < 0) {
            stream->cursor = 0;
            for (const auto& a : store_.LatestAnswers(classId)) {
              out += LiveMessage("playing", a);
              stream->cursor = std::max(stream->cursor, a.seq);
            }
            if (out.empty()) out = ": nothing yet\n\n";
          }
          for (const auto& a : store_.Answers(classId, stream->cursor, kAnswersPage)) {
            out += LiveMessage(LiveEventName(a), a);
            stream->cursor = a.seq;
          }
        } catch (const std::exception& e) {
          std::cerr << "classroom: live: " << e.what() << "\n";
        }
        auto now = std::chrono::steady_clock::now();
        if (out.empty() && now - stream->lastWrite >= kLivePing) out = ": still here\n\n";
        if (!out.empty()) {
          if (!sink.write(out.data(), out.size())) return false;
          stream->lastWrite = now;
        }
        if (!sink.is_writable()) return false;
        std::this_thread::sleep_for(limits_.livePoll);
        return true;
      },
      [this](bool) { liveStreams_.fetch_sub(1); });
}

void ClassroomApi::PutAssignment(const httplib::Request& request, httplib::Response& response) {
  auto theClass = TeachersClass(request);
  json body = Body(request);
  auto items = body.find("items");
  if (items == body.end() || !items->is_array() || items->size() > kMaxAssignment) {
    Refuse(400, "\"items\" must be a list of up to 40 activities");
  }
  json clean = json::array();
  for (const auto& item : *items) {
    if (!item.is_object()) Refuse(400, "every item must be an object");
    clean.push_back(
        {{"activity", Identifier(item, "activity", 1, 64)}, {"level", Integer(item, "level", 1, 99)}});
  }
  store_.SetAssignment(theClass.id, clean.dump());
  Send(response, {{"items", clean}});
}

void ClassroomApi::ClassAssignment(const httplib::Request& request, httplib::Response& response) {
  Send(response, {{"items", AssignmentItems(TeachersClass(request).assignment)}});
}

void ClassroomApi::Join(const httplib::Request& request, httplib::Response& response) {
  if (!perToken_.Allow("join:" + request.remote_addr)) {
    Refuse(429, "too many joins, wait a minute");
  }
  json body = Body(request);
  auto codeField = body.find("code");
  if (codeField == body.end() || !codeField->is_string()) Refuse(400, "\"code\" must be a text");
  std::string code = codeField->get<std::string>();
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
  auto child = body.find("child");
  if (child == body.end() || !child->is_object()) Refuse(400, "\"child\" must be an object with id and name");
  std::string deviceChild = Identifier(*child, "id", 8, 64);
  std::string name = Name(*child, "name");
  auto theClass = IsClassCode(code) ? store_.FindClass(code) : std::nullopt;
  if (!theClass) Refuse(404, "no class has this code");
  std::string token = NewToken();
  auto id = store_.Join(theClass->id, deviceChild, name, TokenHash(token), Now());
  if (!id) Refuse(409, "another child of this class has this name");
  Send(response, {{"device_token", token}, {"child_id", *id}, {"class", theClass->name}});
}

void ClassroomApi::Events(const httplib::Request& request, httplib::Response& response) {
  auto device = Device(request);
  json body = Body(request);
  auto events = body.find("events");
  if (events == body.end() || !events->is_array()) Refuse(400, "\"events\" must be a list");
  if (events->size() > kMaxBatch) Refuse(413, "at most 1000 events a batch");
  std::vector<ClassStore::Event> batch;
  batch.reserve(events->size());
  for (const auto& item : *events) batch.push_back(ReadEvent(item));
  store_.AddEvents(device, batch, Now());
  Send(response, {{"accepted", batch.size()}});
}

void ClassroomApi::DeviceAssignment(const httplib::Request& request, httplib::Response& response) {
  auto device = Device(request);
  auto theClass = store_.FindClassById(device.classId);
  Send(response, {{"items", theClass ? AssignmentItems(theClass->assignment) : json::array()}});
}

void ClassroomApi::Page(const httplib::Request&, httplib::Response& response) {
  response.set_header(
      "Content-Security-Policy",
      "default-src 'self'; img-src data:; script-src 'unsafe-inline'; style-src 'unsafe-inline'");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_content(kTeacherPage, "text/html; charset=utf-8");
}

}  // namespace wumblers::classroom
