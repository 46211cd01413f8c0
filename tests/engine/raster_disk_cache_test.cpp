// The disk cache of rasters: an entry comes back exactly as stored and only for its own key;
// a damaged or foreign entry is never used and is replaced by the next store; the folder is
// kept within its budget, least recently used first out.
#include "engine/resources/raster_disk_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <string>

namespace {

using engine::RasterDiskCache;
namespace fs = std::filesystem;

constexpr std::uint32_t kFormat = 0x16762004;  // any 4-byte format word: the cache only keeps it

RasterDiskCache::Raster Picture(int width, int height, std::uint32_t seed) {
  RasterDiskCache::Raster r;
  r.width = width;
  r.height = height;
  r.format = kFormat;
  r.opaque = seed % 2 == 0;
  for (int i = 0; i < width * height; ++i)
    r.pixels.push_back(seed * 2654435761u + static_cast<std::uint32_t>(i));
  return r;
}

class RasterDiskCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "raster-cache-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path OnlyEntry() const {
    fs::path found;
    for (const auto& e : fs::directory_iterator(folder_))
      if (e.path().extension() == ".raster") found = e.path();
    return found;
  }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path folder_;
};

TEST_F(RasterDiskCacheTest, GivesBackWhatWasStoredUnderItsKeyOnly) {
  RasterDiskCache cache(folder_ / "wumblers");
  const auto picture = Picture(7, 5, 3);
  ASSERT_TRUE(cache.Store(42, 7, 5, 9, picture));
  auto back = cache.Load(42, 7, 5, 9);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 7);
  EXPECT_EQ(back->height, 5);
  EXPECT_EQ(back->format, kFormat);
  EXPECT_EQ(back->opaque, picture.opaque);
  EXPECT_EQ(back->pixels, picture.pixels);
  // Another picture, size or variant is another entry.
  EXPECT_FALSE(cache.Load(43, 7, 5, 9));
  EXPECT_FALSE(cache.Load(42, 8, 5, 9));
  EXPECT_FALSE(cache.Load(42, 7, 6, 9));
  EXPECT_FALSE(cache.Load(42, 7, 5, 10));
  // The raster may be of another size than asked (the rasteriser keeps the aspect).
  ASSERT_TRUE(cache.Store(42, 8, 8, 9, Picture(8, 6, 1)));
  EXPECT_EQ(cache.Load(42, 8, 8, 9)->height, 6);
}

TEST_F(RasterDiskCacheTest, DamagedOrForeignEntriesAreIgnoredAndRewritten) {
  struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
  };
  const Damage damages[] = {
      {"a pixel changed", [](std::string& b) { b[b.size() - 3] ^= 0x40; }},
      {"cut short", [](std::string& b) { b.resize(b.size() - 4); }},
      {"cut inside the header", [](std::string& b) { b.resize(20); }},
      {"longer than its header says", [](std::string& b) { b += "more"; }},
      {"another magic", [](std::string& b) { b[0] = 'X'; }},
      {"another version", [](std::string& b) { b[8] ^= 0x7f; }},
      {"the checksum changed", [](std::string& b) { b[56 + 8 - 1] ^= 1; }},
      {"an empty file", [](std::string& b) { b.clear(); }},
      {"someone else's file", [](std::string& b) { b = "<svg>not a raster at all</svg>"; }},
  };
  RasterDiskCache cache(folder_);
  const auto picture = Picture(6, 4, 8);
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    ASSERT_TRUE(cache.Store(7, 6, 4, 1, picture));
    const fs::path entry = OnlyEntry();
    std::string bytes;
    {
      std::ifstream in(entry, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    damage.apply(bytes);
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(cache.Load(7, 6, 4, 1));
    ASSERT_TRUE(cache.Store(7, 6, 4, 1, picture));
    auto back = cache.Load(7, 6, 4, 1);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixels, picture.pixels);
  }
}

// One changed bit anywhere in the header (the opaque flag, the pixel format, the raster's
// size) is caught as surely as one in the pixels; the bad entry is removed at once, so the
// picture is drawn afresh and stored again.
TEST_F(RasterDiskCacheTest, AChangedHeaderIsCaughtAndTheEntryRemoved) {
  struct Flip {
    const char* what;
    std::size_t byte;
    unsigned char bit;
  };
  const Flip flips[] = {
      {"the opaque flag", 36, 1},     {"the pixel format", 28, 0x10},  {"the raster's width", 20, 1},
      {"the raster's height", 24, 2}, {"the payload's length", 49, 1}, {"a pixel", 64 + 5, 0x80},
  };
  RasterDiskCache cache(folder_);
  const auto picture = Picture(6, 4, 8);
  for (const Flip& flip : flips) {
    SCOPED_TRACE(flip.what);
    ASSERT_TRUE(cache.Store(7, 6, 4, 1, picture));
    const fs::path entry = OnlyEntry();
    std::string bytes = Bytes(entry);
    bytes[flip.byte] = static_cast<char>(bytes[flip.byte] ^ flip.bit);
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(cache.Load(7, 6, 4, 1));
    EXPECT_FALSE(fs::exists(entry)) << "a bad entry is removed";
  }
  // An entry copied under another key's name is not taken for that key's picture, even with
  // the key fields of its header rewritten to match.
  ASSERT_TRUE(cache.Store(7, 6, 4, 1, picture));
  const fs::path entry = OnlyEntry();
  std::string bytes = Bytes(entry);
  bytes[32] = static_cast<char>(bytes[32] ^ 3);  // the variant word: 1 becomes 2
  fs::remove(entry);
  ASSERT_TRUE(cache.Store(7, 6, 4, 2, Picture(6, 4, 9)));
  std::ofstream(OnlyEntry(), std::ios::binary | std::ios::trunc) << bytes;
  EXPECT_FALSE(cache.Load(7, 6, 4, 2));
}

// Only a regular file in the folder is an entry: a FIFO, or a link to one, at an entry's name
// is never waited on (opening a FIFO for reading waits for a writer, for ever).
TEST_F(RasterDiskCacheTest, AFifoAtAnEntrysNameIsPassedOverWithoutWaiting) {
  RasterDiskCache cache(folder_);
  ASSERT_TRUE(cache.Store(3, 8, 8, 0, Picture(8, 8, 1)));
  const fs::path entry = OnlyEntry();
  const fs::path fifo = folder_ / "outside.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link to a FIFO" : "a FIFO");
    fs::remove(entry);
    if (link) {
      fs::create_symlink(fifo, entry);
    } else {
      ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
    }
    auto load = std::async(std::launch::async, [&] { return cache.Load(3, 8, 8, 0).has_value(); });
    if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "Load waits on the FIFO";
      close(open(entry.c_str(), O_WRONLY));  // lets the waiting reader go
    }
    EXPECT_FALSE(load.get());
    cache.Trim();
    EXPECT_TRUE(fs::exists(fs::symlink_status(fifo)));
  }
}

// A link at an entry's name (to a real entry kept outside the folder), or a second name of
// such a file, is neither followed nor touched: the picture is drawn afresh, and the outside
// file keeps its bytes and its time.
TEST_F(RasterDiskCacheTest, AnEntryThatIsALinkIsNeitherFollowedNorTouched) {
  const fs::path outside = folder_ / "outside";
  fs::create_directory(outside);
  RasterDiskCache cache(folder_ / "cache", 1);  // a budget that Trim cannot keep
  RasterDiskCache elsewhere(outside);
  ASSERT_TRUE(elsewhere.Store(5, 8, 8, 0, Picture(8, 8, 2)));
  fs::path target;
  for (const auto& e : fs::directory_iterator(outside)) target = e.path();
  const auto old = fs::last_write_time(target) - std::chrono::hours(24);
  fs::last_write_time(target, old);
  const std::string bytes = Bytes(target);

  fs::create_directory(folder_ / "cache");
  const fs::path link = folder_ / "cache" / target.filename();
  for (bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "a second name of the outside file" : "a link");
    hard ? fs::create_hard_link(target, link) : fs::create_symlink(target, link);
    EXPECT_FALSE(cache.Load(5, 8, 8, 0)) << "not an entry of the cache's own";
    cache.Trim();
    EXPECT_EQ(fs::last_write_time(target), old);
    EXPECT_EQ(Bytes(target), bytes);
    fs::remove(link);
  }
  EXPECT_TRUE(elsewhere.Load(5, 8, 8, 0));
}

TEST_F(RasterDiskCacheTest, TrimKeepsTheBudgetDroppingTheLeastRecentlyUsed) {
  const auto picture = Picture(16, 16, 2);  // 1 KB of pixels, a little more on disk
  RasterDiskCache cache(folder_, 3 * 1200);
  std::ofstream(folder_ / "notes.txt") << "not the cache's: never removed";
  for (std::uint64_t content = 1; content <= 4; ++content) {
    ASSERT_TRUE(cache.Store(content, 16, 16, 0, picture));
    for (const auto& e : fs::directory_iterator(folder_))  // stored one after another, minutes apart
      if (e.path().extension() == ".raster")
        fs::last_write_time(e.path(), fs::last_write_time(e.path()) - std::chrono::minutes(10));
  }
  ASSERT_TRUE(cache.Load(1, 16, 16, 0));  // the oldest, but just used
  cache.Trim();
  EXPECT_TRUE(cache.Load(1, 16, 16, 0));
  EXPECT_FALSE(cache.Load(2, 16, 16, 0));
  EXPECT_TRUE(cache.Load(3, 16, 16, 0));
  EXPECT_TRUE(cache.Load(4, 16, 16, 0));
  EXPECT_TRUE(fs::exists(folder_ / "notes.txt"));
  // Rasters larger than the whole budget are not kept at all.
  EXPECT_FALSE(cache.Store(5, 64, 64, 0, Picture(64, 64, 1)));
}

TEST_F(RasterDiskCacheTest, WithoutAFolderKeepsNothing) {
  RasterDiskCache cache({});
  EXPECT_FALSE(cache.enabled());
  EXPECT_FALSE(cache.Store(1, 2, 2, 0, Picture(2, 2, 1)));
  EXPECT_FALSE(cache.Load(1, 2, 2, 0));
  cache.Trim();
}

TEST(RasterDiskCacheFolder, FollowsTheCacheHomeThenTheHomeFolder) {
  const char* savedCache = std::getenv("XDG_CACHE_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string keepCache = savedCache ? savedCache : "", keepHome = savedHome ? savedHome : "";
  struct Case {
    const char* cache;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/var/c", "/home/k", "/var/c/wumblers"},
      {"relative/c", "/home/k", "/home/k/.cache/wumblers"},  // a relative cache home is ignored
      {nullptr, "/home/k", "/home/k/.cache/wumblers"},
      {"", "/home/k", "/home/k/.cache/wumblers"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    c.cache ? setenv("XDG_CACHE_HOME", c.cache, 1) : unsetenv("XDG_CACHE_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(RasterDiskCache::DefaultDirectory(), fs::path(c.expected)) << (c.cache ? c.cache : "(none)");
  }
  savedCache ? setenv("XDG_CACHE_HOME", keepCache.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
  savedHome ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
