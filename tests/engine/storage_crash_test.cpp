// The store survives its process being killed at any moment: a child writes values, telling
// the parent through a pipe each time a write has returned, and is killed with SIGKILL at a
// random moment; every value whose write returned must be there afterwards, in a file that
// opens cleanly. WUMBLERS_STORE_KILLS sets how many kills a run makes (default 40).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

constexpr int kKeys = 4;

std::string Key(int k) { return "key" + std::to_string(k); }

int Kills() {
  const char* text = std::getenv("WUMBLERS_STORE_KILLS");
  int kills = text ? std::atoi(text) : 0;
  return kills > 0 ? kills : 40;
}

// Writes rising values from `first` (value v goes to key v mod kKeys) until killed, writing
// each value to `ack` once its SetInt has returned.
[[noreturn]] void WriteUntilKilled(const fs::path& dir, std::int32_t first, int ack) {
  KeyValueStore::SetDirectory(dir);
  for (std::int32_t v = first;; ++v) {
    KeyValueStore::SetInt(Key(v % kKeys), v);
    if (write(ack, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) _exit(2);
  }
}

TEST(KeyValueStoreCrashTest, EveryValueWhoseSaveReturnedSurvivesSigkill) {
  char pattern[] = "/tmp/wumblers-crash-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  engine::Log::SetSink({});
  engine::Log::Clear();
  KeyValueStore::Close();  // a connection must not cross a fork

  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
  std::array<std::int32_t, kKeys> saved{};  // the last value of each key whose write returned
  saved.fill(-1);
  std::int32_t next = 0;
  int acknowledged = 0;

  for (int kill = 0; kill < Kills(); ++kill) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      WriteUntilKilled(dir, next, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;

    std::int32_t v;
    while (read(pipeEnds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) {
      saved[static_cast<std::size_t>(v % kKeys)] = v;
      next = v + 1;
      ++acknowledged;
    }
    close(pipeEnds[0]);
    // The write in flight when the child died may have landed: the next child starts above it.
    next += kKeys;

    KeyValueStore::SetDirectory(dir);
    for (int k = 0; k < kKeys; ++k) {
      if (saved[static_cast<std::size_t>(k)] < 0) continue;
      const int value = KeyValueStore::GetInt(Key(k), -1);
      // The value saved last, or the one whose write was cut off before it was acknowledged.
      EXPECT_GE(value, saved[static_cast<std::size_t>(k)]) << Key(k) << " after kill " << kill;
      EXPECT_EQ(value % kKeys, k) << Key(k) << " holds a value never written to it";
    }
    KeyValueStore::Close();
  }

  RecordProperty("acknowledged_writes", acknowledged);
  EXPECT_GT(acknowledged, 0) << "no write returned before a kill";
  EXPECT_TRUE(engine::Log::Lines().empty()) << engine::Log::Lines().front().text;
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
        << "the store was moved aside: " << entry.path();
  KeyValueStore::SetDirectory({});
  engine::Log::SetDefaultSink();
  fs::remove_all(dir);
}

}  // namespace
