#include "src/activities/drills/cookies/cookie_setup.h"

#include <tuple>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"
#include "src/activities/answers/tile_answer.h"
#include "src/shell/learner_path.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"
#include "src/shell/voice_paths.h"

namespace wumblers {

namespace {

void ShowSprite(engine::GameObject& object, const std::shared_ptr<engine::Sprite>& sprite) {
  if (auto* image = object.GetComponent<engine::Image>()) image->SetSprite(sprite);
}

// `ans` is worked out when the second group starts: until then it is the previous question's
// answer, and the question is still being shown.
std::optional<int> Asked(const CookieSetup&) {
  if (!QuestionRound::Asking()) return std::nullopt;
  return CookieSetup::ans;
}

}  // namespace

AnswerCheck CookieSetup::Check() { return TileAnswer<CookieSetup>::Check(Asked, 2); }

// Answered (and shown by the hand, and the instruction spoken) once the cookies are all on the
// plate and counted, though tiles are judged from the second group's start.
std::vector<Gesture> CookieSetup::RightAnswer() {
  return TileAnswer<CookieSetup>::RightAnswer([](const CookieSetup& cookies) -> std::optional<int> {
    if (cookies.Counting()) return std::nullopt;
    return Asked(cookies);
  });
}

// The first group hands over to the second before it ends, so this stays true across the change;
// before any question the handle is empty and it is false.
bool CookieSetup::Counting() const { return cookieRoutine_ && !cookieRoutine_->done; }

void CookieSetup::BuildLevel(int lvl) {
  const ReadData::Row3& row = query.at(static_cast<std::size_t>(lvl));
  q1->SetText(std::get<0>(row));
  op->SetText(std::get<1>(row));
  q2->SetText(std::get<2>(row));
  LearnerPath::Question(kActivity, std::get<0>(row) + std::get<1>(row) + std::get<2>(row));
  isDone = false;
  QuestionRound::Show();
  StartGroup(InstantiateCookie(NumberText::Parse(q1->text()), cookiesDown, 0, pawDown));
}

void CookieSetup::StartGroup(engine::Routine group) { cookieRoutine_ = StartRoutine(std::move(group)); }

void CookieSetup::PlayNumber(const std::string& number) {
  if (number == "+") {
    clipQueue.Enqueue(VoicePaths::Plus());
  } else if (number == "-") {
    clipQueue.Enqueue(VoicePaths::Minus());
  } else {
    clipQueue.Enqueue(VoicePaths::AdultNumber(number));
  }
}

engine::Routine CookieSetup::InstantiateCookie(int x, Sprites cookies, int rand,
                                               engine::Ref<engine::Animator> paw) {
  for (int i = 0; i < x; ++i) {
    // The held cookie is dressed before the trigger, so that the paw reaches in with the same
    // sprite it will leave on the plate.
    ShowSprite(paw->gameObject().GetChild(0), cookies.at(rand));
    paw->SetTrigger("In");
    co_await engine::WaitForSeconds(kPawTravel);
    engine::GameObject* placed = engine::Instantiate(cookie, questionParent.get());
    if (placed) ShowSprite(*placed, cookies.at(rand));
    co_await engine::WaitForSeconds(kCookieSettle);
  }
  // The voice says the group's total once, after its last cookie.
  PlayNumber(std::to_string(x));
  co_await engine::WaitForSeconds(kBeforeSecondGroup);
  // For 3 + 2 the first run finds isDone false, sets ans to 5 and starts a run for 2; that run
  // finds isDone true and ends. Without the flag each group would start another.
  if (op->text() == "+" && !isDone) {
    PlayNumber("+");
    isDone = true;
    // Set before Ask, because Asked hands out `ans` as soon as the round is asking.
    ans = NumberText::Parse(q1->text()) + NumberText::Parse(q2->text());
    QuestionRound::Ask();
    StartGroup(InstantiateCookie(NumberText::Parse(q2->text()), cookiesUp, rand, pawUp));
  } else if (op->text() == "-") {
    // No flag is needed here: TakingCookies starts no further group.
    PlayNumber("-");
    ans = NumberText::Parse(q1->text()) - NumberText::Parse(q2->text());
    QuestionRound::Ask();
    StartGroup(TakingCookies(NumberText::Parse(q2->text()), rand, pawUp));
  }
}

engine::Routine CookieSetup::TakingCookies(int x, int rand, engine::Ref<engine::Animator> paw) {
  for (int i = 0; i < x; ++i) {
    ShowSprite(paw->gameObject().GetChild(0), cookiesDown.at(rand));
    paw->SetTrigger("Out");
    co_await engine::WaitForSeconds(kPawTravel);
    engine::GameObject& plate = *questionParent;
    // Taken cookies stay on the plate as children with another sprite, so childCount does not
    // change and i steps back from the last: 2 taken from 5 are children 4 and 3. The second
    // number must not exceed the first.
    ShowSprite(plate.GetChild(plate.childCount() - 1 - i), missingCookies.at(rand));
    co_await engine::WaitForSeconds(kCookieSettle);
  }
  PlayNumber(std::to_string(x));
}

void CookieSetup::NextTurn() {
  // When the round does not accept the answer, nothing is spoken, rewarded or started a second
  // time.
  if (!QuestionRound::Answer()) return;
  PlayNumber(std::to_string(ans));
  engine::GameObject& result = *qBG;
  for (const auto& child : result.children()) child->SetActive(true);
  // The label is the last child of the result display; a new child added after it would take its
  // place here.
  if (result.childCount() > 0) {
    if (auto* label = result.GetChild(result.childCount() - 1).GetComponent<engine::Text>())
      label->SetText(std::to_string(ans));
  }
  QuestionSet::Reward(instance.get(), quest_no);
  StartRoutine(wait());
}

// Not a coroutine itself: it passes on the routine that NextQuestion returns, for NextTurn to
// start.
engine::Routine CookieSetup::wait() {
  return QuestionSet::NextQuestion(*this, quest_no, kQuestions, kBeforeNextQuestion);
}

void CookieSetup::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

void CookieSetup::DestroyAllChilds() {
  // A quick answer may come while the second group is still shown; once its question is
  // cleared that group must not go on adding (or taking) cookies on the next question's plate.
  if (cookieRoutine_) StopRoutine(cookieRoutine_);
  // The result's children belong to the scene and are shown again by NextTurn, so they are hidden;
  // the cookies are made anew for each question and are destroyed.
  if (engine::GameObject* result = qBG.get()) {
    for (const auto& child : result->children()) child->SetActive(false);
  }
  if (engine::GameObject* plate = questionParent.get()) {
    for (const auto& child : plate->children()) engine::Destroy(*child);
  }
}

void CookieSetup::LoadResetMenu() {
  DestroyAllChilds();
  // quest_no is static and outlives the scene, so a set left halfway would otherwise resume at its
  // old count.
  ResetStatics();
  QuestionSet::BackToMenu(*this, clip);
}

}  // namespace wumblers
