#include "engine/resources/resources.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct Store {
  std::vector<std::filesystem::path> roots;
  std::map<std::string, std::string> texts;
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  std::map<std::string, std::shared_ptr<AudioClip>> clips;
  std::map<std::string, std::shared_ptr<AnimatorController>> controllers;
};

Store& store() {
  static Store s;
  return s;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);  // binary: line ends stay as written
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// --- natural sizes of sprites ---

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

Vector2 PngSize(const std::string& bytes) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0) return {};
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  return {static_cast<float>(BigEndian32(p + 16)), static_cast<float>(BigEndian32(p + 20))};
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The quoted value of an attribute of a tag (`name = "value"` or with single quotes), empty
// when absent. The name must follow white space, so "width" is not found in "stroke-width".
std::string_view AttributeValue(std::string_view tag, std::string_view name) {
  for (auto at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !IsSpace(tag[at - 1])) continue;
    std::string_view rest = tag.substr(at + name.size());
    while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
    if (rest.empty() || rest.front() != '=') continue;
    rest.remove_prefix(1);
    while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
    if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) continue;
    auto close = rest.find(rest.front(), 1);
    if (close == std::string_view::npos) continue;
    return rest.substr(1, close - 1);
  }
  return {};
}

// A plain decimal number that fills `text` exactly; nullopt otherwise.
std::optional<float> Number(std::string_view text) {
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A length attribute of the <svg> tag ("100", "100px"); 0 when absent or relative ("100%").
float SvgLength(std::string_view tag, std::string_view attribute) {
  std::string_view value = Trim(AttributeValue(tag, attribute));
  if (value.ends_with("px")) value = Trim(value.substr(0, value.size() - 2));
  if (value.empty() || value.find_first_not_of("0123456789.") != std::string_view::npos) return 0.0f;
  return Number(value).value_or(0.0f);
}

// The width and height of a viewBox ("0 0 300 150" or "0,0,300,150"); 0 when malformed.
Vector2 ViewBoxSize(std::string_view tag) {
  std::string_view rest = AttributeValue(tag, "viewBox");
  float numbers[4] = {};
  for (float& n : numbers) {
    while (!rest.empty() && (IsSpace(rest.front()) || rest.front() == ',')) rest.remove_prefix(1);
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (ec != std::errc()) return {};
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  }
  if (numbers[2] <= 0 || numbers[3] <= 0) return {};
  return {numbers[2], numbers[3]};
}

Vector2 SvgSize(std::string_view text) {
  auto start = text.find("<svg");
  if (start == std::string_view::npos) return {};
  std::string_view tag = text.substr(start, text.find('>', start) - start);
  Vector2 size{SvgLength(tag, "width"), SvgLength(tag, "height")};
  if (size.x > 0 && size.y > 0) return size;
  Vector2 box = ViewBoxSize(tag);
  return box.x > 0 && box.y > 0 ? box : size;
}

// --- lengths of sound clips ---

std::uint32_t LittleEndian32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

// `bytes` are the file's first bytes (or all of it) and `fileSize` its whole size.
float WavLength(const std::string& bytes, std::uint64_t fileSize) {
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return 0.0f;
  std::uint32_t byteRate = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::uint32_t size = LittleEndian32(p + at + 4);
    if (std::memcmp(p + at, "fmt ", 4) == 0 && at + 8 + 12 <= bytes.size())
      byteRate = LittleEndian32(p + at + 16);
    if (std::memcmp(p + at, "data", 4) == 0) {
      // A streamed file may leave the data size open (0xffffffff): take what is there.
      std::uint64_t available = fileSize - (at + 8);
      std::uint64_t dataSize = std::min<std::uint64_t>(size, available);
      return byteRate ? static_cast<float>(static_cast<double>(dataSize) / byteRate) : 0.0f;
    }
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  return 0.0f;
}

std::uint64_t LittleEndian64(const unsigned char* p) {
  return std::uint64_t(LittleEndian32(p)) | (std::uint64_t(LittleEndian32(p + 4)) << 32);
}

// An Ogg page that starts at `at` and lies whole within `bytes`: where its body begins and
// how long it is, its granule position and its stream's serial number.
struct OggPage {
  std::size_t body = 0;
  std::size_t size = 0;
  std::uint64_t granule = 0;
  std::uint32_t serial = 0;
};

std::optional<OggPage> OggPageAt(const std::string& bytes, std::size_t at) {
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (at + 27 > bytes.size() || std::memcmp(p + at, "OggS", 4) != 0) return std::nullopt;
  const std::size_t segments = p[at + 26], body = at + 27 + segments;
  if (body > bytes.size()) return std::nullopt;
  std::size_t size = 0;
  for (std::size_t i = 0; i < segments; ++i) size += p[at + 27 + i];
  if (body + size > bytes.size()) return std::nullopt;
  return OggPage{body, size, LittleEndian64(p + at + 6), LittleEndian32(p + at + 14)};
}

// The first page of an Ogg file: its stream's serial number, sample rate and pre-skip (the
// encoder's delay, which the decoder drops: Opus only). False for another codec or no page.
bool OggHead(const std::string& bytes, std::uint32_t& serial, std::uint32_t& rate, std::uint32_t& preSkip) {
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::optional<OggPage> page = OggPageAt(bytes, 0);
  if (!page) return false;
  const std::size_t body = page->body;
  serial = page->serial;
  preSkip = 0;
  if (page->size >= 16 && std::memcmp(p + body, "\x01vorbis", 7) == 0) {
    rate = LittleEndian32(p + body + 12);
  } else if (page->size >= 19 && std::memcmp(p + body, "OpusHead", 8) == 0) {
    rate = 48000;
    preSkip = std::uint32_t(p[body + 10]) | (std::uint32_t(p[body + 11]) << 8);
  } else {
    return false;
  }
  return rate != 0;
}

// Ogg Vorbis or Ogg Opus. The granule position of a page counts the samples decoded up to
// its end, so the last page of the first stream gives the length; Opus counts at 48 kHz
// from before its pre-skip (the encoder's delay, which the decoder drops), Vorbis at the
// rate of its identification header. The pages are walked one by one, so that bytes
// inside a packet that happen to spell "OggS" are never taken for a page. A truncated or
// damaged file gives the length of its whole pages.
float OggLength(const std::string& bytes) {
  std::uint32_t serial = 0, rate = 0, preSkip = 0;
  if (!OggHead(bytes, serial, rate, preSkip)) return 0.0f;
  std::uint64_t samples = 0;
  // The pages after the first (the codec's header); a page on which no packet ends has no
  // granule position.
  std::optional<OggPage> page = OggPageAt(bytes, 0);
  while (page && (page = OggPageAt(bytes, page->body + page->size))) {
    if (page->serial == serial && page->granule != ~std::uint64_t{0}) samples = page->granule;
  }
  if (samples <= preSkip) return 0.0f;
  return static_cast<float>(static_cast<double>(samples - preSkip) / rate);
}

// The length in seconds of a WAV or Ogg clip, told by its first bytes; 0 when unknown.
float ClipLength(const std::string& bytes) {
  if (bytes.starts_with("RIFF")) return WavLength(bytes, bytes.size());
  if (bytes.starts_with("OggS")) return OggLength(bytes);
  return 0.0f;
}

// The checksum of an Ogg page: CRC-32 of polynomial 0x04c11db7, unreflected, from 0, over the
// page with its checksum field (bytes 22 to 25) read as zero.
std::uint32_t OggChecksum(const unsigned char* page, std::size_t size) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char b = i >= 22 && i < 26 ? 0 : page[i];
    crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xff];
  }
  return crc;
}

// The granule position of the last whole page of stream `serial` in `tail` (the end of a
// file) that carries one. Pages are found from the end backwards and each is checked by its
// checksum, so that bytes inside a packet that spell "OggS" are never taken for a page.
std::optional<std::uint64_t> LastGranule(const std::string& tail, std::uint32_t serial) {
  auto* p = reinterpret_cast<const unsigned char*>(tail.data());
  for (std::size_t at = tail.rfind("OggS"); at != std::string::npos;
       at = at == 0 ? std::string::npos : tail.rfind("OggS", at - 1)) {
    const std::optional<OggPage> page = OggPageAt(tail, at);
    if (!page) continue;
    if (LittleEndian32(p + at + 22) != OggChecksum(p + at, page->body + page->size - at)) continue;
    if (page->serial != serial) continue;
    if (page->granule != ~std::uint64_t{0}) return page->granule;
  }
  return std::nullopt;
}

// A clip's length from its file, reading only the head (and for Ogg the last page's reach)
// of a long one, never the whole file; nullopt when it cannot be read.
constexpr std::size_t kHeadBytes = 16 * 1024;
constexpr std::size_t kTailBytes = 65307;  // the largest Ogg page: 27 + 255 + 255 × 255 bytes
std::optional<float> ClipLengthOfFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  if (end < 0) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(end);
  in.seekg(0);
  auto read = [&](std::uint64_t from, std::size_t count) {
    std::string bytes(count, '\0');
    in.seekg(static_cast<std::streamoff>(from));
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    in.clear();
    return bytes;
  };
  if (size <= kHeadBytes + kTailBytes) return ClipLength(read(0, static_cast<std::size_t>(size)));
  const std::string head = read(0, kHeadBytes);
  if (head.starts_with("RIFF")) return WavLength(head, size);
  if (!head.starts_with("OggS")) return 0.0f;
  std::uint32_t serial = 0, rate = 0, preSkip = 0;
  if (!OggHead(head, serial, rate, preSkip)) return 0.0f;
  const auto granule = LastGranule(read(size - kTailBytes, kTailBytes), serial);
  if (!granule || *granule <= preSkip) return 0.0f;
  return static_cast<float>(static_cast<double>(*granule - preSkip) / rate);
}

}  // namespace

void Resources::AddRoot(const std::filesystem::path& root) { store().roots.push_back(root); }
void Resources::ClearRoots() { store().roots.clear(); }
const std::vector<std::filesystem::path>& Resources::roots() { return store().roots; }

std::optional<std::filesystem::path> Resources::Resolve(const std::string& path,
                                                        const std::vector<std::string>& extensions) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  for (const auto& root : store().roots)
    for (const auto& extension : extensions) {
      std::filesystem::path file = root / (path + extension);
      if (std::filesystem::is_regular_file(file, ec)) return file;
    }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto& texts = store().texts;
  if (auto it = texts.find(path); it != texts.end()) return it->second;
  auto file = Resolve(path, {".txt", ".csv", ".tsv", ".json", ""});
  if (!file) return std::nullopt;
  auto text = ReadFile(*file);
  if (text) texts[path] = *text;
  return text;
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
  auto& sprites = store().sprites;
  if (auto it = sprites.find(path); it != sprites.end()) return it->second;
  auto file = Resolve(path, {".svg", ".png", ""});
  if (!file) return nullptr;
  auto bytes = ReadFile(*file);
  if (!bytes) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = path;
  sprite->file = file->string();
  sprite->size = file->extension() == ".png" ? PngSize(*bytes) : SvgSize(*bytes);
  sprites[path] = sprite;
  return sprite;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(const std::string& path) {
  auto& clips = store().clips;
  if (auto it = clips.find(path); it != clips.end()) return it->second;
  auto file = Resolve(path, {".wav", ".ogg", ".opus", ""});
  if (!file) return nullptr;
  const auto length = ClipLengthOfFile(*file);
  if (!length) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = path;
  clip->file = file->string();
  clip->length = *length;
  clips[path] = clip;
  return clip;
}

std::shared_ptr<AnimatorController> Resources::LoadController(const std::string& path) {
  auto& controllers = store().controllers;
  if (auto it = controllers.find(path); it != controllers.end()) return it->second;
  auto text = LoadJson(path);
  if (!text) return nullptr;
  try {
    auto controller = AnimatorController::FromJson(*text, path);
    if (controller) controllers[path] = controller;
    return controller;
  } catch (const std::exception& e) {
    Log::Error("Animation controller '" + path + "' could not be read: " + e.what());
    return nullptr;
  }
}

std::optional<std::string> Resources::LoadJson(const std::string& path) {
  auto file = Resolve(path, {".json", ""});
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

void Resources::ClearCache() {
  auto& s = store();
  s.texts.clear();
  s.sprites.clear();
  s.clips.clear();
  s.controllers.clear();
}

}  // namespace engine
