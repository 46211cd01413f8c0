/*
 * Loads a file whole into memory under a size limit, and tells whether a path may be written. The
 * path is opened once and its type and size are taken from the open descriptor, so the file
 * checked is the file read even if the name is replaced meanwhile. System call failures come back
 * as a status with an error text.
 */
#include "engine/storage/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

RegularFile ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  RegularFile file;
  // O_NONBLOCK: opening a FIFO with no writer would wait for one.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A link whose target is gone also gives ENOENT, so it counts as Missing.
    file.status = errno == ENOENT ? RegularFile::Status::Missing : RegularFile::Status::Unreadable;
    file.error = path.string() + " cannot be opened: " + std::strerror(errno);
    return file;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    file.status = RegularFile::Status::NotRegular;
    file.error = path.string() + " is not a regular file";
  } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    file.status = RegularFile::Status::TooLarge;
    file.error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    file.status = RegularFile::Status::Read;
    file.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
      ssize_t got = read(fd, buffer, sizeof buffer);
      // A signal can interrupt a read before any byte arrives; that is retried, not reported.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        file.status = RegularFile::Status::Unreadable;
        file.error = path.string() + " cannot be read: " + std::strerror(errno);
        break;
      }
      if (got == 0) break;
      // A file that grows while it is read is held to the same bound.
      if (file.text.size() + static_cast<std::size_t>(got) > maxBytes) {
        file.status = RegularFile::Status::TooLarge;
        file.error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        break;
      }
      file.text.append(buffer, static_cast<std::size_t>(got));
    }
    // Drops the part read before a failure, so that text never holds a truncated file.
    if (file.status != RegularFile::Status::Read) file.text.clear();
  }
  close(fd);
  return file;
}

bool IsRegularFileOrAbsent(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  // A missing path may set ec too, so the error counts only when the type is not not_found.
  if (ec && status.type() != std::filesystem::file_type::not_found) return false;
  return status.type() == std::filesystem::file_type::not_found ||
         status.type() == std::filesystem::file_type::regular;
}

}  // namespace engine
