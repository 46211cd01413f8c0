// Reading a file of the user's data folder that anyone may have put there: only a regular
// file is read (a FIFO, a device or a folder at its name is refused without waiting on it),
// and only up to a size the reader names.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct RegularFile {
  enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable };
  Status status = Status::Missing;
  std::string text;   // the whole file, when Read
  std::string error;  // what went wrong, for the log, otherwise
};

// Opens `path` without blocking (following a link to its target) and reads it whole when it
// is a regular file of at most `maxBytes`.
RegularFile ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// Whether `path` may be written as a regular file: it is one, or nothing stands there yet.
bool IsRegularFileOrAbsent(const std::filesystem::path& path);

}  // namespace engine
