// A persistent store of integers by key, on SQLite. Writes are durable and atomic.
// A corrupt or unreadable file is reported in the log and replaced by an empty store. A file
// that this process may not write is read as it is, with one warning, and what changes is
// kept in memory for the rest of the run.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class KeyValueStore {
 public:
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
};

}  // namespace engine
