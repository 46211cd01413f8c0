// Rasterised pictures kept on disk between runs, so that a later start copies its pictures
// instead of drawing them again.
//
// An entry is found by the picture file's content (a hash of its bytes), the raster's size
// and a `variant` word for whatever else shapes the pixels (how the caller rasterised it).
// Each entry is one regular file: a header (a magic, the format version, the key fields, the
// pixel format, the payload's length and a checksum of the header and the pixels), then the
// pixels, rows from the top without padding. An entry is written to a temporary file and
// renamed into place, so a reader never sees half of one; an entry whose header or checksum
// does not match what is asked (damaged, foreign, of another version) is never used and is
// removed, so the picture is drawn and stored afresh. Anything else at an entry's name (a
// link, a FIFO) is neither followed nor waited on nor touched. The folder is bounded: Trim
// removes the least recently used entries beyond the budget.
//
// Load and Store touch nothing shared in memory, so several threads may call them at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class RasterDiskCache {
 public:
  static constexpr std::uint64_t kDefaultBudgetBytes = 64u << 20;
  static constexpr std::uint32_t kVersion = 2;

  struct Raster {
    int width = 0;
    int height = 0;
    std::uint32_t format = 0;  // the pixel format, as the caller names it (4 bytes a pixel)
    bool opaque = false;
    std::vector<std::uint32_t> pixels;
  };

  // A cache in `directory` (made when first written); an empty path turns the cache off.
  explicit RasterDiskCache(std::filesystem::path directory, std::uint64_t budgetBytes = kDefaultBudgetBytes);

  // `$XDG_CACHE_HOME/wumblers`, else `$HOME/.cache/wumblers`; empty when neither is set.
  static std::filesystem::path DefaultDirectory();
  // A 64-bit hash of a picture file's bytes, for the key.
  static std::uint64_t ContentHash(std::string_view bytes);

  bool enabled() const { return !directory_.empty(); }
  const std::filesystem::path& directory() const { return directory_; }

  // The entry for the key (`width` × `height` is the size asked of the rasteriser; the raster
  // may differ by a rounding), or none when it is missing or not trusted.
  std::optional<Raster> Load(std::uint64_t content, int width, int height, std::uint32_t variant) const;
  // Load, reading the pixels straight into the memory `place` gives for the entry's `shape`
  // (its pixels left empty): room for width × height pixels, rows without padding; null
  // refuses. False when there is no trusted entry; the memory may then hold anything.
  bool LoadInto(std::uint64_t content, int width, int height, std::uint32_t variant,
                const std::function<void*(const Raster& shape)>& place) const;
  // Writes the entry (replacing any); false when it cannot be written (the cache is then
  // only slower, never wrong). Rasters larger than 4096 pixels a side are not kept.
  bool Store(std::uint64_t content, int width, int height, std::uint32_t variant, const Raster& raster) const;
  // Store of a raster given as rows `pitch` bytes apart (`shape` says all but the pixels).
  bool StoreRows(std::uint64_t content, int width, int height, std::uint32_t variant, const Raster& shape,
                 const void* rows, std::size_t pitch) const;
  // Removes the least recently used entries (and stray temporary files) until the folder
  // holds at most the budget.
  void Trim() const;

 private:
  enum class Reading { Trusted, Bad, Refused };
  // Reads the entry open at `fd` (a regular file of `fileBytes`) for the key.
  static Reading Read(int fd, std::uint64_t fileBytes, std::uint64_t content, int width, int height,
                      std::uint32_t variant, const std::function<void*(const Raster& shape)>& place);
  std::filesystem::path EntryPath(std::uint64_t content, int width, int height, std::uint32_t variant) const;

  std::filesystem::path directory_;
  std::uint64_t budget_;
};

}  // namespace engine
