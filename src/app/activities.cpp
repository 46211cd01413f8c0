/*
 * Holds the table that ties each activity to the app, and the lookup from a scene name to its row.
 * The rows are mostly functions that run long after the table is built, so they read the
 * controllers' statics or search for a live controller at the moment of the call. Resets therefore
 * work in two parts where needed: statics are set directly, and objects on the screen are touched
 * only if they still exist. Activities with several scenes share a single row and so a single
 * reset and judge.
 */
#include "src/app/activities.h"

#include "engine/ui/graphic.h"
#include "src/activities/comparison/balance/balance_scene.h"
#include "src/activities/comparison/balance/balance_setup.h"
#include "src/activities/comparison/compare/compare_scene.h"
#include "src/activities/comparison/compare/feeding_time_setup.h"
#include "src/activities/drills/cookies/cookie_setup.h"
#include "src/activities/drills/cookies/cookies_scene.h"
#include "src/activities/drills/counting/counting_scene.h"
#include "src/activities/drills/counting/counting_setup.h"
#include "src/activities/drills/multidigit/multi_digit_scene.h"
#include "src/activities/drills/multidigit/multi_digit_setup.h"
#include "src/activities/drills/multidigit/number_ans.h"
#include "src/activities/drills/quickfacts/level_build.h"
#include "src/activities/drills/quickfacts/quick_facts_scene.h"
#include "src/activities/sequence/froggy_hop/froggy_hop_scene.h"
#include "src/activities/sequence/froggy_hop/hop_build.h"
#include "src/activities/sequence/magic_farm/card_match.h"
#include "src/activities/sequence/magic_farm/magic_farm_scene.h"
#include "src/activities/sequence/missing_numbers/level_setup.h"
#include "src/activities/sequence/missing_numbers/missing_numbers_scene.h"
#include "src/activities/sequence/number_line/light_setup.h"
#include "src/activities/sequence/number_line/number_line_scene.h"
#include "src/activities/sequence/number_line/placement.h"
#include "src/activities/sequence/spheres/number_tracing_scene.h"
#include "src/activities/sequence/spheres/tracing_progress.h"
#include "src/activities/sequence/train_order/circus_setup.h"
#include "src/activities/sequence/train_order/train_order_scene.h"
#include "src/handwriting/drawing_pad.h"

namespace wumblers {

namespace {

// While the child writes on the drawing pad its controls stand in the palette's place: a right
// answer with tiles first wipes the pad, which brings the palette back.
RightAnswer PadPutAwayFirst(RightAnswer tiles) {
  // The wrapped function is captured by value, because the returned one is called long after this
  // parameter is gone.
  return [tiles] {
    std::vector<Gesture> gestures = tiles();
    using Orvik::GlyphRecognition::DrawingPad;
    // Looked up on each call, since the pad may be open for one question and closed for the next.
    // An empty answer stays empty: wiping the pad alone would answer nothing.
    if (!gestures.empty() && engine::FindObject(DrawingPad::kControlsName)) {
      // The wipe goes in front because the gestures after it need the palette back in its place.
      gestures.insert(gestures.begin(),
                      Gesture{std::string("Canvas/") + DrawingPad::kControlsName + "/Wipe", ""});
    }
    return gestures;
  };
}

}  // namespace

const std::vector<Activity>& Activities::All() {
  // Built once, on the first call, and never changed afterwards, so references and pointers to its
  // rows stay valid until the program ends. Fields left out of a row keep their empty defaults,
  // which callers have to test for. Those given must follow the order of their declaration in
  // Activity, as designated initializers require. The Check() calls run while the table is being
  // built, unlike the lambdas beside them.
  static const std::vector<Activity> rows = {
      {.scenes = {{"Cookies", "sprites/activities/cookies", "Cookies", Instruction::cookies_add}},
       .build = CookiesScene::Build,
       .reset = [] { CookieSetup::quest_no = 1; },
       .check = CookieSetup::Check(),
       .rightAnswer = CookieSetup::RightAnswer,
       .instructionVariant = []() -> std::optional<Instruction> {
         CookieSetup* cookies = CookieSetup::instance.get();
         // The sign on the screen decides: "-" asks for taking away, and any other text leaves the
         // scene's own instruction for adding. Before the controller or its sign exists the answer
         // is the same as for adding.
         if (cookies && cookies->op.get() && cookies->op->text() == "-") return Instruction::cookies_take;
         return std::nullopt;
       }},
      {.scenes = {{"FairBalance", "sprites/activities/balance", "Balance", Instruction::balance}},
       .build = BalanceScene::Build,
       .reset = [] { BalanceSetup::quest_no = 1; },
       .rightAnswer = BalanceSetup::RightAnswer},
      {.scenes = {{"Compare", "sprites/activities/compare", "Compare", Instruction::compare}},
       .build = CompareScene::Build,
       .reset = [] { FeedingTimeSetup::quest_no = 1; },
       .rightAnswer = FeedingTimeSetup::RightAnswer},
      {.scenes = {{"Counting", "sprites/activities/counting", "Counting", Instruction::counting}},
       .build = CountingScene::Build,
       .reset =
           [] {
             // The statics are set whether or not the scene is still loaded; the slot is hidden
             // only when a controller is found.
             CountingSetup::total = 0;
             CountingSetup::quest_no = 1;
             if (auto* counting = engine::FindObjectOfType<CountingSetup>()) counting->HideMainSlot();
           },
       .check = CountingSetup::Check(),
       .rightAnswer = PadPutAwayFirst(CountingSetup::RightAnswer)},
      // The quick facts drills: one controller and builder, a level file and a menu picture each.
      {.scenes = {{"QuickFacts", "sprites/activities/quickfacts", "Facts", Instruction::quick_facts},
                  {"QuickAdd", "sprites/activities/quickadd", "Adding", Instruction::quick_add},
                  {"QuickSubtract", "sprites/activities/quicksubtract", "Take away",
                   Instruction::quick_subtract},
                  {"QuickMultiply", "sprites/activities/quickmultiply", "Times",
                   Instruction::quick_multiply}},
       .build = QuickFactsScene::Build,
       .reset =
           [] {
             // These statics are shared by all four drills, so leaving any one of them resets the
             // others as well. The question number goes back to 0 here, while other rows use 1,
             // and the old question list is emptied with it.
             LevelBuild::ques_lvl = 1;
             LevelBuild::quest_no = 0;
             LevelBuild::quest.clear();
             if (auto* drill = engine::FindObjectOfType<LevelBuild>()) drill->HideMainSlot();
           },
       .check = LevelBuild::Check(),
       .rightAnswer = PadPutAwayFirst(LevelBuild::RightAnswer)},
      {.scenes = {{"MultiDigit", "sprites/activities/multidigit", "Big sums", Instruction::multi_digit}},
       .build = MultiDigitScene::Build,
       .reset =
           [] {
             // The progress is split between two classes, so both have to go back together; the
             // written answer is wiped only if its object is still there.
             MultiDigitSetup::quest_no = 1;
             NumberAns::star = 0;
             if (auto* ans = engine::FindObjectOfType<NumberAns>()) ans->ClearAnstext();
           },
       .rightAnswer = NumberAns::RightAnswer},
      {.scenes = {{"TrainOrder", "sprites/activities/train", "Train", Instruction::train_podiums}},
       .build = TrainOrderScene::Build,
       .reset = [] { CircusSetup::quest_no = 1; },
       .rightAnswer = CircusSetup::RightAnswer,
       // The flatcar's podiums first (types 0 and 1), then the train with the mouse (2) or the
       // elephant (3) driving.
       .instructionVariant = []() -> std::optional<Instruction> {
         // The type is a static of CircusSetup, so no live controller is needed to read it. Types
         // 0 and 1 fall through to the scene's own instruction.
         if (CircusSetup::type == 2) return Instruction::train_up;
         if (CircusSetup::type == 3) return Instruction::train_down;
         return std::nullopt;
       }},
      {.scenes = {{"FroggyHop", "sprites/activities/frog", "Froggy hop", Instruction::froggy_hop}},
       .build = FroggyHopScene::Build,
       .reset = [] { HopBuild::quest_no = 1; },
       .rightAnswer = HopBuild::RightAnswer},
      {.scenes = {{"MissingNumbers", "sprites/activities/missing", "Missing", Instruction::missing_numbers}},
       .build = MissingNumbersScene::Build,
       .reset =
           [] {
             // Start values differ from row to row: quest_no goes to 1 but no to -1, so neither
             // can be copied from a neighbour.
             LevelSetup::quest_no = 1;
             LevelSetup::no = -1;
             LevelSetup::quest.clear();
           },
       .rightAnswer = LevelSetup::RightAnswer},
      {.scenes = {{"NumberLine", "sprites/activities/numberline", "Number line", Instruction::number_line}},
       .build = NumberLineScene::Build,
       .reset =
           [] {
             // Stars and level belong to different classes; resetting one alone would leave the
             // two out of step.
             Placement::stars = 0;
             Light_Setup::lvl = 0;
           },
       .rightAnswer = Placement::RightAnswer,
       .instructionVariant = []() -> std::optional<Instruction> {
         // Only an answer of exactly 0 changes what is said; for 1 and above the scene's own
         // instruction stands.
         if (Light_Setup::ans == 0) return Instruction::number_line_zero;
         return std::nullopt;
       }},
      {.scenes = {{"MagicFarm", "sprites/activities/farm", "Magic farm", Instruction::farm_watch}},
       .build = MagicFarmScene::Build,
       .reset = [] { CardMatch::starNo = 0; },
       .rightAnswer = CardMatch::RightAnswer,
       // Once the animals have walked, the child counts those left.
       .instructionVariant = []() -> std::optional<Instruction> {
         auto* cards = engine::FindObjectOfType<CardMatch>(true);
         engine::GameObject* start = cards ? cards->startGame.get() : nullptr;
         // Three cases: with no CardMatch, or while its start object is active, the scene's
         // watching instruction is kept; once that object is missing or inactive, counting is
         // asked for.
         if (cards && !(start && start->activeInHierarchy())) return Instruction::farm_count;
         return std::nullopt;
       }},
      // The tracing package's scene of the number shapes, with the board of spheres to count:
      // only its current shape starts over. Nothing is won there, so nothing is answered.
      {.scenes = {{"NumberTracing", "sprites/activities/spheres", "Numbers", Instruction::spheres}},
       .build = NumberTracingScene::Build,
       .reset = [] { TracingProgress::currentShape = 0; }},
  };
  return rows;
}

// Names must match exactly, including case. A scene of a shared row yields the whole row:
// "QuickMultiply" finds the one that begins with "QuickFacts". Callers must expect null for a name
// no row lists.
const Activity* Activities::Of(std::string_view sceneName) {
  // Walking by reference matters, since the address of the row itself is returned; that of a copy
  // would be dead once the loop moved on.
  for (const Activity& activity : All()) {
    for (const Activity::Scene& scene : activity.scenes) {
      if (scene.name == sceneName) return &activity;
    }
  }
  return nullptr;
}

}  // namespace wumblers
