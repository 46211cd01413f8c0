// The text catalogue: its reader of compiled catalogues, the language the environment asks
// for, the kept choice, and the voices that follow it.
#include "src/text/text_catalogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/storage/key_value_store.h"
#include "src/activities/activities.h"
#include "src/shell/language_choice.h"
#include "src/shell/voice_paths.h"

namespace wumblers {
namespace {

// A compiled catalogue of `entries` (sorted by id, as msgfmt writes them), in either byte order.
std::string Mo(const std::map<std::string, std::string>& entries, bool bigEndian = false) {
  std::string out;
  auto word = [&out, bigEndian](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      // For 0x950412de the little-endian order writes de first and the big-endian order writes 95
      // first.
      int shift = bigEndian ? 24 - 8 * i : 8 * i;
      out += static_cast<char>((v >> shift) & 0xff);
    }
  };
  std::uint32_t n = static_cast<std::uint32_t>(entries.size());
  // The header is seven words, 28 bytes, followed by two tables with 8 bytes an entry and then the
  // strings. With two entries the ids' table is at 28, the translations' table at 44 and the text
  // at 60.
  std::uint32_t ids = 28, strs = ids + 8 * n, text = strs + 8 * n;
  // The magic number is written in the chosen byte order like every other word, which is how a
  // reader can tell the two orders apart.
  word(0x950412de);
  word(0);
  word(n);
  word(ids);
  word(strs);
  // A hash table of size zero, which the format allows, so the offset after it points at no table.
  word(0);
  word(text);
  std::string blob;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> idAt, strAt;
  for (const auto& [id, str] : entries) {
    // The offset is taken before the string is appended, so it marks the string's first byte. The
    // length leaves out the closing zero byte, though that byte is stored.
    idAt.push_back({static_cast<std::uint32_t>(id.size()), text + static_cast<std::uint32_t>(blob.size())});
    blob += id + '\0';
  }
  for (const auto& [id, str] : entries) {
    strAt.push_back({static_cast<std::uint32_t>(str.size()), text + static_cast<std::uint32_t>(blob.size())});
    blob += str + '\0';
  }
  // The tables must follow in the order the header promised, ids first, because their offsets were
  // fixed before either was written.
  for (auto [length, offset] : idAt) word(length), word(offset);
  for (auto [length, offset] : strAt) word(length), word(offset);
  return out + blob;
}

class TextCatalogueTest : public ::testing::Test {
 protected:
  // Language, store, roots and log are shared by the whole process, so each test starts by
  // resetting what it reads. The store is closed before its directory changes, and its file is
  // removed only once filePath() points into the new directory.
  void SetUp() override {
    engine::Resources::ClearRoots();
    engine::Resources::AddRoot(WUMBLERS_ASSETS_DIR);
    engine::Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
    engine::KeyValueStore::Close();
    engine::KeyValueStore::SetDirectory(Store());
    std::filesystem::remove(engine::KeyValueStore::filePath());
    engine::Log::Clear();
  }
  void TearDown() override {
    // Puts the process back to English so that the next test does not inherit a language. With the
    // language given outright, no environment lookup is passed.
    LanguageChoice::Start(TextCatalogue::kEnglish, nullptr);
    engine::KeyValueStore::Close();
    std::filesystem::remove_all(Store());
  }
  static std::filesystem::path Store() {
    // The process id keeps test processes that run side by side out of each other's stores.
    return std::filesystem::temp_directory_path() / ("wumblers-catalogue-store-" + std::to_string(getpid()));
  }
};

TEST_F(TextCatalogueTest, ReadsCompiledCataloguesInEitherByteOrder) {
  const std::map<std::string, std::string> entries = {
      {"", "Language: cs\n"}, {"Level", "Úroveň"}, {"On", ""}};
  for (bool bigEndian : {false, true}) {
    auto read = TextCatalogue::ReadMo(Mo(entries, bigEndian));
    ASSERT_TRUE(read.has_value()) << bigEndian;
    // The header and the untranslated entry are left out: Tr shows the English for them.
    EXPECT_EQ(*read, (TextCatalogue::Entries{{"Level", "Úroveň"}})) << bigEndian;
  }
}

TEST_F(TextCatalogueTest, RefusesBytesThatAreNoCatalogue) {
  const std::string good = Mo({{"Level", "Taso"}, {"Voice", "Puhe"}});
  std::string badOffset = good;
  // The ids' table starts at 28 with a length, so its first offset begins at byte 32. Changing the
  // low byte from 60 to 127 points beyond the 82 bytes of this catalogue.
  badOffset[28 + 4] = '\x7f';  // the first id's offset, far past the end
  // In turn: no bytes, a wrong magic number, a header cut at 20 of its 28 bytes, whole tables
  // whose last strings are cut off, and the bad offset.
  const std::vector<std::string> cases = {"", "not a catalogue at all", good.substr(0, 20),
                                          good.substr(0, good.size() - 8), badOffset};
  for (const std::string& bytes : cases)
    EXPECT_FALSE(TextCatalogue::ReadMo(bytes).has_value()) << bytes.size();
}

// A catalogue's entries may overlap, so a small file can name gigabytes of text: each text and
// the whole are bounded. A text beyond its bound is left out (English is shown for it); a
// catalogue beyond the whole is refused.
TEST_F(TextCatalogueTest, TheTextsOfACatalogueAreBoundedEachAndAltogether) {
  const std::string huge(TextCatalogue::kMaxTextBytes + 1, 'x');
  auto one = TextCatalogue::ReadMo(Mo({{"Level", "Taso"}, {"Voice", huge}, {huge, "Puhe"}}));
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(*one, (TextCatalogue::Entries{{"Level", "Taso"}}));

  // Many entries, each within its bound, all pointing at the same bytes.
  const std::string text(TextCatalogue::kMaxTextBytes, 'y');
  const std::size_t count = TextCatalogue::kMaxTotalBytes / text.size() + 2;
  const std::uint32_t n = static_cast<std::uint32_t>(count);
  std::string tables;
  auto word = [&tables](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) tables += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  const std::uint32_t blob = 28 + 16 * n;
  std::string ids;
  for (std::uint32_t i = 0; i < n; ++i) ids += std::to_string(i) + '\0';
  const std::uint32_t textAt = blob + static_cast<std::uint32_t>(ids.size());
  for (std::uint32_t i = 0, at = blob; i < n; ++i) {
    const std::uint32_t length = static_cast<std::uint32_t>(std::to_string(i).size());
    word(length), word(at);
    at += length + 1;
  }
  for (std::uint32_t i = 0; i < n; ++i) word(static_cast<std::uint32_t>(text.size())), word(textAt);
  std::string header;
  for (std::uint32_t v : {0x950412deu, 0u, n, 28u, 28u + 8 * n, 0u, blob})
    for (int i = 0; i < 4; ++i) header += static_cast<char>((v >> (8 * i)) & 0xff);
  EXPECT_FALSE(TextCatalogue::ReadMo(header + tables + ids + text).has_value());
}

TEST_F(TextCatalogueTest, TheEnvironmentChoosesAsGettextWould) {
  struct Case {
    std::map<std::string, std::string> variables;
    std::string language;
  };
  // LC_ALL outranks LC_MESSAGES, which outranks LANG. LANGUAGE is a list tried before them, unless
  // the locale they give is C. Region, encoding and modifier are dropped, and letter case does not
  // matter.
  const std::vector<Case> cases = {
      {{}, "en"},
      {{{"LANG", "cs_CZ.UTF-8"}}, "cs"},
      {{{"LANG", "fi_FI"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, "ru"},
      {{{"LANG", "fi_FI"}, {"LC_ALL", "ca_ES@valencia"}}, "ca"},
      {{{"LANG", "de_DE.UTF-8"}}, "en"},                            // a language the app does not speak
      {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}}, "en"},            // an empty variable counts as unset
      {{{"LANGUAGE", "de:it:fi"}, {"LANG", "de_DE.UTF-8"}}, "it"},  // the first spoken of the list
      {{{"LANGUAGE", "de"}, {"LANG", "fi_FI.UTF-8"}}, "fi"},
      {{{"LANGUAGE", "it"}, {"LANG", "C"}}, "en"},  // the C locale speaks English whatever LANGUAGE says
      {{{"LANG", "POSIX"}}, "en"},
      {{{"LANG", "RU_ru"}}, "ru"},
  };
  for (const Case& c : cases) {
    // Null means unset, while an empty string is a variable set to nothing, and the cases need
    // both. The returned pointer stays valid because the map outlives the call.
    auto getenv = [&c](const char* name) -> const char* {
      auto found = c.variables.find(name);
      return found == c.variables.end() ? nullptr : found->second.c_str();
    };
    std::string shown;
    for (const auto& [k, v] : c.variables) shown += k + "=" + v + " ";
    EXPECT_EQ(TextCatalogue::FromEnvironment(getenv), c.language) << shown;
  }
}

TEST_F(TextCatalogueTest, TheFirstRunKeepsTheEnvironmentsLanguageAndTheCommandLineIsNotKept) {
  auto czech = [](const char* name) -> const char* {
    return std::string(name) == "LANG" ? "cs_CZ.UTF-8" : nullptr;
  };
  auto finnish = [](const char* name) -> const char* {
    return std::string(name) == "LANG" ? "fi_FI.UTF-8" : nullptr;
  };
  // The steps below share one store and build on each other, so their order matters. An empty
  // optional means the command line named no language.
  LanguageChoice::Start(std::nullopt, czech);
  EXPECT_EQ(TextCatalogue::language(), "cs");
  EXPECT_EQ(Tr("Level"), "Úroveň");
  EXPECT_EQ(LanguageChoice::Stored(), "cs");

  LanguageChoice::Start(std::nullopt, finnish);  // the kept choice wins over the environment
  EXPECT_EQ(TextCatalogue::language(), "cs");

  // A language from the command line applies to this run only: the texts turn Russian while the
  // store still says Czech.
  LanguageChoice::Start("ru", finnish);
  EXPECT_EQ(Tr("Level"), "Уровень");
  EXPECT_EQ(LanguageChoice::Stored(), "cs");

  // Choosing changes the texts, the voices and the stored value together. A code that is not known
  // is refused and leaves the current language alone.
  EXPECT_TRUE(LanguageChoice::Choose("ca"));
  EXPECT_EQ(Tr("Well done!"), "Molt bé!");
  EXPECT_EQ(VoicePaths::Plus(), "Wumblers/Menu/voice/AdultVoice/ca.lproj/Plus");
  EXPECT_EQ(LanguageChoice::Stored(), "ca");
  EXPECT_FALSE(LanguageChoice::Choose("xx"));
  EXPECT_EQ(TextCatalogue::language(), "ca");

  // Written past LanguageChoice, straight into the store. Stored() then reports no choice, so the
  // next start falls back to the environment as a first run does.
  engine::KeyValueStore::SetInt(LanguageChoice::kKey, 12345);  // a value that names no language
  EXPECT_EQ(LanguageChoice::Stored(), std::nullopt);
  LanguageChoice::Start(std::nullopt, finnish);
  EXPECT_EQ(TextCatalogue::language(), "fi");
}

TEST_F(TextCatalogueTest, ALanguageWithoutItsCataloguesOrClipsStaysEnglishWithOneWarning) {
  engine::Resources::ClearRoots();
  engine::Resources::AddRoot(WUMBLERS_ASSETS_DIR);  // no generated assets: no catalogues, no clips
  // The language is known, so this succeeds even without its catalogue, and Tr then falls back to
  // the English text it was given.
  EXPECT_TRUE(TextCatalogue::SetLanguage("it"));
  VoicePaths::SetLanguage("it");
  EXPECT_EQ(Tr("Well done!"), "Well done!");
  EXPECT_EQ(VoicePaths::language(), "en");
  EXPECT_EQ(VoicePaths::AdultNumber(7), "Wumblers/Menu/voice/AdultVoice/en.lproj/D_7");
  // A number above one hundred is spoken as two clips, the hundreds and then the rest, each padded
  // to three digits: 345 becomes 300 and 045.
  EXPECT_EQ(VoicePaths::ChildNumber(345),
            (std::vector<std::string>{"Wumblers/Menu/voice/ChildVoice/en.lproj/C_300",
                                      "Wumblers/Menu/voice/ChildVoice/en.lproj/C_045"}));
  int warnings = 0;
  for (const auto& line : engine::Log::Lines())
    if (line.level == engine::LogLevel::Warning) ++warnings;
  EXPECT_EQ(warnings, 2);  // one for the texts, one for the voices
}

TEST_F(TextCatalogueTest, EveryLanguagesVoicesLieInItsOwnFolders) {
  for (const Language& language : TextCatalogue::Languages()) {
    VoicePaths::SetLanguage(language.code);
    std::string code = language.code;
    EXPECT_EQ(VoicePaths::language(), code);
    EXPECT_EQ(VoicePaths::Times(), "Wumblers/Menu/voice/AdultVoice/" + code + ".lproj/Times");
    EXPECT_EQ(VoicePaths::ChildNumber(7),
              std::vector<std::string>{"Wumblers/Menu/voice/ChildVoice/" + code + ".lproj/C_007"});
    // The checks above only compare path strings. Resolving the clips shows that files really lie
    // behind such paths.
    for (const std::string& clip : VoicePaths::ChildNumber(999))
      EXPECT_TRUE(engine::Resources::Resolve(clip, {".opus"})) << clip;
  }
}

TEST_F(TextCatalogueTest, EveryActivityTitleIsTranslatedInEveryLanguage) {
  for (const Language& language : TextCatalogue::Languages()) {
    // In English a title is its own translation, so the check below would fail for each one.
    if (std::string(language.code) == TextCatalogue::kEnglish) continue;
    // If the switch failed, the titles would be checked against the previous language, so the test
    // stops here instead.
    ASSERT_TRUE(TextCatalogue::SetLanguage(language.code));
    for (const Activity& activity : Activities::All())
      for (const Activity::Scene& scene : activity.scenes)
        if (!scene.title.empty()) {
          // Tr gives back its argument when there is no translation, so equality is taken as a
          // missing one. A translation spelled exactly like the English would fail here too.
          EXPECT_NE(Tr(scene.title), scene.title) << language.code << ": " << scene.title;
        }
  }
}

TEST_F(TextCatalogueTest, FillPutsValuesWhereTheTranslationWantsThem) {
  EXPECT_EQ(Fill("Saved to {file}", "file", "/tmp/a.csv"), "Saved to /tmp/a.csv");
  // The value contains the mark itself. Text that has been put in is not searched again, or this
  // call would never finish.
  EXPECT_EQ(Fill("{n} + {n}", "n", "{n}"), "{n} + {n}");
  EXPECT_EQ(Fill("no mark", "file", "x"), "no mark");
}

}  // namespace
}  // namespace wumblers
