#include "src/activities/drills/multidigit/multi_digit_setup.h"

#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/multidigit/number_ans.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"

namespace wumblers {

void MultiDigitSetup::OnCreate() {
  // A set won and left by the back key starts afresh: the star of the fifth answer was lit
  // after the win had already counted the answers back to 0.
  if (NumberAns::star == 0 && AnimationSounds::c_star >= kQuestions) AnimationSounds::c_star = 0;
  quest_no = QuestionSet::FirstRow(kQuestions);
  QuestionSet::LoadRows("Multi-digit", path, ReadData::ReadMultiDigitFile, query);
  Build();
}

void MultiDigitSetup::Build() {
  engine::Log::Debug("Multi-digit: question row " + std::to_string(quest_no));
  if (quest_no < 0 || quest_no >= static_cast<int>(query.size())) {
    engine::Log::Error("Multi-digit: no question row " + std::to_string(quest_no) + " in \"" + path + "\"");
    return;
  }
  const auto& [first, second, sign] = query[static_cast<std::size_t>(quest_no)];
  num1->SetText(first);
  num2->SetText(second);
  op->SetText(sign);
  quest_no += 1;
  QuestionRound::Ask();
}

}  // namespace wumblers
