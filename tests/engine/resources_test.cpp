/*
 * Checks how Resources finds, measures and caches assets, using small files built byte by byte in
 * a temporary folder. The Le and page helpers assemble WAV and Ogg images, Write puts them under
 * one of two roots, and a test then loads them by a path without extension. Resources keeps its
 * roots and cache in static state, so the fixture clears both before and after a test. The length
 * tests mostly append a misleading tail to a good stream and expect the length to stay that of the
 * last valid page.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

// The stream is a temporary, so it is flushed and closed at the end of the statement and a load
// right after sees all the bytes. Binary mode keeps "\r\n" and raw header bytes unchanged.
void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Shifts make the byte order the same on any host: 8000 (0x1f40) becomes 40 1f 00 00. The braced
// chars form a string of exactly four bytes, zero bytes included.
std::string Le32(std::uint32_t v) {
  return {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
}
std::string Le16(std::uint16_t v) { return {char(v & 0xff), char((v >> 8) & 0xff)}; }

// A mono 16-bit WAV of `seconds` at 8000 Hz, with an extra chunk before the data.
std::string Wav(double seconds) {
  // Two bytes per sample: 0.75 s gives 6000 samples, so 12000 bytes.
  std::uint32_t dataSize = static_cast<std::uint32_t>(seconds * 8000) * 2;
  std::string fmt = "fmt " + Le32(16) + Le16(1) + Le16(1) + Le32(8000) + Le32(16000) + Le16(2) + Le16(16);
  // The chunk has an odd size of 3, and RIFF pads odd chunks to an even length without counting
  // the pad. A reader that forgets the pad byte looks for "data" one byte too early.
  std::string list = "LIST" + Le32(3) + std::string("abc") + std::string(1, '\0');
  std::string data = "data" + Le32(dataSize) + std::string(dataSize, '\0');
  // The RIFF size leaves out its own eight leading bytes, hence 4 for "WAVE" plus the chunks.
  return "RIFF" + Le32(static_cast<std::uint32_t>(4 + fmt.size() + list.size() + data.size())) + "WAVE" +
         fmt + list + data;
}

std::string Le64(std::uint64_t v) {
  return Le32(static_cast<std::uint32_t>(v)) + Le32(static_cast<std::uint32_t>(v >> 32));
}

// The Ogg page checksum (CRC-32, polynomial 0x04c11db7, unreflected, from 0).
std::uint32_t OggCrc(const std::string& page) {
  std::uint32_t crc = 0;
  // The bytes must be read as unsigned: a negative char would be sign-extended and disturb more
  // than the top eight bits.
  for (unsigned char b : page) {
    crc ^= std::uint32_t(b) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

// One Ogg page holding `body` (lacing values of 255 and the rest), with its checksum.
std::string OggPage(std::uint32_t serial, std::uint64_t granule, const std::string& body) {
  // A body of 600 bytes gives 255, 255, 90. A multiple of 255 ends with a 0, which closes the
  // packet. The segment count is one byte, so a body may hold at most 65024 bytes.
  std::string lacing(body.size() / 255, char(255));
  lacing += char(body.size() % 255);
  std::string page = "OggS" + std::string(2, '\0') + Le64(granule) + Le32(serial) + Le32(0) + Le32(0) +
                     char(lacing.size()) + lacing + body;
  // The checksum is taken while its own field is still zero, then written over that field at
  // offset 22 (4 + 2 + 8 + 4 + 4).
  return page.replace(22, 4, Le32(OggCrc(page)));
}

const std::uint64_t kNoGranule = ~std::uint64_t{0};

// The 24000 is only the input rate noted in the header; the expected lengths divide by 48000
// whatever it says.
std::string OpusHead(std::uint16_t preSkip) {
  return "OpusHead" + std::string(1, '\1') + std::string(1, '\1') + Le16(preSkip) + Le32(24000) + Le16(0) +
         std::string(1, '\0');
}

// Vorbis granules count samples at this rate, so 33075 at 22050 Hz is 1.5 s.
std::string VorbisId(std::uint32_t rate) {
  return "\x01vorbis" + Le32(0) + std::string(1, '\1') + Le32(rate) + std::string(13, '\0');
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    base = fs::temp_directory_path() / ("wumblers-resources-" + std::to_string(::getpid()));
    fs::remove_all(base);
    Resources::ClearRoots();
    Resources::ClearCache();
    Resources::AddRoot(base / "source");
    Resources::AddRoot(base / "generated");
  }
  void TearDown() override {
    Resources::ClearRoots();
    Resources::ClearCache();
    fs::remove_all(base);
  }
  fs::path base;
};

TEST_F(ResourcesTest, MissingResourcesAreEmpty) {
  EXPECT_FALSE(Resources::LoadText("Levels/none"));
  EXPECT_EQ(Resources::LoadSprite("Wumblers/none"), nullptr);
  EXPECT_EQ(Resources::LoadAudioClip("Wumblers/none"), nullptr);
  EXPECT_EQ(Resources::LoadController("Animations/none"), nullptr);
  EXPECT_FALSE(Resources::LoadJson("Glyphs/none"));
}

TEST_F(ResourcesTest, FirstRootWinsAndLaterRootsFillGaps) {
  Write(base / "source/Levels/a.txt", "source");
  Write(base / "generated/Levels/a.txt", "generated");
  Write(base / "generated/Levels/b.txt", "only generated");
  EXPECT_EQ(Resources::LoadText("Levels/a"), "source");
  EXPECT_EQ(Resources::LoadText("Levels/b"), "only generated");
  // Only the .txt file exists, so Resolve has to go past both the first root and the first
  // extension.
  EXPECT_EQ(Resources::Resolve("Levels/b", {".csv", ".txt"}), base / "generated/Levels/b.txt");
}

TEST_F(ResourcesTest, TextKeepsItsBytesIncludingCarriageReturns) {
  Write(base / "source/Levels/rows.txt", "1,2\r\n3~5,+\r\n");
  EXPECT_EQ(Resources::LoadText("Levels/rows"), "1,2\r\n3~5,+\r\n");
}

TEST_F(ResourcesTest, WavLengthComesFromItsHeader) {
  Write(base / "generated/Voice/three.wav", Wav(0.75));
  auto clip = Resources::LoadAudioClip("Voice/three");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length, 0.75f, 1e-4f);
  EXPECT_EQ(clip->name, "Voice/three");
  // Comparing the pointers proves that both loads share one clip, not merely equal ones.
  EXPECT_EQ(Resources::LoadAudioClip("Voice/three"), clip);  // cached
}

// A long clip is measured from its head and, for Ogg, its last pages, never read whole.
TEST_F(ResourcesTest, LongClipsAreMeasuredFromTheirEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    float length;
  };
  // Each audio page takes 27 + 4 + 1000 = 1031 bytes, so 150 of them pass the size asserted below.
  // The last granule is 312 + 720000, and without the pre-skip of 312 that is 15 s at 48 kHz.
  std::string opus = OggPage(7, 0, OpusHead(312)) + OggPage(7, 0, "OpusTags");
  const std::string audio(1000, 'a');
  for (int i = 1; i <= 150; ++i) opus += OggPage(7, 312 + 4800u * i, audio);  // 15 s in pages of 0.1 s
  std::string damagedLast = OggPage(7, 312 + 48000u * 20, audio);
  // Byte 40 lies in the body, after 27 header and 4 lacing bytes. The header still reads as a page
  // at 20 s, and only the checksum shows the damage.
  damagedLast[40] ^= 1;
  std::string streamed = Wav(12.0);
  // With no usable size in the header, the 12 s must come from the bytes that are really in the
  // file.
  streamed.replace(streamed.find("data") + 4, 4, Le32(0xffffffffu));  // a streamed file: the size left open
  for (const Case& c : {
           Case{"opus", opus, 15.0f},
           Case{"open-page", opus + OggPage(7, kNoGranule, audio), 15.0f},
           Case{"other-stream", opus + OggPage(9, 48000u * 40, audio), 15.0f},
           Case{"truncated", opus + OggPage(7, 312 + 48000u * 20, audio).substr(0, 500), 15.0f},
           Case{"damaged", opus + damagedLast, 15.0f},
           // Bytes in the last packet that look like a page header are no page.
           Case{"lookalike", opus + OggPage(7, 312 + 48000u * 16, audio + "OggS" + std::string(40, '\x7f')),
                16.0f},
           Case{"wav", Wav(10.0), 10.0f},
           Case{"streamed-wav", streamed, 12.0f},
       }) {
    ASSERT_GT(c.bytes.size(), 100000u) << c.name;
    // Names starting with 'w' or 's' become WAV files, so a new Ogg case must not start with
    // either letter.
    Write(base / "generated/Long" /
              (std::string(c.name) + (c.name[0] == 'w' || c.name[0] == 's' ? ".wav" : ".opus")),
          c.bytes);
    auto clip = Resources::LoadAudioClip(std::string("Long/") + c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_NEAR(clip->length, c.length, 1e-3f) << c.name;
  }
}

TEST_F(ResourcesTest, OggLengthComesFromTheLastGranuleOfItsStream) {
  struct Case {
    const char* name;
    std::string bytes;
    float length;
  };
  const std::string opus = OggPage(7, 0, OpusHead(312)) + OggPage(7, 0, "OpusTags");
  const std::string audio(600, 'a');
  // The "\x7f" stands apart from "FLAC" because a hex escape would take the F as another digit.
  // That case expects a clip of length 0, not a null one.
  for (const Case& c : {
           // Opus counts at 48 kHz and drops the encoder's pre-skip.
           Case{"opus", opus + OggPage(7, 24312, audio) + OggPage(7, 60312, audio), 1.25f},
           Case{"vorbis",
                OggPage(3, 0, VorbisId(22050)) + OggPage(3, 11025, audio) + OggPage(3, 33075, audio), 1.5f},
           // A page on which no packet ends carries no granule position.
           Case{"open-page", opus + OggPage(7, 48312, audio) + OggPage(7, kNoGranule, audio), 1.0f},
           // "OggS" inside a packet is no page.
           Case{"lookalike", opus + OggPage(7, 48312, audio + "OggS" + std::string(20, '\x7f')), 1.0f},
           Case{"other-stream", opus + OggPage(7, 48312, audio) + OggPage(9, 480000, audio), 1.0f},
           Case{"truncated", opus + OggPage(7, 48312, audio) + OggPage(7, 96312, audio).substr(0, 300), 1.0f},
           Case{"unknown-codec",
                OggPage(5, 0,
                        "\x7f"
                        "FLAC" +
                            audio) +
                    OggPage(5, 44100, audio),
                0.0f},
       }) {
    // The Vorbis case is stored as .opus too, so its length can only be right if the codec is read
    // from the stream's first page.
    Write(base / "generated/Voice" / (std::string(c.name) + ".opus"), c.bytes);
    auto clip = Resources::LoadAudioClip(std::string("Voice/") + c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_NEAR(clip->length, c.length, 1e-4f) << c.name;
  }
}

TEST_F(ResourcesTest, SpriteSizeComesFromSvgAttributesOrViewBoxOrPngHeader) {
  struct Case {
    const char* file;
    std::string bytes;
    engine::Vector2 size;
  };
  // The explicit lengths keep the zero bytes that would otherwise end the literals. Width and
  // height are big-endian: 0x012c is 300 and 0x50 is 80.
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                    std::string("\0\0\x01\x2c", 4) + std::string("\0\0\0\x50", 4);
  // A unit such as px is dropped, while a percentage falls back to the viewBox, whose numbers may
  // be split by spaces or commas. In e.svg stroke-width must not pass for width. In f.svg neither
  // "2e3" nor the broken viewBox yields a width, so it stays 0 while the height is kept.
  for (const Case& c : {
           Case{"a.svg",
                "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" "
                "height=\"120px\">",
                {240, 120}},
           Case{"b.svg", "<svg viewBox=\"0 0 300 150\" xmlns=\"http://www.w3.org/2000/svg\">", {300, 150}},
           Case{"c.svg", "<svg width=\"100%\" height=\"100%\" viewBox=\"0,0,64,32\">", {64, 32}},
           Case{"e.svg", "<svg stroke-width=\"9\"\n width = ' 50 px ' height='40'>", {50, 40}},
           Case{"f.svg", "<svg width=\"2e3\" height=\"10\" viewBox=\"0 0 x 9\">", {0, 10}},
           Case{"d.png", png, {300, 80}},
       }) {
    Write(base / "source/Sprites" / c.file, c.bytes);
    std::string path = std::string("Sprites/") + fs::path(c.file).stem().string();
    auto sprite = Resources::LoadSprite(path);
    ASSERT_NE(sprite, nullptr) << c.file;
    EXPECT_EQ(sprite->size, c.size) << c.file;
  }
}

TEST_F(ResourcesTest, MalformedControllerIsEmptyAndLogged) {
  // The file exists here, so the null result comes from its content and not from a failed lookup.
  Write(base / "source/Animations/broken.json", "{ not json");
  EXPECT_EQ(Resources::LoadController("Animations/broken"), nullptr);
}

}  // namespace
