/*
 * Checks the blocking HTTP GET against small servers on the local machine. Failures come back in
 * the response, not as exceptions: ok tells whether the exchange worked, whatever the status, and
 * error holds the reason if it did not. The cases cover canned replies, a refused connection,
 * silence, bad addresses, an endless body and a cancelled request.
 */
#include "engine/net/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scripted_server.h"

using engine::Http;
using engine::HttpResponse;

namespace {

using testsupport::Reply;
using testsupport::ScriptedServer;
using testsupport::UnusedPort;

// The status line is what the server sends; the number is what the client must read out of it.
struct StatusCase {
  const char* statusLine;
  long status;
  const char* body;
};

class HttpStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(HttpStatusTest, ResponseArrivesWithItsStatusAndBody) {
  const StatusCase& c = GetParam();
  // Every case sends a Location header, so following the redirect of the 301 case would show as a
  // second connection.
  ScriptedServer server(Reply(c.statusLine, c.body, "Location: /elsewhere\r\n"));
  HttpResponse r = Http::Get(server.url("/page"), 2000);
  // Holds for 404 as well: a reply with an error status is still a completed request, and callers
  // must look at the status themselves.
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.body, c.body);
  EXPECT_TRUE(r.error.empty());
  EXPECT_EQ(server.connections(), 1);  // a redirect is not followed
}

INSTANTIATE_TEST_SUITE_P(Statuses, HttpStatusTest,
                         ::testing::Values(StatusCase{"200 OK", 200, "<html>schema.org/WebPage</html>"},
                                           StatusCase{"299 Odd", 299, "odd"},
                                           StatusCase{"301 Moved Permanently", 301, "moved"},
                                           StatusCase{"404 Not Found", 404, "missing"}));

TEST(HttpTest, RefusedConnectionIsAnError) {
  HttpResponse r = Http::Get("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", 2000);
  EXPECT_FALSE(r.ok);
  // Zero means that no status was received.
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
}

TEST(HttpTest, SilentServerTimesOut) {
  ScriptedServer server("");
  HttpResponse r = Http::Get(server.url(), 300);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  // The first letter is left out so that both "Timeout" and "timeout" match.
  EXPECT_NE(r.error.find("imeout"), std::string::npos) << r.error;
}

TEST(HttpTest, SettingIsUsedWhenNoTimeOutIsGiven) {
  const long saved = Http::timeoutMs();
  Http::SetTimeoutMs(300);
  ScriptedServer server("");
  HttpResponse r = Http::Get(server.url());
  // The setting is shared by the whole process, so it is put back before the checks and later
  // tests keep their usual limit.
  Http::SetTimeoutMs(saved);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("imeout"), std::string::npos) << r.error;
}

TEST(HttpTest, BadUrlsAreErrors) {
  // The ftp and file addresses are well formed but not HTTP and must fail too; the last one lacks
  // its closing bracket.
  for (const char* url : {"", "not a url", "ftp://127.0.0.1/x", "file:///etc/hostname", "http://[::1"}) {
    HttpResponse r = Http::Get(url, 300);
    EXPECT_FALSE(r.ok) << url;
    EXPECT_FALSE(r.error.empty()) << url;
  }
}

TEST(HttpTest, ReadLineSplitsTheBody) {
  HttpResponse r;
  r.body = "first\r\nsecond\n\nlast";
  std::vector<std::string> lines;
  // ReadLine keeps its place in the response between calls and returns false at the end. It drops
  // "\r\n" or "\n", keeps the empty line, and still gives the last line, which has no line end.
  for (std::string line; r.ReadLine(line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "", "last"}));
}

// An endless body is read only up to the bound asked for, and the request ends there.
TEST(HttpTest, OnlyTheBoundOfAnEndlessBodyIsRead) {
  testsupport::HoldingServer endless(true);
  // Reaching the bound of 80 counts as success, not as a broken transfer.
  HttpResponse response = Http::Get(endless.url(), 5000, 80);
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, std::string(80, 'x'));
}

// A request whose caller has gone ends soon after it is cancelled, from another thread.
TEST(HttpTest, ACancelledRequestEndsSoon) {
  // The two servers cover a request that is receiving data and one that is waiting for some.
  for (bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "an endless body" : "a silent server");
    testsupport::HoldingServer server(endless);
    // Atomic because one thread sets it while the request on the other reads it.
    std::atomic<bool> cancelled{false};
    std::thread canceller([&cancelled] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      cancelled = true;
    });
    auto started = std::chrono::steady_clock::now();
    // The limit of 20 seconds is far above the 3 allowed below, so a time-out cannot pass for the
    // cancelling.
    HttpResponse response = Http::Get(server.url(), 20000, Http::kWholeBody, &cancelled);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Must come before the end of the loop body: the thread uses cancelled, and destroying an
    // unjoined thread ends the program.
    canceller.join();
    EXPECT_FALSE(response.ok);
    EXPECT_NE(response.error.find("cancelled"), std::string::npos) << response.error;
    EXPECT_LT(seconds, 3.0);
  }
}

}  // namespace
