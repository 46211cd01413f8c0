// The device's side of a class: joining a teacher's classroom server, and sending it every
// answer played from then on. Each answer is first written to a queue in the app's own
// data folder (a SQLite file of its own beside the store), with an id made here (a UUID), and sent
// from there in batches, oldest first, by a thread of its own that retries with a growing
// pause while the server or the network is away: the main loop never waits for the server,
// and nothing is lost when the app closes. The server stores an answer once however often it
// arrives, so a batch sent twice (its reply lost) does no harm.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace wumblers {

class ClassroomLink {
 public:
  struct Status {
    bool joined = false;
    std::string server;
    std::string code;
    std::string className;
    std::string childName;
    std::int64_t lastSent = 0;  // seconds since 1970; 0: nothing sent yet
    std::size_t waiting = 0;    // answers not yet acknowledged by the server
    std::string trouble;        // why sending stalls, or empty
  };
  struct Item {
    std::string activity;
    int level = 0;
    bool operator==(const Item&) const = default;
  };

  // Asks to join the class `code` on `server` (http:// or https://) as `childName`; the
  // sender thread does it. Answers are queued from now on.
  static void Join(const std::string& server, const std::string& code, const std::string& childName);
  static void Leave();
  // An answer of the child (kind "answer" for a right one, "wrong", or "set" for a set won).
  static void Record(const std::string& kind, const std::string& activity, int level, int question,
                     bool firstTry, std::int64_t millis);
  static Status status();
  // The teacher's list for today, as last fetched (kept in the store between runs).
  static std::vector<Item> Assignment();

  // The sender thread (the app starts it; Stop ends it within a request's time-out).
  static void Start();
  static void Stop();
  // The longest pause between two tries while the server is away (tests shorten it).
  static void SetLongestPause(std::chrono::milliseconds pause);
  static void Close();  // forgets the open store (tests move it)
};

}  // namespace wumblers
