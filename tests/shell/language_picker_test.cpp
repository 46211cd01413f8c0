// The grown-ups' language setting: each language named in itself, applied at once to the
// page, to the menu and to the voices, and kept.
#include <gtest/gtest.h>

#include "engine/storage/key_value_store.h"
#include "src/shell/language_choice.h"
#include "src/shell/voice_paths.h"
#include "src/text/text_catalogue.h"
#include "tests/shell/shell_fixture.h"

namespace wumblers {
namespace {

// The language is static, so each test starts in English and leaves English behind for tests that
// compare texts.
class LanguagePickerTest : public testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    LanguageChoice::Start(TextCatalogue::kEnglish, nullptr);
  }
  void TearDown() override {
    LanguageChoice::Start(TextCatalogue::kEnglish, nullptr);
    ShellFixture::TearDown();
  }
};

TEST_F(LanguagePickerTest, EachLanguageIsNamedInItselfAndATapAppliesAndKeepsIt) {
  h_.Load("GrownUps");
  h_.Step();
  EXPECT_EQ(TextOf("Canvas/Page/Language/Text"), "English");
  EXPECT_FALSE(Get("Canvas/LanguagePicker").activeSelf());
  h_.Tap(Get("Canvas/Page/Language"));
  ASSERT_TRUE(Get("Canvas/LanguagePicker").activeSelf());
  const std::vector<std::pair<std::string, std::string>> names = {{"en", "English"}, {"it", "Italiano"},
                                                                  {"cs", "Čeština"}, {"fi", "Suomi"},
                                                                  {"ru", "Русский"}, {"ca", "Català"}};
  for (const auto& [code, name] : names)
    EXPECT_EQ(TextOf("Canvas/LanguagePicker/Card/" + code + "/Text"), name);

  h_.Tap(Get("Canvas/LanguagePicker/Card/cs"));
  h_.Step();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GrownUps");
  EXPECT_EQ(TextOf("Canvas/Page/Title"), "Pro dospělé");
  EXPECT_EQ(TextOf("Canvas/Page/Language/Text"), "Čeština");
  EXPECT_FALSE(Get("Canvas/LanguagePicker").activeSelf());
  EXPECT_EQ(LanguageChoice::Stored(), "cs");
  EXPECT_EQ(VoicePaths::AdultNumber(5), "Wumblers/Menu/voice/AdultVoice/cs.lproj/D_5");

  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
  EXPECT_EQ(TextOf("Canvas/Activities/Cookies/Name"), "Sušenky");
  h_.BackKey();
  EXPECT_EQ(TextOf("Canvas/ExitDialog/Card/Question"), "Přestat hrát?");
  EXPECT_EQ(TextOf("Canvas/ExitDialog/Card/Yes/Label"), "Ano");
  EXPECT_EQ(TextOf("Canvas/ExitDialog/Card/No/Label"), "Ne");
}

TEST_F(LanguagePickerTest, ATapBesideTheCardOrOnItsCloseButtonClosesIt) {
  h_.Load("GrownUps");
  h_.Step();
  for (const char* close : {"", "Canvas/LanguagePicker/Card/CloseButton"}) {
    SCOPED_TRACE(close);
    h_.Tap(Get("Canvas/Page/Language"));
    ASSERT_TRUE(Get("Canvas/LanguagePicker").activeSelf());
    h_.Tap(Get("Canvas/LanguagePicker/Card/Title"));  // on the card: it stays
    EXPECT_TRUE(Get("Canvas/LanguagePicker").activeSelf());
    if (*close) {
      h_.Tap(Get(close));
    } else {
      h_.PressScreen({20.0f, 20.0f});
      h_.ReleaseScreen({20.0f, 20.0f});
    }
    h_.Step();
    EXPECT_FALSE(Get("Canvas/LanguagePicker").activeSelf());
    EXPECT_EQ(TextCatalogue::language(), "en");
  }
}

TEST_F(LanguagePickerTest, TheBackKeyClosesTheCardAndKeepsTheLanguage) {
  h_.Load("GrownUps");
  h_.Step();
  h_.Tap(Get("Canvas/Page/Language"));
  // The card has to take the key. Otherwise it would lead away from the page, which the scene
  // check below would show.
  h_.BackKey();
  h_.Step();
  EXPECT_FALSE(Get("Canvas/LanguagePicker").activeSelf());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GrownUps");
  EXPECT_EQ(TextCatalogue::language(), "en");
}

// An activity speaks its numbers in the language chosen, from that language's clips.
TEST_F(LanguagePickerTest, AnActivitySpeaksTheLanguageChosen) {
  // The activity is loaded directly, without the menu that would select level 1.
  GameController::Level = 1;
  for (const char* code : {"ru", "it"}) {
    LanguageChoice::Choose(code);
    // The list of clips goes on across scenes, so each round looks only at those added since.
    // Otherwise the Russian clips would fail the Italian round.
    std::size_t before = h_.playedClips().size();
    h_.Load("Cookies");
    h_.StepSeconds(6.0);
    std::vector<std::string> spoken;
    for (std::size_t i = before; i < h_.playedClips().size(); ++i)
      if (h_.playedClips()[i].clip.find("/voice/") != std::string::npos)
        spoken.push_back(h_.playedClips()[i].clip);
    // Without a spoken clip the loop below would check nothing and still pass.
    ASSERT_FALSE(spoken.empty()) << code;
    for (const std::string& clip : spoken)
      EXPECT_NE(clip.find(std::string("/") + code + ".lproj/"), std::string::npos) << clip;
    EXPECT_EQ(TextOf("Canvas/LevelBadge/Caption"), Tr("Level"));
    // Rules out a missing translation: the caption could match Tr("Level") with both still in
    // English.
    EXPECT_NE(Tr("Level"), "Level");
  }
}

}  // namespace
}  // namespace wumblers
