// Money through the harness: the coins and notes of each language's currency, the money on
// the table counted with tiles, a price paid into the purse (too much is wrong), the change
// given, and every level to its win panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "engine/core/random.h"
#include "engine/storage/key_value_store.h"
#include "src/activities/drills/money/money_pieces.h"
#include "src/activities/drills/money/money_setup.h"
#include "src/shell/question_round.h"
#include "src/shell/settings.h"
#include "src/shell/voice_paths.h"
#include "src/text/text_catalogue.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

using Currency = MoneyPieces::Currency;

class MoneyTest : public testing::ActivityFixture {
 protected:
  using Rows = std::vector<ReadData::Row3>;

  void TearDown() override {
    TextCatalogue::SetLanguage(TextCatalogue::kEnglish);
    testing::ActivityFixture::TearDown();
  }

  // Enters at `level`; `rows` (when given) replace the level file's, the question rebuilt.
  MoneySetup& Enter(int level, const Rows& rows = {}) {
    EnterScene("Money", level);
    h_.Step();
    MoneySetup& money = *MoneySetup::instance;
    if (!rows.empty()) {
      money.query = rows;
      money.BuildLevel(MoneySetup::ques_lvl + MoneySetup::quest_no - 1);
    }
    h_.Step();
    return money;
  }
  // A piece of the tray dragged into the purse, as a child does.
  void PayIn(int value) { Drag(Get("Canvas/Tray/Pieces/" + std::to_string(value)), Get("Canvas/Purse")); }
  // The values written on what the table shows, read as a child reads them.
  int OnTable() {
    int sum = 0;
    for (const auto& piece : Get("Canvas/Table").children()) {
      if (piece->isDestroyed()) continue;
      std::string written = piece->GetChild(0).GetComponent<engine::Text>()->text();
      std::string digits;
      for (char c : written)
        if (c >= '0' && c <= '9') digits += c;
      sum += std::stoi(digits);
    }
    return sum;
  }
  std::size_t InPurse() {
    std::size_t n = 0;
    for (const auto& piece : Get("Canvas/Purse/Coins").children()) n += piece->isDestroyed() ? 0 : 1;
    return n;
  }
  bool Wrong() { return Played("Wumblers/Sounds/wrong"); }
  static bool Has(const std::string& path) {
    engine::GameObject* object = ObjectPath::Find(*engine::SceneManager::activeScene(), path);
    return object && !object->isDestroyed();
  }
};

TEST_F(MoneyTest, EachLanguageCountsInItsCountrysMoney) {
  struct Case {
    const char* language;
    int englishChoice;
    Currency currency;
    const char* five;  // five units, written
  };
  for (const Case& c :
       {Case{"en", 0, Currency::kPound, "\u00a35"}, Case{"en", 1, Currency::kEuro, "\u20ac5"},
        Case{"en", 2, Currency::kDollar, "$5"}, Case{"en", 7, Currency::kPound, "\u00a35"},
        Case{"it", 2, Currency::kEuro, "5\u00a0\u20ac"}, Case{"fi", 0, Currency::kEuro, "5\u00a0\u20ac"},
        Case{"ca", 0, Currency::kEuro, "5\u00a0\u20ac"}, Case{"cs", 1, Currency::kKoruna, "5\u00a0K\u010d"},
        Case{"ru", 2, Currency::kRouble, "5\u00a0\u20bd"}}) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.englishChoice));
    engine::KeyValueStore::SetInt(Settings::kEnglishMoney, c.englishChoice);
    EXPECT_EQ(MoneyPieces::Of(c.language), c.currency);
    EXPECT_EQ(MoneyPieces::Amount(c.currency, 5, c.language), c.five);
    // The smallest first, each piece told apart by its picture, colour or size.
    const auto& pieces = MoneyPieces::Pieces(c.currency);
    std::set<std::tuple<std::string, std::uint32_t, float>> looks;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) {
        EXPECT_GT(pieces[i].value, pieces[i - 1].value) << "the smallest first";
      }
      const engine::Color32 colour = engine::Color32::From(pieces[i].colour);
      looks.insert({pieces[i].sprite, (colour.r << 16) | (colour.g << 8) | colour.b, pieces[i].size});
    }
    EXPECT_EQ(looks.size(), pieces.size()) << "two pieces look alike";
    for (int value : {1, 5, 10}) EXPECT_EQ(MoneyPieces::Find(c.currency, value).value, value);
  }
  // Any sum from 1 to 20 is paid from the pieces, and a handful to count keeps to its most.
  for (Currency currency :
       {Currency::kPound, Currency::kEuro, Currency::kDollar, Currency::kKoruna, Currency::kRouble}) {
    for (int value = 1; value <= ReadData::kMostMoney; ++value) {
      for (int largest : {1, 2, 5, 10}) {
        const std::vector<int> fewest = MoneyPieces::Fewest(currency, value, largest);
        EXPECT_EQ(std::accumulate(fewest.begin(), fewest.end(), 0), value);
        engine::Random::Seed(static_cast<std::uint64_t>(value * 31 + largest));
        const std::vector<int> handful =
            MoneyPieces::Handful(currency, value, largest, MoneySetup::kMostToCount);
        EXPECT_EQ(std::accumulate(handful.begin(), handful.end(), 0), value);
        EXPECT_LE(handful.size(), std::max<std::size_t>(fewest.size(), MoneySetup::kMostToCount));
        for (int piece : handful) EXPECT_LE(piece, largest);
        if (fewest.front() > 1) {
          EXPECT_NE(std::find(handful.begin(), handful.end(), fewest.front()), handful.end()) << "a mix";
        }
      }
    }
  }
}

TEST_F(MoneyTest, TheMoneyOnTheTableIsCountedWithTiles) {
  MoneySetup& money = Enter(2, Rows(25, {"count", "9", "5"}));
  EXPECT_EQ(OnTable(), 9) << "what is written on the coins and notes adds up";
  EXPECT_FALSE(Get("Canvas/Purse").activeSelf());
  EXPECT_FALSE(Get("Canvas/Tray").activeSelf());
  Answer(money.amount + 1);
  h_.StepSeconds(0.3);
  EXPECT_TRUE(Wrong());
  EXPECT_EQ(AnimationSounds::c_star, 0);
  Answer(9);
  EXPECT_EQ(AnimationSounds::c_star, 1);
  h_.StepSeconds(MoneySetup::kBeforeNextQuestion + 0.1);
  EXPECT_TRUE(Played(VoicePaths::Money("pound", 9)));
  EXPECT_EQ(VoicePaths::Money("pound", 9), VoicePaths::Adult() + "money/pound_9");
  EXPECT_EQ(MoneySetup::quest_no, 2);
}

// The purse is judged once it holds the price or more: more is wrong, and it empties.
TEST_F(MoneyTest, ThePriceIsPaidIntoThePurse) {
  Enter(3, Rows(25, {"pay", "7", "5"}));
  EXPECT_EQ(TextOf("Canvas/PriceCard/Price"), "\u00a37");
  EXPECT_FALSE(Get("Canvas/Numbers").activeSelf()) << "no tiles to pay with";
  EXPECT_TRUE(Get("Canvas/Tray/Pieces/5").activeInHierarchy());
  EXPECT_FALSE(Has("Canvas/Tray/Pieces/10")) << "nothing beyond the level's largest";
  PayIn(5);
  EXPECT_EQ(InPurse(), 1u);
  Drag(Get("Canvas/Tray/Pieces/5"), Get("Canvas/PriceCard"));
  EXPECT_EQ(InPurse(), 1u) << "let go beside the purse, it goes back";
  PayIn(5);
  h_.StepSeconds(0.3);
  EXPECT_TRUE(Wrong()) << "ten is too much";
  EXPECT_EQ(AnimationSounds::c_star, 0);
  h_.StepSeconds(0.5);
  EXPECT_EQ(InPurse(), 0u) << "the purse emptied";
  EXPECT_TRUE(Get("Canvas/Tray/Pieces/5").activeInHierarchy()) << "the tray never runs out";
  PayIn(5);
  PayIn(1);
  EXPECT_EQ(AnimationSounds::c_star, 0);
  PayIn(1);
  EXPECT_EQ(AnimationSounds::c_star, 1);
  PayIn(1);
  h_.StepSeconds(0.3);
  EXPECT_EQ(InPurse(), 3u) << "nothing more is taken once paid";
  h_.StepSeconds(MoneySetup::kBeforeNextQuestion);
  EXPECT_TRUE(Played(VoicePaths::Money("pound", 7))) << "seven pounds";
}

TEST_F(MoneyTest, TheChangeIsWhatThePaidNoteLeavesOverThePrice) {
  TextCatalogue::SetLanguage("cs");
  MoneySetup& money = Enter(5, Rows(25, {"change", "6", "10"}));
  EXPECT_EQ(money.currency, Currency::kKoruna);
  EXPECT_EQ(TextOf("Canvas/PriceCard/Price"), "6\u00a0K\u010d");
  EXPECT_EQ(TextOf("Canvas/Paid/Piece/Value"), "10") << "the coin's number large,";
  EXPECT_EQ(TextOf("Canvas/Paid/Piece/Unit"), "K\u010d") << "the currency under it";
  EXPECT_FALSE(Has("Canvas/Tray/Pieces/10")) << "change in smaller pieces than the one paid";
  const std::vector<Gesture> shown = MoneySetup::RightAnswer();
  ASSERT_EQ(shown.size(), 2u) << "four: two and two";
  PayIn(5);
  h_.StepSeconds(0.3);
  EXPECT_TRUE(Wrong());
  h_.StepSeconds(0.5);
  PayIn(2);
  PayIn(2);
  EXPECT_EQ(AnimationSounds::c_star, 1);
  h_.StepSeconds(MoneySetup::kBeforeNextQuestion);
  EXPECT_TRUE(Played(VoicePaths::Money("koruna", 4))) << "čtyři koruny, the change";
}

// Every level from the shipped file, played as a child plays: a wrong answer first, then the
// right one read off the screen.
TEST_F(MoneyTest, EveryLevelPlaysToItsWinPanel) {
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    MoneySetup::quest_no = 1;
    AnimationSounds::c_star = 0;
    MoneySetup& money = Enter(level);
    for (int question = 1; question <= MoneySetup::kQuestions; ++question) {
      ASSERT_TRUE(QuestionRound::Asking());
      if (money.asks == MoneySetup::Asks::kCount) {
        const int sum = OnTable();
        Answer(sum + 1);
        h_.StepSeconds(0.3);
        ASSERT_EQ(MoneySetup::quest_no, question) << "a wrong count keeps the question";
        Answer(sum);
      } else {
        const std::vector<int> tray = money.TrayValues();
        // Too much: a piece worth more than is due, or ones up to one short and then a two.
        const int due = money.Due();
        ASSERT_GE(tray.size(), 2u) << "pounds have ones and twos";
        if (tray.back() > due) {
          PayIn(tray.back());
        } else {
          for (int paid = 1; paid < due; ++paid) PayIn(1);
          PayIn(2);
        }
        h_.StepSeconds(0.3);
        ASSERT_EQ(MoneySetup::quest_no, question) << "too much keeps the question";
        h_.StepSeconds(0.5);
        int left = due;
        for (auto it = tray.rbegin(); it != tray.rend(); ++it)
          for (; left >= *it; left -= *it) PayIn(*it);
      }
      EXPECT_EQ(MoneySetup::quest_no, question + 1);
      h_.StepSeconds(MoneySetup::kBeforeNextQuestion + 0.1);
    }
    EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
    EXPECT_EQ(LitStars(), FirstLit(MoneySetup::kQuestions));
  }
}

}  // namespace
}  // namespace wumblers
