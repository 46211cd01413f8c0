#include "src/activities/drills/quickfacts/level_build.h"

#include <limits>
#include <string_view>
#include <tuple>

#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/answers/number_palette.h"
#include "src/leveldata/level_row.h"
#include "src/shell/game_controller.h"
#include "src/shell/learner_path.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"

namespace wumblers {

std::string LevelBuild::Written(const std::string& shown) {
  // A card shows a product with the times sign; the level file writes the letter.
  std::string written;
  const std::string_view timesSign = NumberText::kTimes;
  for (std::size_t at = 0; at < shown.size();) {
    const bool isSign = std::string_view(shown).substr(at, timesSign.size()) == timesSign;
    written += isSign ? 'x' : shown[at];
    at += isSign ? timesSign.size() : 1;
  }
  return written;
}

bool LevelBuild::Practising() { return keptScene == LearnerPath::kPracticeScene; }

std::vector<std::string> LevelBuild::PracticeQuestions() {
  std::vector<std::string> questions = LearnerPath::PracticeSet();
  // Opened with nothing due (the menu offers it only when something is): the facts of the list
  // all the same, or else the first sums.
  if (questions.empty())
    questions =
        LearningPath::PracticeSet(LearnerPath::PracticeList(), std::numeric_limits<std::int64_t>::max() / 2);
  if (questions.empty()) questions = {"1+1", "2+1", "1+2", "2+2", "3+1", "1+3"};
  return questions;
}

std::optional<int> LevelBuild::QuickFactsExpected(const std::string& question) {
  auto number = [](std::string_view text) { return LevelRow::ParseInt(text); };
  const std::string written = Written(question);
  std::string_view text(written);
  if (auto times = text.find('x'); times != std::string_view::npos) {
    auto a = number(text.substr(0, times));
    std::string_view rest = text.substr(times + 1);
    auto b = number(rest.substr(0, rest.find('x')));
    if (a && b) return *a * *b;
    return std::nullopt;
  }
  // The sign is looked for after the first character, so a leading minus stays with its number.
  auto sign = text.find_first_of("+-", 1);
  if (sign == std::string_view::npos) return std::nullopt;
  auto a = number(text.substr(0, sign));
  auto b = number(text.substr(sign + 1));
  if (!a || !b) return std::nullopt;
  return text[sign] == '+' ? *a + *b : *a - *b;
}

std::optional<int> LevelBuild::AskedValue() {
  // The index is -1 between screens and can pass the last card when fewer were built; both mean
  // that nothing is asked.
  if (no < 0 || no >= static_cast<int>(quest.size())) return std::nullopt;
  engine::GameObject* card = quest[static_cast<std::size_t>(no)].get();
  if (!card || card->childCount() == 0) return std::nullopt;
  auto* label = card->GetChild(0).GetComponent<engine::Text>();
  if (!label) return std::nullopt;
  return QuickFactsExpected(label->text());
}

AnswerCheck LevelBuild::Check() {
  // The lambda picks the NextTurn overload that takes the answer, and three digits match the three
  // answer slots.
  return {.expected = AskedValue, .right = [](int expected) { NextTurn(expected); }, .digits = 3};
}

std::vector<Gesture> LevelBuild::RightAnswer() {
  if (!QuestionRound::Asking()) return {};
  std::optional<int> value = AskedValue();
  // Digit tiles cannot spell a negative number.
  if (!value || *value < 0) return {};
  return NumberPalette::Gestures(*value);
}

void LevelBuild::Resume(const std::string& scene) {
  if (!keptScene.empty() && keptScene != scene) {
    quest_no = 0;
    ques_lvl = 1;
    keptCards.clear();
  }
  keptScene = scene;
  // A level won and then left by the back key starts afresh: screen 1, no stars.
  if (quest_no >= AnswersPerSet() && ques_lvl >= Screens()) {
    QuestionSet::RestartIfWon(quest_no, 0, true);
    ques_lvl = 1;
    keptCards.clear();
  }
  if (quest_no >= ques_lvl * kCardsPerScreen && ques_lvl < Screens()) {
    ques_lvl += 1;
    keptCards.clear();
  }
}

void LevelBuild::OnCreate() {
  const std::string scene = gameObject().scene() ? gameObject().scene()->name() : "";
  Resume(scene);
  no = -1;
  quest = {};
  if (Practising()) {
    for (const std::string& fact : PracticeQuestions()) query.emplace_back("", "", fact);
    BuildLevel(0);
    KeepScreen();
    return;
  }
  QuestionSet::LoadRows(
      scene, path,
      [&scene](const std::string& text, std::vector<ReadData::Row3>& rows) {
        ReadData::ReadCSVFile(text, rows, MergeLimit(scene));
      },
      query);
  BuildLevel(QuestionSet::FirstRow(kScreens));
  KeepScreen();
}

void LevelBuild::KeepScreen() {
  // Clearing keptCards elsewhere is what makes the sizes differ and so marks the screen as new; a
  // change of level or screen does the same.
  if (keptCards.size() != quest.size() || keptLevel != GameController::Level || keptScreen != ques_lvl) {
    keptLevel = GameController::Level;
    keptScreen = ques_lvl;
    keptCards.clear();
    for (const auto& card : quest)
      keptCards.push_back(card->GetChild(0).GetComponent<engine::Text>()->text());
    return;
  }
  // With 8 right answers on screen 2 this is 8 - 6 = 2: cards 0 and 1 are marked, `no` becomes 1
  // and Start asks card 2.
  const int answered = quest_no - (ques_lvl - 1) * kCardsPerScreen;
  for (int i = 0; i < static_cast<int>(quest.size()); ++i) {
    engine::GameObject& card = Card(i);
    const std::string& fact = keptCards[static_cast<std::size_t>(i)];
    card.GetChild(0).GetComponent<engine::Text>()->SetText(fact);
    if (i < answered) MarkAnswered(card, QuickFactsExpected(fact).value_or(0));
  }
  // Start asks the card after the last answered one.
  if (answered > 0) no = answered - 1;
}

std::size_t LevelBuild::MergeLimit(const std::string& sceneName) {
  if (sceneName == "QuickMultiply") return 144;
  if (sceneName == "QuickAdd" || sceneName == "QuickSubtract") return 240;
  return ReadData::kDrillMergeLimit;
}

void LevelBuild::Start() {
  // The static NextTurn(int) reaches the controller through this for its rewards and routine, so
  // each reload must put the new one in place.
  instance = this;
  NextTurn();
}

void LevelBuild::BuildLevel(int lvl) {
  for (int i = 0; i < noOfquestion; ++i) {
    const auto at = static_cast<std::size_t>(noOfquestion * (lvl + ques_lvl - 1) + i);
    if (Practising() && at >= query.size()) return;
    const ReadData::Row3& row = query.at(at);
    engine::GameObject* card = engine::Instantiate(question, questionParent.get());
    if (!card) return;
    quest.emplace_back(card);
    card->GetChild(0).GetComponent<engine::Text>()->SetText(NumberText::Shown(std::get<2>(row)));
  }
}

void LevelBuild::LateUpdate() {
  engine::GameObject* slots = mainSlot.get();
  // Comparing with slotsOn_ limits the work to one placement for each newly asked card.
  if (!slots || no == slotsOn_ || no < 0 || no >= static_cast<int>(quest.size()) ||
      !quest[static_cast<std::size_t>(no)])
    return;
  slotsOn_ = no;
  // The cards are laid out after this step: lay them out now, so the slots stand right at once.
  if (engine::GameObject* column = questionParent.get())
    if (auto* layout = column->GetComponent<engine::LayoutGroup>()) layout->Apply();
  // The first slot on the card's answer, the others following it to the right.
  const engine::Vector3 answer = Card(no).GetChild(1).position();
  // The slots' parent goes one pitch right of the answer, which puts the first of three slots on
  // it. At scale 0.72 the pitch is (150 + 15) * 0.72 / 100 = 1.188, the division turning canvas
  // units into those of position().
  const float pitch = (NumberPalette::kSlotSize + NumberPalette::kSlotGap) * slots->localScale().x / 100.0f;
  slots->SetPosition({answer.x + pitch, answer.y, answer.z});
}

engine::GameObject& LevelBuild::Card(int index) { return *quest.at(static_cast<std::size_t>(index)); }

void LevelBuild::SetBackground(engine::GameObject& card, const char* sprite) {
  if (auto* image = card.GetComponent<engine::Image>())
    image->SetSprite(engine::Resources::LoadSprite(sprite));
}

// The card being asked: highlighted, with "?" where its answer goes.
void LevelBuild::Ask(engine::GameObject& card) {
  QuestionRound::Ask();
  LearnerPath::Question(keptScene, Written(card.GetChild(0).GetComponent<engine::Text>()->text()));
  SetBackground(card, kQuestionBackground);
  card.GetChild(1).GetComponent<engine::Text>()->SetText("?");
}

void LevelBuild::MarkAnswered(engine::GameObject& card, int ans) {
  SetBackground(card, kAnswerBackground);
  card.GetChild(1).GetComponent<engine::Text>()->SetText(std::to_string(ans));
  card.GetChild(2).SetActive(true);
}

void LevelBuild::NextTurn() {
  // From -1 the screen starts at card 0; any other value was left by KeepScreen and names the last
  // answered card.
  if (no == -1) {
    no = 0;
    Ask(Card(no));
    return;
  }
  SetBackground(Card(no), kAnswerBackground);
  no += 1;
  Ask(Card(no));
}

void LevelBuild::NextTurn(int ans) {
  // An answer the round does not accept changes neither the count nor the stars.
  if (!QuestionRound::Answer()) return;
  quest_no += 1;
  QuestionSet::Reward(instance.get(), quest_no);
  if (no == -1) {
    no = 0;
    Ask(Card(no));
    return;
  }
  if (no < kCardsPerScreen - 1) {
    MarkAnswered(Card(no), ans);
    no += 1;
    // A short level file builds fewer cards: past the last one nothing is asked.
    if (no < static_cast<int>(quest.size())) Ask(Card(no));
    return;
  }
  MarkAnswered(Card(no), ans);
  // With no card asked, AskedValue has no value during the pause before the next screen.
  no = -1;
  if (LevelBuild* controller = instance.get()) controller->StartRoutine(controller->wait());
}

engine::Routine LevelBuild::wait() {
  co_await engine::WaitForSeconds(kBeforeNextScreen);
  quest.clear();
  if (quest_no < AnswersPerSet() || ques_lvl < Screens()) {
    ques_lvl += 1;
    keptCards.clear();
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
  } else {
    QuestionSet::Win(*this, clip, winPanel.get());
  }
}

void LevelBuild::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

void LevelBuild::HideMainSlot() {
  if (engine::GameObject* slots = mainSlot.get()) slots->SetActive(false);
}

void LevelBuild::LoadResetMenu() {
  // Clearing the kept cards and scene as well makes the next visit start at screen 1 with newly
  // drawn facts.
  ResetStatics();
  HideMainSlot();
  QuestionSet::BackToMenu(*this, clip);
}

}  // namespace wumblers
