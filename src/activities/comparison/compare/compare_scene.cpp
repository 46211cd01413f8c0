#include "src/activities/comparison/compare/compare_scene.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/comparison/compare/feeding_answer.h"
#include "src/activities/comparison/compare/feeding_time_setup.h"
#include "src/activities/comparison/compare/reptile_setup.h"
#include "src/shell/activity_scene.h"
#include "src/shell/ui_kit.h"
#include "src/shell/ui_manager.h"

namespace wumblers {

namespace {

constexpr engine::Color kSky = engine::Color::Hex(0xcfeeff);
// The cards stand at x -430 and 430; at 540 wide each reaches to 160 from the middle, which leaves
// a gap of 320 for the sign.
constexpr float kSideX = 430.0f;
constexpr float kSideY = 90.0f;
constexpr engine::Vector2 kSideSize{540.0f, 250.0f};
constexpr float kPicture = 96.0f;
constexpr int kPlaces = 10;  // two rows of five, as a ten frame
constexpr engine::Vector2 kReptile{0.0f, -140.0f};
constexpr engine::Vector2 kReptileFrame{400.0f, 300.0f};  // every part of the crocodile is drawn in it
constexpr float kReptileScale = 0.9f;
// The jaws turn about the back of the mouth (in the frame, from its bottom-left, 0..1).
constexpr engine::Vector2 kLeftHinge{0.73f, 0.44f};
// The mirror image of the left hinge: 1 - 0.73 = 0.27.
constexpr engine::Vector2 kRightHinge{0.27f, 0.44f};
// These are file names under sprites/compare/, so each entry needs a sprite of that name.
const char* const kFoods[] = {"apple",  "pear",     "carrot", "fish",   "strawberry",
                              "orange", "cherries", "banana", "grapes", "watermelon"};

// Upright, the two sides stay side by side (the signs read from left to right) and grow to the
// screen's width; the sign, the crocodile and the answers grow with them, spread over the height.
struct Arrangement {
  float sideScale = 1.0f;
  float sideX = kSideX, sideY = kSideY;
  float signY = 262.0f;
  float reptileScale = kReptileScale;
  engine::Vector2 reptile = kReptile;
  float answersScale = 1.0f;
  float answersY = -415.0f;

  static Arrangement Current() {
    Arrangement at;
    if (!engine::Canvas::Upright()) return at;
    at.sideScale = 1.2f;
    at.sideX = engine::Canvas::kPlayArea.x / 2.0f - 30.0f - kSideSize.x * at.sideScale / 2.0f;
    at.sideY = 330.0f;
    at.signY = 620.0f;
    at.reptileScale = 1.3f;
    at.reptile = {0.0f, -90.0f};
    at.answersScale = 1.2f;
    at.answersY = -440.0f;
    return at;
  }
};

// Keeps a picture from catching taps meant for something else; an object without an image is left
// alone.
void NoHits(engine::GameObject& object) {
  if (auto* image = object.GetComponent<engine::Image>()) image->SetRaycastTarget(false);
}

engine::Prefab PictureGroup() {
  return engine::Prefab([] {
    auto group = engine::GameObject::Create("Pictures");
    // Leaves a little room round the grid: five cells and four gaps need 5 * 96 + 4 * 8 = 512 of
    // the 520 in width, two rows 2 * 96 + 14 = 206 of the 208 in height.
    group->SetSizeDelta({5 * kPicture + 40.0f, 2 * kPicture + 16.0f});
    auto& grid = group->AddComponent<engine::GridLayout>();
    grid.cellSize = {kPicture, kPicture};
    grid.spacing = {8.0f, 14.0f};
    grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
    grid.constraintCount = 5;
    for (int i = 0; i < kPlaces; ++i) {
      auto& place = UiKit::Picture(*group, "Place" + std::to_string(i), "", {kPicture, kPicture},
                                   {0.0f, 0.0f}, engine::Color::white());
      NoHits(place);
      // The foods need not be square, so they are fitted into the cell without stretching.
      place.GetComponent<engine::Image>()->preserveAspect = true;
      // The places start hidden and without a sprite; whoever fills the group must set the sprite
      // and switch on as many as the quantity needs.
      place.SetActive(false);
    }
    return group;
  });
}

engine::Prefab Quantity() {
  return engine::Prefab([] {
    auto label = engine::GameObject::Create("Quantity");
    // Ten units narrower than the card on each side; the text stays empty until a question sets
    // it.
    label->SetSizeDelta({kSideSize.x - 20.0f, kSideSize.y});
    label->SetLocalPosition({0.0f, 6.0f});
    label->AddComponent<engine::Text>().fontSize = 170.0f;
    return label;
  });
}

// The seven pictures of the crocodile under its animated root, the jaws turning at the hinge.
ReptileSetup& BuildReptile(engine::GameObject& canvas, const Arrangement& at) {
  auto& root = canvas.CreateChild("Reptile");
  root.SetLocalPosition(at.reptile);
  root.SetSizeDelta(kReptileFrame);
  root.SetLocalScale({at.reptileScale, at.reptileScale, 1.0f});
  auto& reptile = root.AddComponent<ReptileSetup>();
  auto part = [&root](const char* name, const char* file, engine::Vector2 pivot,
                      engine::Ref<engine::Image>& image, ReptileSetup::Looks& looks) {
    auto& object = UiKit::Picture(root, name, "", kReptileFrame, {0.0f, 0.0f}, engine::Color::white());
    NoHits(object);
    object.SetPivot(pivot);
    object.SetLocalPosition({(pivot.x - 0.5f) * kReptileFrame.x, (pivot.y - 0.5f) * kReptileFrame.y});
    image = object.GetComponent<engine::Image>();
    const char* names[] = {"green", "teal", "orange"};
    for (int i = 0; i < ReptileSetup::kLooks; ++i)
      looks[static_cast<std::size_t>(i)] =
          engine::Resources::LoadSprite(std::string("sprites/compare/reptile/") + file + "_" + names[i]);
  };
  const engine::Vector2 middle{0.5f, 0.5f};
  part("leftBody", "left_body", middle, reptile.leftBody, reptile.leftBodySprite);
  part("leftBottomFace", "left_bottom_face", kLeftHinge, reptile.leftBottomFace,
       reptile.leftBottomFaceSprite);
  part("leftUpperFace", "left_upper_face", kLeftHinge, reptile.leftUpperFace, reptile.leftUpperFaceSprite);
  part("rightBody", "right_body", middle, reptile.rightBody, reptile.rightBodySprite);
  part("rightBottomFace", "right_bottom_face", kRightHinge, reptile.rightBottomFace,
       reptile.rightBottomFaceSprite);
  part("rightUpperFace", "right_upper_face", kRightHinge, reptile.rightUpperFace,
       reptile.rightUpperFaceSprite);
  part("faceNormal", "face_normal", middle, reptile.faceNormal, reptile.faceNormalSprite);
  reptile.SetReptile();
  root.AddComponent<engine::Animator>().SetController(
      engine::Resources::LoadController("Animations/Reptile"));
  return reptile;
}

engine::GameObject& BuildSide(engine::GameObject& canvas, const char* name, float side,
                              const Arrangement& at) {
  auto& card =
      UiKit::Picture(canvas, name, "sprites/compare/side_card", kSideSize, {side * at.sideX, at.sideY});
  card.SetLocalScale({at.sideScale, at.sideScale, 1.0f});
  NoHits(card);
  return card;
}

// The written comparison, over the two sides once their quantities are eaten.
engine::GameObject& BuildShowAns(engine::GameObject& canvas, const Arrangement& at) {
  auto& written = canvas.CreateChild("ShowAns");
  const float sideX = at.sideX / at.sideScale;
  written.SetSizeDelta({2 * sideX + kSideSize.x, kSideSize.y});
  written.SetLocalPosition({0.0f, at.sideY});
  written.SetLocalScale({at.sideScale, at.sideScale, 1.0f});
  UiKit::Label(written, "LeftValue", "", 170.0f, {kSideSize.x, kSideSize.y}, {-sideX, 6.0f});
  UiKit::Label(written, "RightValue", "", 170.0f, {kSideSize.x, kSideSize.y}, {sideX, 6.0f});
  UiKit::OutlinedLabel(written, "Sign", "", 170.0f, {300.0f, kSideSize.y}, {0.0f, 6.0f});
  written.SetActive(false);
  return written;
}

engine::GameObject& BuildAnswers(engine::GameObject& canvas, FeedingAnswer& answer, const Arrangement& at) {
  auto& buttons = canvas.CreateChild("Answers");
  buttons.SetLocalPosition({0.0f, at.answersY});
  buttons.SetLocalScale({at.answersScale, at.answersScale, 1.0f});
  buttons.SetSizeDelta({760.0f, 180.0f});
  struct Choice {
    const char* name;
    const char* sign;
    engine::Color colour;
    float x;
    void (FeedingAnswer::*answer)();
  };
  for (const Choice& c :
       {Choice{"LeftAns", ">", engine::Color::Hex(0xff6fa8), -250.0f, &FeedingAnswer::LeftAns},
        Choice{"EqualAns", "=", engine::Color::Hex(0xffc83d), 0.0f, &FeedingAnswer::EqualAns},
        Choice{"RightAns", "<", engine::Color::Hex(0x2ec4b6), 250.0f, &FeedingAnswer::RightAns}}) {
    auto& button = UiKit::PictureButton(buttons, c.name, "sprites/ui/button_round", {176.0f, 176.0f},
                                        {c.x, 0.0f}, c.colour);
    UiKit::OutlinedLabel(button.gameObject(), "Sign", c.sign, 130.0f, {176.0f, 176.0f}, {0.0f, 8.0f});
    UiKit::ClickSoundOnTap(button);
    button.AddListener([&answer, f = c.answer] { (answer.*f)(); });
  }
  return buttons;
}

}  // namespace

void CompareScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/compare/background", kSky);

  auto& setup = ActivityScene::Controller<FeedingTimeSetup>(scene, "FeedingTimeSetup", "levels/Compare");
  setup.question = {PictureGroup(), Quantity()};
  for (const char* food : kFoods)
    setup.objSprite.push_back(engine::Resources::LoadSprite(std::string("sprites/compare/") + food));

  auto& answerObject = scene.CreateObject("FeedingAnswer");
  answerObject.AddComponent<engine::AudioSource>();
  auto& answer = answerObject.AddComponent<FeedingAnswer>();
  answer.clip = {engine::Resources::LoadAudioClip("Wumblers/Sounds/jump"),
                 engine::Resources::LoadAudioClip("Wumblers/Sounds/tap"),
                 engine::Resources::LoadAudioClip("Wumblers/Sounds/splash")};

  const Arrangement at = Arrangement::Current();
  engine::GameObject& left = BuildSide(canvas, "LeftSide", -1.0f, at);
  engine::GameObject& right = BuildSide(canvas, "RightSide", 1.0f, at);
  setup.questionParent = {&left, &right};
  ReptileSetup& reptile = BuildReptile(canvas, at);
  answer.reptile = reptile.GetComponent<engine::Animator>();
  engine::Text& sign = UiKit::OutlinedLabel(canvas, "Sign", "?", 170.0f, {240.0f, 200.0f}, {0.0f, at.signY},
                                            engine::Color::Hex(0xffc83d));
  answer.questionParent = {&left, &right, &sign.gameObject()};
  setup.showAns = &BuildShowAns(canvas, at);
  answer.showAns = setup.showAns;
  setup.Answers = &BuildAnswers(canvas, answer, at);

  // No reset of its own: the way back is UIManager's, which resets the scene being left.
  auto hud =
      ActivityScene::Finish(scene, canvas, setup, {.mascot = {620.0f, -390.0f}, .mascotSize = 180.0f}, [] {
        if (auto* manager = engine::FindObjectOfType<UIManager>()) manager->LoadScene(0);
      });
  UiKit::ClickSoundOnTap(hud.menuButton);
}

}  // namespace wumblers
