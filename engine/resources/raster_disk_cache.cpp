#include "engine/resources/raster_disk_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

namespace {

constexpr char kMagic[8] = {'W', 'M', 'B', 'L', 'R', 'A', 'S', 'T'};
constexpr const char* kExtension = ".raster";
constexpr const char* kTemporaryPrefix = ".tmp-";
// A temporary file this old was left by a run that died while writing it.
constexpr auto kStrayAge = std::chrono::minutes(10);

// Written and read as raw memory, so field order, sizes and the machine's byte order are the file
// format. The fields add up to 64 bytes without padding (8 + 8 × 4 + 3 × 8). A change here needs a
// new kVersion, or older files would be misread.
struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t keyWidth;  // the size asked for
  std::uint32_t keyHeight;
  std::uint32_t width;  // the size of the raster (the rasteriser may round the aspect)
  std::uint32_t height;
  std::uint32_t format;
  std::uint32_t variant;
  std::uint32_t flags;
  std::uint64_t content;
  std::uint64_t payloadBytes;
  std::uint64_t checksum;
};
constexpr std::uint32_t kOpaque = 1;
// Bounds the memory a damaged header can ask for: at most 4096 × 4096 × 4 bytes, which is 64 MiB.
constexpr std::uint32_t kMaxSide = 4096;

constexpr std::uint64_t kChecksumStart = 0xcbf29ce484222325ull;

// FNV-1a over 64-bit words (then the tail byte by byte): quick on megabytes of pixels, and
// any changed, lost or moved word changes it. `h` carries on from a checksum of what came
// before.
std::uint64_t Checksum(const void* data, std::size_t bytes, std::uint64_t h = kChecksumStart) {
  constexpr std::uint64_t kPrime = 0x100000001b3ull;
  auto* p = static_cast<const unsigned char*>(data);
  std::size_t words = bytes / 8;
  for (std::size_t i = 0; i < words; ++i) {
    std::uint64_t w;
    std::memcpy(&w, p + i * 8, 8);
    h = (h ^ w) * kPrime;
    h ^= h >> 29;
  }
  for (std::size_t i = words * 8; i < bytes; ++i) h = (h ^ p[i]) * kPrime;
  return h;
}

// The checksum of an entry: its header (the key, the raster's shape and flags, everything but
// the checksum itself), then its pixels.
std::uint64_t EntryChecksumStart(Header header) {
  header.checksum = 0;
  return Checksum(&header, sizeof header);
}

// Reads exactly `bytes` into `into`; false on a short read or an error.
bool ReadAll(int fd, void* into, std::size_t bytes) {
  auto* at = static_cast<char*>(into);
  while (bytes > 0) {
    const ssize_t got = read(fd, at, bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    bytes -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const void* from, std::size_t bytes) {
  const auto* at = static_cast<const char*>(from);
  while (bytes > 0) {
    const ssize_t put = write(fd, at, bytes);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    at += put;
    bytes -= static_cast<std::size_t>(put);
  }
  return true;
}

// Removes the entry at `path` if it is still the file that was read (another thread or run
// may have stored a good one there since).
void RemoveIfStill(const std::filesystem::path& path, const struct stat& read) {
  struct stat now {};
  if (lstat(path.c_str(), &now) == 0 && now.st_dev == read.st_dev && now.st_ino == read.st_ino)
    unlink(path.c_str());
}

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();  // relative ones are to be ignored
}

}  // namespace

RasterDiskCache::RasterDiskCache(std::filesystem::path directory, std::uint64_t budgetBytes)
    : directory_(std::move(directory)), budget_(budgetBytes) {}

std::filesystem::path RasterDiskCache::DefaultDirectory() {
  if (auto cache = AbsoluteFromEnvironment("XDG_CACHE_HOME"); !cache.empty()) return cache / "wumblers";
  if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home / ".cache" / "wumblers";
  return {};
}

// Shares Checksum with the payload check, so changing that function also changes the keys, and
// existing entries are no longer found.
std::uint64_t RasterDiskCache::ContentHash(std::string_view bytes) {
  return Checksum(bytes.data(), bytes.size());
}

std::filesystem::path RasterDiskCache::EntryPath(std::uint64_t content, int width, int height,
                                                 std::uint32_t variant) const {
  // The variant has 32 bits, so the first 8 of its 16 hex digits are zeros and are cut off. Size
  // 100 by 50 with variant 5 gives the content's 16 digits, then "-100x50-00000005.raster".
  return directory_ / (Hex(content) + "-" + std::to_string(width) + "x" + std::to_string(height) + "-" +
                       Hex(variant).substr(8) + kExtension);
}

std::optional<RasterDiskCache::Raster> RasterDiskCache::Load(std::uint64_t content, int width, int height,
                                                             std::uint32_t variant) const {
  Raster raster;
  // The vector is sized only once the header has passed its checks. If the pixels then fail
  // theirs, the partly filled raster is dropped.
  const bool found = LoadInto(content, width, height, variant, [&](const Raster& shape) -> void* {
    raster = shape;
    raster.pixels.resize(static_cast<std::size_t>(shape.width) * shape.height);
    return raster.pixels.data();
  });
  if (!found) return std::nullopt;
  return raster;
}

bool RasterDiskCache::LoadInto(std::uint64_t content, int width, int height, std::uint32_t variant,
                               const std::function<void*(const Raster& shape)>& place) const {
  if (!enabled() || width <= 0 || height <= 0) return false;
  const std::filesystem::path path = EntryPath(content, width, height, variant);
  // Only a regular file is an entry: a link is not followed (nor its target touched), and a
  // FIFO or a device is not waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  // An entry has one name, in the folder: a second name of a file elsewhere is not one.
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
    close(fd);
    return false;
  }
  const Reading reading =
      Read(fd, static_cast<std::uint64_t>(info.st_size), content, width, height, variant, place);
  if (reading == Reading::Trusted) futimens(fd, nullptr);  // recently used, for Trim
  close(fd);
  if (reading == Reading::Bad) RemoveIfStill(path, info);
  return reading == Reading::Trusted;
}

RasterDiskCache::Reading RasterDiskCache::Read(int fd, std::uint64_t fileBytes, std::uint64_t content,
                                               int width, int height, std::uint32_t variant,
                                               const std::function<void*(const Raster& shape)>& place) {
  Header header{};
  if (fileBytes < sizeof header || !ReadAll(fd, &header, sizeof header)) return Reading::Bad;
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion ||
      header.keyWidth != static_cast<std::uint32_t>(width) ||
      header.keyHeight != static_cast<std::uint32_t>(height) || header.variant != variant ||
      header.content != content || header.width == 0 || header.height == 0 || header.width > kMaxSide ||
      header.height > kMaxSide)
    return Reading::Bad;
  const std::uint64_t bytes = std::uint64_t{header.width} * header.height * 4;
  if (header.payloadBytes != bytes || fileBytes != sizeof header + bytes) return Reading::Bad;
  Raster shape;
  shape.width = static_cast<int>(header.width);
  shape.height = static_cast<int>(header.height);
  shape.format = header.format;
  shape.opaque = (header.flags & kOpaque) != 0;
  void* pixels = place(shape);
  if (!pixels) return Reading::Refused;
  if (!ReadAll(fd, pixels, bytes) || Checksum(pixels, bytes, EntryChecksumStart(header)) != header.checksum)
    return Reading::Bad;
  return Reading::Trusted;
}

bool RasterDiskCache::Store(std::uint64_t content, int width, int height, std::uint32_t variant,
                            const Raster& raster) const {
  // Negative sides count as zero here, so an empty raster can pass this test; StoreRows then
  // refuses it before using the pitch.
  if (raster.pixels.size() !=
      static_cast<std::size_t>(std::max(0, raster.width)) * std::max(0, raster.height))
    return false;
  return StoreRows(content, width, height, variant, raster, raster.pixels.data(),
                   static_cast<std::size_t>(raster.width) * 4);
}

bool RasterDiskCache::StoreRows(std::uint64_t content, int width, int height, std::uint32_t variant,
                                const Raster& shape, const void* rows, std::size_t pitch) const {
  if (!enabled() || width <= 0 || height <= 0 || shape.width <= 0 || shape.height <= 0 ||
      static_cast<std::uint32_t>(shape.width) > kMaxSide ||
      static_cast<std::uint32_t>(shape.height) > kMaxSide)
    return false;
  const std::size_t rowBytes = static_cast<std::size_t>(shape.width) * 4;
  const std::uint64_t bytes = std::uint64_t{rowBytes} * static_cast<std::uint64_t>(shape.height);
  if (pitch < rowBytes || bytes > budget_) return false;
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kVersion;
  header.keyWidth = static_cast<std::uint32_t>(width);
  header.keyHeight = static_cast<std::uint32_t>(height);
  header.width = static_cast<std::uint32_t>(shape.width);
  header.height = static_cast<std::uint32_t>(shape.height);
  header.format = shape.format;
  header.variant = variant;
  header.flags = shape.opaque ? kOpaque : 0;
  header.content = content;
  header.payloadBytes = bytes;
  const auto* first = static_cast<const unsigned char*>(rows);
  const std::uint64_t start = EntryChecksumStart(header);
  header.checksum = pitch == rowBytes ? Checksum(first, bytes, start) : [&] {
    std::vector<unsigned char> packed(bytes);  // rows with padding: checked as they are stored
    for (int y = 0; y < shape.height; ++y)
      std::memcpy(packed.data() + y * rowBytes, first + y * pitch, rowBytes);
    return Checksum(packed.data(), bytes, start);
  }();

  static std::atomic<unsigned> serial{0};
  const std::filesystem::path entry = EntryPath(content, width, height, variant);
  const std::filesystem::path temporary =
      directory_ / (std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-" +
                    std::to_string(serial++) + "-" + entry.filename().string());
  {
    // A file of its own: nothing that stands at the name (a link) is followed.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool written = WriteAll(fd, &header, sizeof header);
    for (int y = 0; y < shape.height && written; ++y) written = WriteAll(fd, first + y * pitch, rowBytes);
    if (close(fd) != 0 || !written) {
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, entry, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

void RasterDiskCache::Trim() const {
  if (!enabled()) return;
  struct File {
    std::filesystem::path path;
    std::uint64_t bytes;
    std::filesystem::file_time_type used;
  };
  std::vector<File> entries;
  std::uint64_t total = 0;
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    // Links are not the cache's: never followed, counted or removed.
    if (it->symlink_status(fileEc).type() != std::filesystem::file_type::regular) continue;
    const std::string name = it->path().filename().string();
    auto used = it->last_write_time(fileEc);
    if (fileEc) continue;
    if (name.starts_with(kTemporaryPrefix)) {  // only this cache's own files are ever removed
      if (now - used > kStrayAge) std::filesystem::remove(it->path(), fileEc);
      continue;
    }
    if (!name.ends_with(kExtension)) continue;
    std::uint64_t bytes = it->file_size(fileEc);
    if (fileEc) continue;
    entries.push_back({it->path(), bytes, used});
    total += bytes;
  }
  if (total <= budget_) return;
  std::sort(entries.begin(), entries.end(), [](const File& a, const File& b) { return a.used < b.used; });
  for (const File& file : entries) {
    if (total <= budget_) break;
    if (std::filesystem::remove(file.path, ec)) total -= file.bytes;
  }
}

}  // namespace engine
