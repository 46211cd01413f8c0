// A persistent store of integers by key, on SQLite. Writes are durable and atomic.
// A file that SQLite finds damaged (no database, or failing its integrity check, which runs
// at most once a day) is moved aside under a time-stamped name, the last kKeptBackups of them
// kept, and replaced by an empty store; the log says where it went. Copies kept before an
// upgrade of the file follow the same naming and keeping rule. A file that this process
// cannot change (read-only, a full disk, held by another program) is read as it is, with one
// warning, and what changes is kept in memory for the rest of the run; it is never moved.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class KeyValueStore {
 public:
  static constexpr std::size_t kKeptBackups = 5;

  // Why the open store holds its values in memory rather than in its file.
  enum class Trouble { None, ReadOnly, DiskFull, Busy, Unusable };

  // Where the store lives; by default "<user data folder>/wumblers/store.sqlite"
  // ($XDG_DATA_HOME or ~/.local/share), overridden by WUMBLERS_DATA_DIR or this call.
  // The folder is created when the store opens. An empty path goes back to the default.
  static void SetDirectory(const std::filesystem::path& dir);
  static std::filesystem::path filePath();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Writes are committed as they are made; Save flushes anything pending.
  static void Save();
  static void Close();  // closes the file (tests reopen it)
  // True when the open store's file could be read but not written: its values were read, and
  // changes last for this run only.
  static bool ReadOnly();
  static Trouble trouble();
  // Closes the store and moves its file aside as damaged (see above), for a reader of the
  // same file (the progress tables) that finds it damaged; false, logged, when it cannot.
  static bool MoveDamagedFileAside();
  // Copies the store's file, whole as it is now, under a time-stamped name tagged `kind`
  // ("store.sqlite.<kind>-<time>"), keeping the last kKeptBackups copies of that kind: what a
  // reader of the file keeps before it changes the file's tables. False, logged, when the copy
  // cannot be made.
  static bool KeepCopy(const std::string& kind);
};

}  // namespace engine
