// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/sequence/magic_farm/card_match.h"
#include "src/activities/sequence/magic_farm/magic_farm_scene.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Magic farm: the card whose count matches the animals left on the farm. It reads no level file.
Activity MagicFarmActivity() {
  return {.scenes = {{"MagicFarm", 12, "sprites/activities/farm", Msg("Magic farm"), "",
                      Instruction::farm_watch}},
          .build = MagicFarmScene::Build,
          .reset = CardMatch::ResetStatics,
          .rightAnswer = CardMatch::RightAnswer,
          // Once the animals have walked, the child counts those left.
          .instructionVariant = []() -> std::optional<Instruction> {
            auto* cards = engine::FindObjectOfType<CardMatch>(true);
            engine::GameObject* start = cards ? cards->startGame.get() : nullptr;
            if (cards && !(start && start->activeInHierarchy())) return Instruction::farm_count;
            return std::nullopt;
          }};
}

}  // namespace wumblers
