// The device's side of a class: joining a teacher's classroom server, and sending it every
// answer played from then on. A class is joined for the whole device (every child who plays
// on it joins as themselves) or by one child for themselves. Each answer is first written to
// a queue in the app's own data folder (a SQLite file of its own beside the store), with an id
// made here (a UUID), and sent from there in batches, oldest first, retrying with a growing
// pause while the server or the network is away: the main loop never waits for the server,
// and nothing is lost when the app closes. The server stores an answer once however often it
// arrives, so a batch sent twice (its reply lost) does no harm.
//
// On the desktop a thread of its own sends; in the web page, Pump sends with the browser's
// fetch from the main loop, one request at a time. Both go through the same rounds.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace wumblers {

class ClassroomLink {
 public:
  struct Status {
    bool joined = false;  // the server took the child in
    bool own = false;     // the child's own class, not the device's
    std::string server;   // empty: not in a class
    std::string code;
    std::string className;
    std::string childName;
    std::int64_t lastSent = 0;  // seconds since 1970; 0: nothing sent yet
    std::size_t waiting = 0;    // answers not yet acknowledged by the server
    std::string trouble;        // why sending stalls (the server's words when it refuses), or empty
    long refused = 0;           // the HTTP status with which the server turned the child's join down
  };
  struct Item {
    std::string activity;
    int level = 0;
    bool operator==(const Item&) const = default;
  };

  // Asks to join the class `code` on `server` (http:// or https://) for the whole device.
  // Answers are queued from now on.
  static void Join(const std::string& server, const std::string& code);
  // One child joins a class of their own, in place of the device's.
  static void JoinChild(std::int64_t child, const std::string& server, const std::string& code);
  // The device leaves its class (children in a class of their own stay in it); LeaveChild:
  // the child leaves theirs (and follows the device's class again, if it has one). Answers not
  // yet sent of a child left without a class are dropped (the device's own store keeps them).
  static void Leave();
  static void LeaveChild(std::int64_t child);

  // The child who plays now and their name (the class sees "Child" and four letters for a
  // child without one; an empty name keeps the one given before): a child in a class the
  // server has not met yet joins it (and today's list comes) before they answer anything.
  static void Present(std::int64_t child, const std::string& name);
  // An answer of `child` (kind "answer" for a right one, "wrong", or "set" for a set won).
  static void Record(std::int64_t child, const std::string& kind, const std::string& activity, int level,
                     int question, bool firstTry, std::int64_t millis);
  static Status status(std::int64_t child);
  // The teacher's list for today in the child's class, as last fetched (kept between runs).
  static std::vector<Item> Assignment(std::int64_t child);

  // The sender thread (the app starts it; Stop ends it within a request's time-out). In the web
  // page Start enables Pump in its place.
  static void Start();
  static void Stop();
  // The web page's sender, once a frame: starts the next request when none is under way.
  static void Pump();
  // The longest pause between two tries while the server is away (tests shorten it).
  static void SetLongestPause(std::chrono::milliseconds pause);
  static void Close();  // forgets the open store (tests move it)
};

}  // namespace wumblers
