#include "src/activities/sequence/number_line/light_setup.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/number_line/answer_setup.h"
#include "src/activities/sequence/number_line/placement.h"
#include "src/shell/game_controller.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"

namespace wumblers {

void Light_Setup::OnCreate() {
  // A set that was won and left without a reset starts afresh.
  if (Placement::stars >= Placement::kQuestions) {
    QuestionSet::RestartIfWon(Placement::stars, 0, true);
    lvl = 0;
  }
  bar = &gameObject().GetChild(0);
  QuestionSetup();
}

void Light_Setup::QuestionSetup() {
  const int level = GameController::Level;
  const std::string what = "question " + std::to_string(Placement::stars) + " from " + std::to_string(lvl);
  const std::vector<int> drawn = QuestionSet::Drawn(what, [&] {
    const int first = engine::Random::Range(lvl, level + lvl + 1);
    return std::vector<int>{first, engine::Random::Range(first, level + lvl + 2)};
  });
  const int s = drawn.at(0);
  const int t = drawn.at(1);
  ans = t - s;
  quest->SetText(std::to_string(s));
  target->SetText(std::to_string(t));

  engine::Vector3 arrow = targetArrow->localPosition();
  targetArrow->SetLocalPosition({kStep * ans + kStartTickX, arrow.y, arrow.z});

  g = engine::Random::Range(0, kColours);
  Sprites sprites = SetSprite(g);
  for (const auto& block : blockParent->children()) {
    block->SetName(FindName(g) + "Light");
    if (auto* image = block->GetComponent<engine::Image>(); image && !sprites.empty())
      image->SetSprite(sprites.at(0));
  }

  // The tick before the start shows the number before it; a line starting at 0 shows no
  // number below 0 (children of this age have not met them).
  for (int i = 0; i < bar->childCount(); ++i) {
    const int number = s + i - 1;
    bar->GetChild(i).GetChild(0).GetComponent<engine::Text>()->SetText(number < 0 ? ""
                                                                                  : std::to_string(number));
  }
  // An answer of 0 is asked as "?" like any other; it is written once it is given.
  QuestionRound::Ask();
}

std::string Light_Setup::FindName(int g) {
  static const char* const kNames[kColours] = {"blue", "green", "lightblue", "teal", "pink"};
  return g >= 0 && g < kColours ? kNames[g] : "";
}

Light_Setup::Sprites Light_Setup::SetSprite(int number) const {
  auto* answers = engine::FindObjectOfType<AnswerSetup>(true);
  return answers ? answers->SetSprite(number) : Sprites{};
}

}  // namespace wumblers
