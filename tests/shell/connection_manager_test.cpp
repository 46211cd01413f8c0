// The menu's online check against a server of the test's own on loopback.
#include "src/connectivity/connection_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/scripted_server.h"

namespace wumblers {
namespace {

using testsupport::Reply;
using testsupport::ScriptedServer;

// The settings are static and outlive a scene, so each test starts from the defaults and changes
// them before it loads. Frames are stepped by hand, while the request itself runs in real time.
class ConnectionManagerTest : public testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ConnectionManager::settings() = {};
    // Short enough to keep the test with the silent server quick, and well inside the 10 s after
    // which StepUntilChecked gives up.
    ConnectionManager::settings().timeoutMs = 1500;
  }
  void TearDown() override {
    ConnectionManager::settings() = {};
    // Left off after the defaults are back, so that a manager loaded by a later test sends nothing
    // unless that test asks for it.
    ConnectionManager::settings().enabled = false;
    ShellFixture::TearDown();
  }
  // The address is set before the scene exists, so the new manager cannot meet an old one. The
  // panel starts hidden: only the manager can have shown it when PanelShown() is true. Each call
  // brings a new manager, so a reference from an earlier call must not be used again.
  ConnectionManager& Load(const std::string& url) {
    ConnectionManager::settings().webURL = url;
    h_.Load("Online", [](engine::Scene& scene) {
      auto& panel = scene.CreateObject("Panel");
      panel.SetActive(false);
      scene.CreateObject("ConnectionManager").AddComponent<ConnectionManager>().connectionPanel = &panel;
    });
    return *ConnectionManager::Instance();
  }
  // Runs frames until the check under way has been applied (real time passes for the request).
  int StepUntilChecked(ConnectionManager& m) {
    int frames = 0;
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The body runs before the test of checking(), because the first check only starts on the
    // first frame. The 10 s limit turns a check that never ends into a failed expectation instead
    // of a hang.
    do {
      h_.Step();
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (m.checking() && std::chrono::steady_clock::now() < giveUp);
    return frames;
  }
  bool PanelShown() { return Get("Panel").activeSelf(); }
};

struct PageCase {
  const char* name;
  std::string reply;
  bool connected;
};

TEST_F(ConnectionManagerTest, TheMarkerInTheFirstCharactersOfAPageOfStatus200To298MeansOnline) {
  const std::string marker = "<html itemtype=\"http://schema.org/WebPage\">";
  // 298 is the last status accepted and 299 the first refused. The marker has 43 characters: alone
  // it fits in the first 80, but behind 60 spaces it takes positions 60 to 102 and is cut off. The
  // redirect carries the marker too, so its body alone would pass.
  const std::vector<PageCase> cases = {
      {"marker found", Reply("200 OK", marker), true},
      {"status 298", Reply("298 Fine", marker), true},
      {"marker beyond 80 characters", Reply("200 OK", std::string(60, ' ') + marker), false},
      {"status 299", Reply("299 Odd", marker), false},
      {"a redirect", Reply("301 Moved", marker, "Location: http://127.0.0.1:1/\r\n"), false},
      {"no marker", Reply("200 OK", "<html>captive portal</html>"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server(c.reply);
    ConnectionManager& m = Load(server.url());
    // Cleared after loading and before the first frame, so the list compared below holds the lines
    // of one check, in order and with none extra.
    engine::Log::Clear();
    StepUntilChecked(m);
    EXPECT_EQ(m.connected, c.connected);
    EXPECT_EQ(PanelShown(), !c.connected);
    EXPECT_LE(m.htmlContent.size(), ConnectionManager::kReadLength);
    const auto& lines = engine::Log::Lines();
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.text);
    std::string verdict = c.connected ? "True" : "False";
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Testing connection...", "Connected : " + verdict,
                         "Display connection panel : " + std::string(c.connected ? "False" : "True"),
                         c.connected ? "Connection succeeded" : "Connection failed"}));
  }
}

TEST_F(ConnectionManagerTest, ARefusedConnectionIsOffline) {
  // Nothing listens on this port, so the request fails by refusal and not by the timeout, which
  // the next test covers.
  ConnectionManager& m = Load("http://127.0.0.1:" + std::to_string(testsupport::UnusedPort()) + "/");
  StepUntilChecked(m);
  EXPECT_FALSE(m.connected);
  EXPECT_TRUE(PanelShown());
}

TEST_F(ConnectionManagerTest, AServerThatNeverAnswersDoesNotStopTheFrames) {
  ScriptedServer silent("");
  ConnectionManager& m = Load(silent.url());
  h_.Step();
  ASSERT_TRUE(m.checking()) << "the first check starts on the first frame";
  auto started = std::chrono::steady_clock::now();
  int frames = StepUntilChecked(m);
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // With 2 ms of sleep a frame, the 1500 ms timeout leaves room for at most about 750 frames. A
  // request that blocked the loop would give only a few, and 100 still allows for a slow machine.
  EXPECT_GT(frames, 100) << "frames kept coming while the request waited " << waited << " s";
  EXPECT_FALSE(m.connected);
  EXPECT_TRUE(PanelShown());
}

TEST_F(ConnectionManagerTest, ChecksComeEveryPeriodAndALongFrameBringsOnlyOne) {
  ScriptedServer server(Reply("200 OK", "schema.org/WebPage"));
  ConnectionManager& m = Load(server.url());
  h_.Step();
  EXPECT_TRUE(m.checking()) << "first frame";
  StepUntilChecked(m);
  EXPECT_EQ(server.connections(), 1);
  // Stops one second short of the period, and the 1.1 s below then cross it, so the second check
  // can come from the timer alone.
  h_.StepSeconds(m.checkTime - 1.0);
  EXPECT_FALSE(m.checking());
  h_.StepSeconds(1.1);
  StepUntilChecked(m);
  EXPECT_EQ(server.connections(), 2);

  // As after a frame of 75 s: two and a half periods due at once.
  m.timer = 75.0f - static_cast<float>(engine::testing::Harness::kStep);
  h_.Step();
  EXPECT_TRUE(m.checking());
  EXPECT_NEAR(m.timer, 45.0f, 0.01f) << "one check; the excess stays in the timer";
  StepUntilChecked(m);
  EXPECT_EQ(server.connections(), 3);
}

// Quick visits to the menu, each with a manager of its own, never have more than one request
// under way: the one that goes cancels its request, and the next waits until it has ended.
TEST_F(ConnectionManagerTest, QuickVisitsKeepOneRequestUnderWayForTheWholeApp) {
  for (bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "an endless page" : "a silent server");
    testsupport::HoldingServer server(endless);
    for (int visit = 0; visit < 8; ++visit) {
      Load(server.url());
      // A tenth of a second of frames starts the visit's check, and the real 50 ms give its
      // request time to reach the server before the next Load takes the manager away.
      h_.StepSeconds(0.1);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A scene without a manager: the last request is cancelled and no new one can follow it.
    h_.Load("Empty", [](engine::Scene&) {});
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ConnectionManager::AnyUnderWay() && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(ConnectionManager::AnyUnderWay()) << "the last one ended when its menu went";
    // The server may notice a closed connection a little after the app has let go of it, and
    // openNow() below counts on the server's side.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Not eight: a visit can be over before its turn to send has come.
    EXPECT_GE(server.connections(), 1);
    EXPECT_EQ(server.mostAtOnce(), 1);
    EXPECT_EQ(server.openNow(), 0);
    if (endless) {
      // The bound is 64 MiB. It is loose because bytes sent also count those that wait in socket
      // buffers and are never read.
      EXPECT_LT(server.bytesSent(), 64ll << 20) << "the pages were not read to their end";
    }
  }
}

// A fast endless page is read only as far as the marker can be.
TEST_F(ConnectionManagerTest, AnEndlessPageIsReadOnlyAsFarAsTheMarkerCanBe) {
  testsupport::HoldingServer endless(true);
  ConnectionManager& m = Load(endless.url());
  h_.Step();
  StepUntilChecked(m);
  // Exactly the limit, neither less nor more: the reading went on until it was full and then
  // stopped. The text holds no marker, so the panel shows.
  EXPECT_EQ(m.htmlContent, std::string(ConnectionManager::kReadLength, 'x'));
  EXPECT_TRUE(PanelShown());
}

TEST_F(ConnectionManagerTest, SwitchedOffItSendsNothingAndShowsNoPanel) {
  ScriptedServer server(Reply("200 OK", "schema.org/WebPage"));
  ConnectionManager::settings().enabled = false;
  Load(server.url());
  // Long enough for the check of the first frame and for those due after 30 s and 60 s, had they
  // been on.
  h_.StepSeconds(65.0);
  EXPECT_EQ(server.connections(), 0);
  EXPECT_FALSE(PanelShown());
}

}  // namespace
}  // namespace wumblers
