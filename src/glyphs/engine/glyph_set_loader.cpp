/*
 * Loads glyph sets from JSON, or from a binary form that stands in for the JSON it was made from.
 * Load() finds the file and turns exceptions into a logged error and a null result. ReadFile()
 * reads the JSON text first, then tries the binaries against it, and parses the JSON only when
 * none is accepted. ToBinary() and FromBinary() must agree field by field on the layout.
 */
#include "src/glyphs/engine/glyph_set_loader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/resources/raster_disk_cache.h"
#include "engine/resources/resources.h"

namespace Orvik::GlyphRecognition {

namespace {

using nlohmann::json;

// The exception type matters: ReadFile() catches std::invalid_argument from a binary and goes on
// to the next source.
[[noreturn]] void Fail(const std::string& what) { throw std::invalid_argument("Glyph set: " + what); }

// Returns a reference into the given object, so the parsed document must outlive it.
const json& Field(const json& object, const char* key, const std::string& where) {
  if (!object.is_object() || !object.contains(key)) Fail(where + " has no \"" + key + "\"");
  return object.at(key);
}

std::shared_ptr<Stroke> ReadStroke(const json& stroke, const std::string& where) {
  const json& points = Field(stroke, "points", where);
  if (!points.is_array()) Fail(where + ": \"points\" is not a list");
  std::vector<Vector2> read;
  read.reserve(points.size());
  for (const json& p : points) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      Fail(where + ": a point is not an [x, y] pair of numbers");
    // A number can fit a double and still not a float, such as 1e39, hence the finite check after
    // the conversion.
    const Vector2 point(p[0].get<float>(), p[1].get<float>());
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
      Fail(where + ": a point is beyond the float range");
    read.push_back(point);
  }
  return std::make_shared<Stroke>(read);
}

// Points are kept as written, without normalising. Errors name the place, as in: glyph 3 ("7")
// stroke 0.
std::shared_ptr<Glyph> ReadGlyph(const json& glyph, std::size_t index) {
  const std::string where = "glyph " + std::to_string(index);
  const json& name = Field(glyph, "name", where);
  if (!name.is_string()) Fail(where + ": \"name\" is not a text");
  const json& strokes = Field(glyph, "strokes", where);
  if (!strokes.is_array()) Fail(where + ": \"strokes\" is not a list");
  std::vector<std::shared_ptr<Stroke>> read;
  for (std::size_t s = 0; s < strokes.size(); ++s)
    read.push_back(
        ReadStroke(strokes[s], where + " (\"" + name.get<std::string>() + "\") stroke " + std::to_string(s)));
  return std::make_shared<Glyph>(std::move(read), name.get<std::string>());
}

constexpr char kMagic[8] = {'W', 'G', 'L', 'Y', 'S', 'E', 'T', 1};
// Compared for equality when read, so files with any other number are rejected and the JSON is
// used.
constexpr std::uint32_t kVersion = 1;

std::uint64_t Hash(std::string_view bytes) { return engine::RasterDiskCache::ContentHash(bytes); }

// Copies the value's bytes in the machine's own order, so writer and reader must share byte order
// and type sizes.
template <typename T>
void Put(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

// Reads the binary form front to back, refusing to step past its end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  T Get() {
    T value;
    std::memcpy(&value, Take(sizeof(T)), sizeof(T));
    return value;
  }
  const char* Take(std::size_t count) {
    // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + count could
    // overflow.
    if (count > bytes_.size() - at_) Fail("binary form cut short");
    const char* p = bytes_.data() + at_;
    at_ += count;
    return p;
  }
  // A count of items of at least `itemBytes` each that the rest of the bytes can hold.
  std::uint32_t Count(std::size_t itemBytes) {
    const auto count = Get<std::uint32_t>();
    // Bounds the count before callers reserve memory for it. With 20 bytes left and items of 8, a
    // count of 2 passes and 3 fails.
    if (itemBytes > 0 && count > (bytes_.size() - at_) / itemBytes) Fail("binary form cut short");
    return count;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Binary mode keeps the bytes exact, which the size and hash comparison with the JSON depends on.
// An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return std::move(out).str();
}

}  // namespace

// The source must be the exact JSON text, since even a changed space alters its hash. The header
// and checksum take 40 bytes; a glyph named "7" with one stroke of three points adds 4 + 1 + 4 + 4
// + 24 = 37.
std::string GlyphSetLoader::ToBinary(const GlyphSet& set, std::string_view source) {
  std::string out(kMagic, sizeof kMagic);
  Put(out, kVersion);
  Put(out, static_cast<std::uint32_t>(set.Length()));
  Put(out, static_cast<std::uint64_t>(source.size()));
  Put(out, Hash(source));
  for (const auto& glyph : set) {
    Put(out, static_cast<std::uint32_t>(glyph->name.size()));
    out += glyph->name;
    Put(out, static_cast<std::uint32_t>(glyph->Length()));
    for (const auto& stroke : *glyph) {
      Put(out, static_cast<std::uint32_t>(stroke->Length()));
      for (const Vector2& p : *stroke) {
        Put(out, p.x);
        Put(out, p.y);
      }
    }
  }
  // The hash is computed before Put() appends it, so it covers everything but itself.
  Put(out, Hash(out));
  return out;
}

std::shared_ptr<GlyphSet> GlyphSetLoader::FromBinary(std::string_view bytes, std::string_view source) {
  // The minimum length keeps the magic and the trailing checksum from overlapping, and the
  // subtractions below from wrapping.
  if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    Fail("not a binary form");
  std::uint64_t checksum;
  std::memcpy(&checksum, bytes.data() + bytes.size() - 8, 8);
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  if (Hash(body) != checksum) Fail("binary form damaged");
  Reader in(body);
  in.Take(sizeof kMagic);
  if (in.Get<std::uint32_t>() != kVersion) Fail("binary form of another version");
  // A glyph takes at least 8 bytes: its name length and its stroke count. Likewise a stroke takes
  // at least 4 for its point count, and a point 8 for two floats.
  const std::uint32_t glyphCount = in.Count(8);
  // The operands are read left to right, in the order written. If the size differs the hash is
  // left unread, which does no harm because reading ends here.
  if (in.Get<std::uint64_t>() != source.size() || in.Get<std::uint64_t>() != Hash(source))
    Fail("binary form made from other JSON");
  std::vector<std::shared_ptr<Glyph>> glyphs;
  glyphs.reserve(glyphCount);
  for (std::uint32_t g = 0; g < glyphCount; ++g) {
    const std::uint32_t nameLength = in.Count(1);
    std::string name(in.Take(nameLength), nameLength);
    const std::uint32_t strokeCount = in.Count(4);
    std::vector<std::shared_ptr<Stroke>> strokes;
    strokes.reserve(strokeCount);
    for (std::uint32_t s = 0; s < strokeCount; ++s) {
      const std::uint32_t pointCount = in.Count(8);
      std::vector<Vector2> points(pointCount);
      for (Vector2& p : points) {
        p.x = in.Get<float>();
        p.y = in.Get<float>();
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) Fail("binary form: a point is not finite");
      }
      strokes.push_back(std::make_shared<Stroke>(points));
    }
    glyphs.push_back(std::make_shared<Glyph>(std::move(strokes), std::move(name)));
  }
  if (in.left() != 0) Fail("binary form longer than its glyphs");
  return std::make_shared<GlyphSet>(std::move(glyphs));
}

std::shared_ptr<GlyphSet> GlyphSetLoader::ReadFile(const std::filesystem::path& json,
                                                   const std::string& resourcePath) {
  // The text is needed even when a binary is used, because FromBinary() checks the binary against
  // it.
  const auto text = ReadBytes(json);
  if (!text) throw std::runtime_error("cannot read the glyph set " + json.string());
  // The binary beside the JSON is tried first, then the one found by resource path. A file that
  // cannot be opened is skipped silently, a rejected one with a warning.
  std::vector<std::filesystem::path> binaries{
      std::filesystem::path(json).replace_extension(kBinaryExtension)};
  if (!resourcePath.empty())
    if (auto found = engine::Resources::Resolve(resourcePath, {std::string(kBinaryExtension)}))
      binaries.push_back(*found);
  for (const auto& binary : binaries) {
    const auto bytes = ReadBytes(binary);
    if (!bytes) continue;
    try {
      return FromBinary(*bytes, *text);
    } catch (const std::invalid_argument& e) {
      engine::Log::Warning(std::string(e.what()) + " (" + binary.string() + "): reading the JSON instead");
    }
  }
  return FromJson(*text);
}

std::shared_ptr<GlyphSet> GlyphSetLoader::FromJson(const std::string& text) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {  // not JSON, or a number beyond a double (1e400)
    Fail(std::string("not JSON: ") + e.what());
  }
  // These references point into the document, which stays alive until the last glyph has been
  // read.
  const json& glyphs = Field(document, "glyphs", "the set");
  if (!glyphs.is_array()) Fail("\"glyphs\" is not a list");
  std::vector<std::shared_ptr<Glyph>> read;
  read.reserve(glyphs.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) read.push_back(ReadGlyph(glyphs[i], i));
  return std::make_shared<GlyphSet>(std::move(read));
}

std::shared_ptr<GlyphSet> GlyphSetLoader::Load(const std::string& resourcePath) {
  const auto file = engine::Resources::Resolve(resourcePath, {".json", ""});
  if (!file) {
    engine::Log::Error("Glyph set not found: " + resourcePath);
    return nullptr;
  }
  // Covers both an unreadable file and malformed JSON, so callers need to test the result for
  // null.
  try {
    return ReadFile(*file, resourcePath);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string(e.what()) + " (" + resourcePath + ")");
    return nullptr;
  }
}

}  // namespace Orvik::GlyphRecognition
