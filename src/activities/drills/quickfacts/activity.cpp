// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/answers/pad_answer.h"
#include "src/activities/drills/quickfacts/level_build.h"
#include "src/activities/drills/quickfacts/quick_facts_scene.h"
#include "src/leveldata/reader_name.h"
#include "src/shell/instructions.h"
#include "src/shell/learner_path.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// The quick facts drills: one controller and builder, a level file and a menu picture each.
Activity QuickFactsActivity() {
  return {.scenes = {{"QuickFacts", 4, "sprites/activities/quickfacts", Msg("Facts"), "levels/QuickFacts",
                      Instruction::quick_facts},
                     {"QuickAdd", 14, "sprites/activities/quickadd", Msg("Adding"), "levels/QuickAdd",
                      Instruction::quick_add},
                     {"QuickSubtract", 15, "sprites/activities/quicksubtract", Msg("Take away"),
                      "levels/QuickSubtract", Instruction::quick_subtract},
                     {"QuickMultiply", 16, "sprites/activities/quickmultiply", Msg("Times"),
                      "levels/QuickMultiply", Instruction::quick_multiply},
                     // The menu's own entry opens it when there are facts to practise.
                     {LearnerPath::kPracticeScene, 21, "", Msg("Practice"), "", Instruction::practice}},
          .reader = ReaderName<&ReadData::ReadCSVFile>::value,
          .build = QuickFactsScene::Build,
          .reset =
              [] {
                LevelBuild::ques_lvl = 1;
                LevelBuild::quest_no = 0;
                LevelBuild::quest.clear();
                if (auto* drill = engine::FindObjectOfType<LevelBuild>()) drill->HideMainSlot();
              },
          .check = LevelBuild::Check(),
          .rightAnswer = PadPutAwayFirst(LevelBuild::RightAnswer)};
}

}  // namespace wumblers
