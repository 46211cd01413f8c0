#include <atomic>
#include <set>

#include "tests/classroom/classroom_fixture.h"

namespace wumblers::classroom {
namespace {

TEST_P(ClassroomTest, ChildrenJoinWithTheClassCodeAndAgainWithANewToken) {
  std::string teacher = Teacher("Ms Hill");
  std::string code = MakeClass(teacher);
  EXPECT_TRUE(IsClassCode(code)) << code;

  auto ana = Join(code, "Ana", "device-1-child-1");
  auto ben = Join(code, "Ben");
  EXPECT_NE(ana.childId, ben.childId);
  auto children = Call("GET", "/api/classes/" + code + "/children", teacher).body["children"];
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]["name"], "Ana");
  EXPECT_EQ(children[1]["name"], "Ben");

  // The same child of the same device joins again (a reinstalled app): the same child, and
  // only the new token works.
  std::string lowerCode = code;
  for (char& c : lowerCode) c = static_cast<char>(std::tolower(c));
  auto again = Join(lowerCode, "Ana", "device-1-child-1");
  EXPECT_EQ(again.childId, ana.childId);
  EXPECT_EQ(Call("GET", "/api/assignment", ana.token).status, 401);
  EXPECT_EQ(Call("GET", "/api/assignment", again.token).status, 200);
}

TEST_P(ClassroomTest, EventsAreStoredOnceHoweverOftenAndInWhateverOrderTheyArrive) {
  std::string teacher = Teacher("Ms Hill");
  std::string code = MakeClass(teacher);
  auto ana = Join(code, "Ana");
  std::vector<json> events;
  for (int q = 1; q <= 6; ++q) events.push_back(Event(NewUuid(), "answer", q));

  json first = {events[0], events[1], events[2], events[3]};
  auto reply = Send(ana.token, first);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body["accepted"], 4);
  // The same batch again (its answer was lost), then one overlapping it, backwards.
  EXPECT_EQ(Send(ana.token, first).body["accepted"], 4);
  EXPECT_EQ(Send(ana.token, json{events[5], events[4], events[3], events[0]}).body["accepted"], 4);

  auto answers = Answers(teacher, code)["answers"];
  std::multiset<std::string> ids;
  for (const auto& a : answers) ids.insert(a["id"].get<std::string>());
  ASSERT_EQ(ids.size(), 6u);
  for (const auto& e : events) EXPECT_EQ(ids.count(e["id"].get<std::string>()), 1u);
  EXPECT_EQ(answers[0]["child"], "Ana");
  EXPECT_EQ(answers[0]["activity"], "Cookies");
  EXPECT_EQ(answers[0]["level"], 2);
  EXPECT_EQ(answers[0]["right_first_try"], true);
  EXPECT_EQ(answers[0]["time"], 1767225601);

  // Another child's device may use the same id for an event of its own.
  auto ben = Join(code, "Ben");
  EXPECT_EQ(Send(ben.token, json{events[0]}).status, 200);
  EXPECT_EQ(Answers(teacher, code)["answers"].size(), 7u);
}

TEST_P(ClassroomTest, TheCursorGivesEachAnswerOnceInTheOrderItWasStored) {
  std::string teacher = Teacher("Ms Hill");
  std::string code = MakeClass(teacher);
  auto ana = Join(code, "Ana");
  auto ben = Join(code, "Ben");
  Send(ana.token, json{Event(NewUuid(), "answer", 1), Event(NewUuid(), "wrong", 2)});
  auto page = Answers(teacher, code);
  ASSERT_EQ(page["answers"].size(), 2u);
  std::int64_t cursor = page["next"];
  EXPECT_TRUE(Answers(teacher, code, cursor)["answers"].empty());

  Send(ben.token, json{Event(NewUuid(), "answer", 1)});
  Send(ana.token, json{Event(NewUuid(), "set", 5)});
  auto next = Answers(teacher, code, cursor);
  ASSERT_EQ(next["answers"].size(), 2u);
  EXPECT_EQ(next["answers"][0]["child"], "Ben");
  EXPECT_EQ(next["answers"][1]["kind"], "set");
  EXPECT_GT(next["answers"][0]["seq"].get<std::int64_t>(), cursor);
  EXPECT_EQ(next["next"], next["answers"][1]["seq"]);
  EXPECT_EQ(Answers(teacher, code, 0)["answers"].size(), 4u);
}

TEST_P(ClassroomTest, TheTeachersAssignmentReachesTheClassesDevices) {
  std::string teacher = Teacher("Ms Hill");
  std::string code = MakeClass(teacher);
  auto ana = Join(code, "Ana");
  EXPECT_EQ(Call("GET", "/api/assignment", ana.token).body["items"], json::array());

  json items = {{{"activity", "Cookies"}, {"level", 2}}, {{"activity", "Compare"}, {"level", 1}}};
  EXPECT_EQ(Call("PUT", "/api/classes/" + code + "/assignment", teacher, json{{"items", items}}).status, 200);
  EXPECT_EQ(Call("GET", "/api/assignment", ana.token).body["items"], items);
  EXPECT_EQ(Call("GET", "/api/classes/" + code + "/assignment", teacher).body["items"], items);

  // Another class's children see their own class's list only.
  std::string other = MakeClass(teacher, "Class 3A");
  EXPECT_EQ(Call("GET", "/api/assignment", Join(other, "Cleo").token).body["items"], json::array());
}

TEST_P(ClassroomTest, TheLiveStreamTellsWhoPlaysWhatWhoIsStuckAndWhoWon) {
  std::string teacher = Teacher("Ms Hill");
  std::string code = MakeClass(teacher);
  auto ana = Join(code, "Ana");
  auto ben = Join(code, "Ben");
  Send(ben.token, json{Event(NewUuid(), "answer", 1)});  // before the page opens

  std::string received;
  std::mutex mutex;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    auto client = Client();
    client.Get("/api/classes/" + code + "/live", Bearer(teacher), [&](const char* data, std::size_t size) {
      std::lock_guard lock(mutex);
      received.append(data, size);
      return !done.load();
    });
  });
  auto waitFor = [&](const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      {
        std::lock_guard lock(mutex);
        if (received.find(text) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  };
  EXPECT_TRUE(waitFor("event: playing\ndata: {\"activity\":\"Cookies\""));
  Send(ana.token, json{Event(NewUuid(), "wrong", 1), Event(NewUuid(), "wrong", 1)});
  EXPECT_TRUE(waitFor("event: wrong"));
  Send(ana.token, json{Event(NewUuid(), "wrong", 1)});
  EXPECT_TRUE(waitFor("event: stuck"));
  Send(ana.token, json{Event(NewUuid(), "answer", 1), Event(NewUuid(), "set", 5)});
  EXPECT_TRUE(waitFor("event: won"));
  done = true;
  Send(ana.token, json{Event(NewUuid(), "answer", 1)});  // wakes the reader to end
  reader.join();
  std::lock_guard lock(mutex);
  EXPECT_EQ(received.find("\"child\":\"Ben\",\"first"), std::string::npos);
  EXPECT_NE(received.find("event: stuck\ndata: {\"activity\":\"Cookies\",\"child\":\"Ana\""),
            std::string::npos)
      << received;
}

struct Refused {
  const char* what;
  const char* method;
  const char* path;  // CODE is the class's code
  const char* who;   // "none", "bad", "teacher", "other teacher", "device"
  std::string body;
  int status;
};

TEST_P(ClassroomTest, EveryRefusalHasItsStatusAndAMessage) {
  std::string teacher = Teacher("Ms Hill");
  std::string otherTeacher = Teacher("Mr Roe");
  std::string code = MakeClass(teacher);
  auto ana = Join(code, "Ana");
  std::string big(ClassroomApi::kMaxBody + 10, ' ');
  json tooMany = json::array();
  for (std::size_t i = 0; i <= ClassroomApi::kMaxBatch; ++i) tooMany.push_back(Event(NewUuid()));
  const std::vector<Refused> cases = {
      {"not JSON", "POST", "/api/classes", "teacher", "{name", 400},
      {"no name", "POST", "/api/classes", "teacher", R"({"title":"x"})", 400},
      {"a control character", "POST", "/api/classes", "teacher", "{\"name\":\"a\\u0007\"}", 400},
      {"a bad cursor", "GET", "/api/classes/CODE/answers?since=-1", "teacher", "", 400},
      {"a bad level", "PUT", "/api/classes/CODE/assignment", "teacher",
       R"({"items":[{"activity":"Cookies","level":"2"}]})", 400},
      {"an event without a UUID", "POST", "/api/events", "device",
       R"({"events":[{"id":"1","activity":"Cookies","level":1,"time":1}]})", 400},
      {"an event of no kind", "POST", "/api/events", "device",
       json{{"events", {Event(NewUuid(), "guess")}}}.dump(), 400},
      {"an activity with SQL in it", "POST", "/api/events", "device",
       json{{"events",
             {{{"id", NewUuid()}, {"activity", "x'); DROP TABLE answers;--"}, {"level", 1}, {"time", 1}}}}}
           .dump(),
       400},
      {"no token", "GET", "/api/classes/CODE/children", "none", "", 401},
      {"an unknown token", "GET", "/api/classes/CODE/children", "bad", "", 401},
      {"a device on a teacher's page", "GET", "/api/classes/CODE/answers", "device", "", 403},
      {"a teacher sending events", "POST", "/api/events", "teacher", R"({"events":[]})", 403},
      {"another teacher's class", "GET", "/api/classes/CODE/children", "other teacher", "", 403},
      {"an unknown class", "GET", "/api/classes/ACDEFGHJ/children", "teacher", "", 404},
      {"a code that is no code", "GET", "/api/classes/a'b/children", "teacher", "", 404},
      {"joining an unknown class", "POST", "/api/join", "none",
       json{{"code", "ACDEFGHJ"}, {"child", {{"id", NewUuid()}, {"name", "Zoe"}}}}.dump(), 404},
      {"removing an unknown child", "DELETE", "/api/classes/CODE/children/999999", "teacher", "", 404},
      {"a second Ana", "POST", "/api/join", "none",
       json{{"code", "CODE"}, {"child", {{"id", NewUuid()}, {"name", "Ana"}}}}.dump(), 409},
      {"a body over 1 MB", "POST", "/api/events", "device", big, 413},
      {"too many events at once", "POST", "/api/events", "device", json{{"events", tooMany}}.dump(), 413},
  };
  for (const auto& c : cases) {
    std::string path = c.path;
    if (auto at = path.find("CODE"); at != std::string::npos) path.replace(at, 4, code);
    std::string body = c.body;
    if (auto at = body.find("CODE"); at != std::string::npos) body.replace(at, 4, code);
    std::string who = c.who;
    std::string token = who == "teacher"         ? teacher
                        : who == "other teacher" ? otherTeacher
                        : who == "device"        ? ana.token
                        : who == "bad"           ? NewToken()
                                                 : "";
    auto client = Client();
    httplib::Headers headers = token.empty() ? httplib::Headers{} : Bearer(token);
    std::string method = c.method;
    auto result = method == "GET"      ? client.Get(path, headers)
                  : method == "DELETE" ? client.Delete(path, headers)
                  : method == "PUT"    ? client.Put(path, headers, body, "application/json")
                                       : client.Post(path, headers, body, "application/json");
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
    json error = json::parse(result->body, nullptr, false);
    EXPECT_TRUE(error.is_object() && error.contains("error") && error["error"].is_string())
        << c.what << ": " << result->body;
  }
  // Nothing of the refused events was stored.
  EXPECT_TRUE(Answers(teacher, code)["answers"].empty());
}

TEST_P(ClassroomTest, TooManyRequestsOrLoginsAreSlowedDown) {
  std::string teacher = Teacher("Ms Hill");
  std::string code = MakeClass(teacher);
  auto ana = Join(code, "Ana");
  ClassroomApi::Limits tight = kLimits;
  tight.requestsPerSecond = 0.5;
  tight.burst = 5;
  StartServer(tight);
  int refused = 0;
  for (int i = 0; i < 20 && refused == 0; ++i) {
    auto reply = Call("GET", "/api/assignment", ana.token);
    if (reply.status == 429) {
      ++refused;
      EXPECT_TRUE(reply.body.contains("error"));
    } else {
      EXPECT_EQ(reply.status, 200);
      EXPECT_LT(i, 5);
    }
  }
  EXPECT_EQ(refused, 1);
  // The teacher's own token is not held up by the device's.
  EXPECT_EQ(Call("GET", "/api/classes/" + code + "/children", teacher).status, 200);

  // Guessing a password: a handful of wrong tries, then even the right one waits.
  int wrong = 0;
  for (;; ++wrong) {
    auto reply = Call("POST", "/api/login", "",
                      json{{"name", "Ms Hill"}, {"password", "guess " + std::to_string(wrong)}});
    if (reply.status == 429) break;
    ASSERT_EQ(reply.status, 401);
    ASSERT_LT(wrong, 50);
  }
  EXPECT_GT(wrong, 3);
  EXPECT_EQ(
      Call("POST", "/api/login", "", json{{"name", "Ms Hill"}, {"password", "password of Ms Hill"}}).status,
      429);
}

TEST_P(ClassroomTest, DevicesAndTeachersReachOnlyWhatIsTheirs) {
  std::string hill = Teacher("Ms Hill");
  std::string roe = Teacher("Mr Roe");
  std::string hills = MakeClass(hill);
  std::string roes = MakeClass(roe);
  auto ana = Join(hills, "Ana");
  auto ben = Join(roes, "Ben");
  Send(ana.token, json{Event(NewUuid())});
  Send(ben.token, json{Event(NewUuid()), Event(NewUuid())});

  // Each teacher sees their own class; nothing of the other's, whatever the route.
  EXPECT_EQ(Answers(hill, hills)["answers"].size(), 1u);
  EXPECT_EQ(Answers(roe, roes)["answers"].size(), 2u);
  for (std::string path : {"/children", "/answers", "/live", "/assignment"}) {
    EXPECT_EQ(Call("GET", "/api/classes/" + roes + path, hill).status, 403) << path;
  }
  EXPECT_EQ(Call("PUT", "/api/classes/" + roes + "/assignment", hill, json{{"items", json::array()}}).status,
            403);
  EXPECT_EQ(Call("DELETE", "/api/classes/" + roes + "/children/" + std::to_string(ben.childId), hill).status,
            403);
  // A child of another class cannot be removed through one's own class either.
  EXPECT_EQ(Call("DELETE", "/api/classes/" + hills + "/children/" + std::to_string(ben.childId), hill).status,
            404);
  auto classes = Call("GET", "/api/classes", hill).body["classes"];
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0]["code"], hills);

  // A device reads no class's answers, not even its own class's.
  EXPECT_EQ(Call("GET", "/api/classes/" + hills + "/answers", ana.token).status, 403);
  EXPECT_EQ(Call("GET", "/api/classes", ana.token).status, 403);

  // Removing a child removes their answers, and their device's token with them.
  EXPECT_EQ(Call("DELETE", "/api/classes/" + roes + "/children/" + std::to_string(ben.childId), roe).status,
            200);
  EXPECT_TRUE(Answers(roe, roes)["answers"].empty());
  EXPECT_TRUE(Call("GET", "/api/classes/" + roes + "/children", roe).body["children"].empty());
  EXPECT_EQ(Send(ben.token, json{Event(NewUuid())}).status, 401);
}

TEST_P(ClassroomTest, PasswordsAndTokensAreKeptOnlyAsHashes) {
  std::string teacher = Teacher("Ms Hill");
  auto ana = Join(MakeClass(teacher), "Ana");
  EXPECT_EQ(Call("POST", "/api/login", "", json{{"name", "Ms Hill"}, {"password", "wrong"}}).status, 401);
  EXPECT_EQ(Call("POST", "/api/login", "", json{{"name", "Nobody"}, {"password", "wrong"}}).status, 401);

  std::string everything;
  database_->Open()->Transaction([&](SqlConnection& sql) {
    for (const char* query :
         {"SELECT name, password_hash FROM teachers", "SELECT token_hash FROM teacher_tokens",
          "SELECT name, token_hash FROM children"}) {
      for (const auto& row : sql.Exec(query)) {
        for (const auto& cell : row.cells) everything += cell + "\n";
      }
    }
  });
  EXPECT_NE(everything.find("$argon2id$"), std::string::npos);
  EXPECT_EQ(everything.find("password of Ms Hill"), std::string::npos);
  EXPECT_EQ(everything.find(teacher), std::string::npos);
  EXPECT_EQ(everything.find(ana.token), std::string::npos);
  EXPECT_NE(everything.find(TokenHash(ana.token)), std::string::npos);
}

// The app's web page, from another address, may ask the device's questions (the browser asks
// first, with OPTIONS); the teacher's requests stay with the teacher's page.
TEST_P(ClassroomTest, OnlyTheDevicesRequestsAreOpenToOtherPages) {
  auto client = Client();
  httplib::Headers from{{"Origin", "http://tablets.example"}};
  for (const char* path : {"/api/join", "/api/events", "/api/assignment"}) {
    auto asked = client.Options(path, from);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->status, 204) << path;
    EXPECT_EQ(asked->get_header_value("Access-Control-Allow-Origin"), "*") << path;
    EXPECT_NE(asked->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
              std::string::npos);
  }
  auto refused = client.Post("/api/join", from, "{}", "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "*") << "its words reach the page";
  for (const char* path : {"/api/classes", "/api/login"}) {
    auto teachers = client.Get(path, from);
    ASSERT_TRUE(teachers);
    EXPECT_FALSE(teachers->has_header("Access-Control-Allow-Origin")) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, ClassroomTest, ::testing::Values("sqlite", "postgres"), StoreName);

}  // namespace
}  // namespace wumblers::classroom
