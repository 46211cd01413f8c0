// The child's path on the menu and in the store: the suggested level's mark follows the
// activity under the finger, per child, and goes when grown-ups turn suggestions off; Practice
// stands while facts are due; a store of the version before questions were kept opens whole.
#include <sqlite3.h>

#include <filesystem>

#include "src/shell/learner_path.h"
#include "src/shell/progress_recorder.h"
#include "tests/shell/shell_fixture.h"

namespace wumblers::testing {
namespace {

using engine::KeyValueStore;

class PathTest : public ShellFixture {
 protected:
  void TearDown() override {
    LearnerPath::daysAhead = 0;
    ShellFixture::TearDown();
  }
  // The levels whose "Suggested" mark is on.
  std::vector<int> Marked() {
    std::vector<int> marked;
    for (int level = 1; level <= 5; ++level)
      if (Get("Canvas/Levels/Level" + std::to_string(level) + "/Suggested").activeSelf())
        marked.push_back(level);
    return marked;
  }
  void OpenMenu() {
    h_.Load("Menu");
    h_.Step(2);
  }
  // The world rectangle an object covers.
  static engine::Rect Covers(engine::GameObject& object) {
    engine::Vector2 corners[4];
    object.GetWorldCorners(corners);
    engine::Vector2 lo = corners[0], hi = corners[0];
    for (const auto& c : corners) {
      lo = engine::Vector2::Min(lo, c);
      hi = engine::Vector2::Max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  static std::int64_t Number(const std::string& sql, const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::int64_t value = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
  }
};

TEST_F(PathTest, TheMarkFollowsTheActivityUnderTheFingerOrTheLastPlayedPerChild) {
  GameController::Level = 1;
  LearnerPath::SetEnded("Cookies", {1, 5, 5, 0, true});    // a perfect set: level 2
  LearnerPath::SetEnded("Compare", {3, 5, 1, 6, false});   // left at 3, mostly wrong: level 2
  LearnerPath::SetEnded("QuickAdd", {3, 12, 8, 4, true});  // the last played: level 3
  OpenMenu();
  EXPECT_EQ(Marked(), std::vector<int>{3}) << "the last played";
  EXPECT_TRUE(Get("Canvas/Mascot/Pointing").activeSelf()) << "the mascot points at it";

  h_.Press(Get("Canvas/Activities/Cookies"));
  h_.Step();
  EXPECT_EQ(Marked(), std::vector<int>{2}) << "the activity under the finger";
  h_.Release(Get("Canvas/Activities/Cookies"));
  h_.Step();
  EXPECT_EQ(Marked(), std::vector<int>{2}) << "stays once the finger lifts";

  // Another child has a path of their own: nothing played yet, nothing marked.
  const std::optional<std::int64_t> second = Children::Add("Ada");
  ASSERT_TRUE(second);
  Children::Choose(*second);
  OpenMenu();
  EXPECT_TRUE(Marked().empty());
  EXPECT_FALSE(Get("Canvas/Mascot/Pointing").activeSelf());
  Children::Choose(ProgressStore::kFirstChild);

  Settings::SetFlag(Settings::kSuggestions, false);
  OpenMenu();
  EXPECT_TRUE(Marked().empty()) << "turned off by grown-ups";
  EXPECT_EQ(LearnerPath::Suggested("QuickAdd"), 3) << "and kept for when it is on again";

  // Starting over forgets the path too, of that child alone.
  LearnerPath::SetEnded("QuickAdd", {1, 5, 5, 0, true});
  Children::Choose(*second);
  LearnerPath::SetEnded("Cookies", {1, 5, 5, 0, true});
  Children::Choose(ProgressStore::kFirstChild);
  Children::StartOver(ProgressStore::kFirstChild);
  EXPECT_EQ(LearnerPath::Suggested("QuickAdd"), 0);
  EXPECT_EQ(LearnerPath::Suggested("Cookies"), 0);
  EXPECT_EQ(LearnerPath::LastPlayed(), "");
  EXPECT_EQ(LearnerPath::Suggested(*second, "Cookies"), 2);
}

// A set left by the menu button with more wrong answers than right ends there, one level
// down; one the back key keeps where it stands goes on when the child comes back.
TEST_F(PathTest, ASetLeftByTheMenuButtonEndsThereOneTheBackKeyKeepsGoesOn) {
  GameController::Level = 4;
  h_.Load("Cookies");
  h_.Step();
  ProgressRecorder::WrongAnswer();
  ProgressRecorder::WrongAnswer();
  ProgressRecorder::RightAnswer();
  h_.Load("Menu");  // the back key
  h_.Step();
  EXPECT_EQ(LearnerPath::Suggested("Cookies"), 0) << "not ended";
  GameController::Level = 4;
  h_.Load("Cookies");
  h_.Step();
  ProgressRecorder::WrongAnswer();
  QuestionSet::ToMenu();
  h_.Step(2);
  EXPECT_EQ(LearnerPath::Suggested("Cookies"), 3) << "three wrong, one right: one level down";
}

TEST_F(PathTest, PracticeStandsOnTheMenuWhileFactsAreDue) {
  OpenMenu();
  EXPECT_FALSE(Get("Canvas/Activities/Practice").activeSelf()) << "nothing missed";
  ProgressStore::RecordAnswer({LearnerPath::Now(), "QuickAdd", 1, false, 3.0, Children::Current(), "7+8"});
  OpenMenu();
  EXPECT_FALSE(Get("Canvas/Activities/Practice").activeSelf()) << "it comes back tomorrow";
  LearnerPath::daysAhead = 1;
  OpenMenu();
  ASSERT_TRUE(Get("Canvas/Activities/Practice").activeSelf());
  EXPECT_EQ(LearnerPath::PracticeSet().front(), "7+8");
  const engine::Rect practice = Covers(Get("Canvas/Activities/Practice"));
  for (const auto& button : Get("Canvas/Activities").children()) {
    if (button->name() == "Practice" || !button->activeSelf()) continue;
    EXPECT_FALSE(practice.Overlaps(Covers(*button))) << button->name();
  }
  EXPECT_FALSE(practice.Overlaps(Covers(Get("Canvas/Levels/Level1"))));
}

// A store that version 4 of the tables wrote (a real file, from a run of that version) opens
// with every answer, none of them with a question, and a copy of it kept; answers from then on
// keep theirs.
TEST_F(PathTest, AStoreOfVersionFourOpensWholeAndAnswersKeepTheirQuestionFromThenOn) {
  KeyValueStore::Close();
  ProgressStore::Close();
  const std::filesystem::path dir = KeyValueStore::filePath().parent_path();
  std::filesystem::copy_file(
      std::filesystem::path(WUMBLERS_ASSETS_DIR).parent_path() / "tests/shell/fixtures/store_v4/store.sqlite",
      dir / "store.sqlite", std::filesystem::copy_options::overwrite_existing);
  const std::vector<ProgressStore::Answer> answers = ProgressStore::Answers();
  ASSERT_EQ(answers.size(), 5u);
  for (const auto& a : answers) {
    EXPECT_EQ(a.activity, "QuickAdd");
    EXPECT_TRUE(a.fact.empty());
  }
  EXPECT_EQ(ProgressStore::Summaries()[0].answers, 5);
  EXPECT_TRUE(LearnerPath::PracticeList().empty());
  std::vector<std::filesystem::path> copies;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().find("store.sqlite.v4-") == 0) copies.push_back(entry.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Number("SELECT count(*) FROM progress_answers", copies[0]), 5);

  ProgressStore::RecordAnswer(
      {LearnerPath::Now(), "Cookies", 1, false, 3.0, ProgressStore::kFirstChild, "3+4"});
  ProgressStore::Close();
  KeyValueStore::Close();
  EXPECT_EQ(Number("SELECT max(version) FROM progress_schema", dir / "store.sqlite"),
            ProgressStore::kSchemaVersion);
  const std::vector<ProgressStore::Answer> facts = ProgressStore::FactAnswers(ProgressStore::kFirstChild);
  ASSERT_EQ(facts.size(), 1u);
  EXPECT_EQ(facts[0].fact, "3+4");
  EXPECT_EQ(ProgressStore::Answers().size(), 6u);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace wumblers::testing
