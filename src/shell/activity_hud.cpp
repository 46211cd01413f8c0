#include "src/shell/activity_hud.h"

#include <algorithm>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/shell/activity_help.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/instruction_voice.h"
#include "src/shell/mascot_blink.h"
#include "src/shell/show_me_hand.h"
#include "src/shell/ui_kit.h"
#include "src/shell/ui_manager.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr engine::Vector2 kTopLeft{0.0f, 1.0f};
constexpr engine::Vector2 kTopRight{1.0f, 1.0f};
constexpr float kStarGap = 8.0f;
constexpr float kBarMargin = 25.0f;  // between the safe area's edge and the top bar's buttons
constexpr float kBarGap = 20.0f;     // between two pieces of the top bar

// Keeps `object` at `offset` from the safe area's top-left corner.
void AtTopLeft(engine::GameObject& object, engine::Vector2 offset) {
  object.SetAnchors(kTopLeft);
  object.AddComponent<engine::SafeAreaAnchor>().offset = offset;
}

// The menu button's side, the level badge's width: the help buttons stand to their right.
constexpr float kMenuButtonSize = 150.0f;
constexpr engine::Vector2 kBadgeSize{260.0f, 98.0f};
float MenuButtonSide() { return UiKit::Finger(kMenuButtonSize); }
float BadgeCentre() {
  return std::max(110.0f, kBarMargin + MenuButtonSide() / 2.0f) + MenuButtonSide() / 2.0f + kBarGap +
         kBadgeSize.x / 2.0f;
}

// The lambda captures `size` by value, so the prefab can outlive this call and still build stars
// later. The stars ignore raycasts and so take no taps.
engine::Prefab StarTemplate(float size) {
  return engine::Prefab([size] {
    auto star = engine::GameObject::Create("Star");
    star->SetSizeDelta({size, size});
    auto& image = star->AddComponent<engine::Image>();
    image.SetSprite(engine::Resources::LoadSprite("sprites/ui/star"));
    image.SetRaycastTarget(false);
    return star;
  });
}

engine::GameObject& StarRow(engine::GameObject& parent, std::string name, float size, float gap, int count) {
  auto& row = parent.CreateChild(std::move(name));
  // Room for `count` stars and the gaps between them: 5 stars of 76 with gaps of 8 need 5 * 76 + 4
  // * 8 = 412.
  row.SetSizeDelta({count * size + (count - 1) * gap, size});
  auto& layout = row.AddComponent<engine::HorizontalLayout>();
  layout.spacing = {gap, 0.0f};
  return row;
}

void IconButton(engine::GameObject& parent, std::string name, engine::Color colour, const char* icon,
                engine::Vector2 position, std::function<void()> onClick) {
  // The icon lies over the button, so it ignores raycasts to let a tap on it reach the button.
  auto& button = UiKit::PictureButton(parent, std::move(name), "sprites/ui/button_round", {180.0f, 180.0f},
                                      position, colour);
  UiKit::Picture(button.gameObject(), "Icon", icon, {110.0f, 110.0f}, {0.0f, 6.0f})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  button.AddListener(std::move(onClick));
}

// A round button of the top bar with its picture.
// Its centre `left` in from the safe area's left edge.
engine::Button& HelpButton(engine::GameObject& canvas, std::string name, const char* icon, float left,
                           engine::Color colour) {
  const float size = UiKit::Finger(ActivityHud::kHelpButtonSize);
  auto& button = UiKit::PictureButton(canvas, std::move(name), "sprites/ui/button_round", {size, size},
                                      {0.0f, 0.0f}, colour);
  AtTopLeft(button.gameObject(), {left, -std::max(92.0f, kBarMargin + size / 2.0f)});
  UiKit::Picture(button.gameObject(), "Icon", icon, {size * 0.66f, size * 0.66f}, {0.0f, 2.0f})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  UiKit::ClickSoundOnTap(button);
  return button;
}

}  // namespace

float ActivityHud::HelpButtonsLeft() {
  return BadgeCentre() + kBadgeSize.x / 2.0f + kBarGap + UiKit::Finger(kHelpButtonSize) / 2.0f;
}

float ActivityHud::HelpButtonsLeftWithoutBadge() {
  return std::max(110.0f, kBarMargin + MenuButtonSide() / 2.0f) + MenuButtonSide() / 2.0f + kBarGap +
         UiKit::Finger(kHelpButtonSize) / 2.0f;
}

void ActivityHud::HelpButtons(engine::Scene& scene, engine::GameObject& canvas) {
  HelpButtons(scene, canvas, HelpButtonsLeft());
}

void ActivityHud::HelpButtons(engine::Scene& scene, engine::GameObject& canvas, float left) {
  const ActivityHelp* help = ActivityHelps::For(scene.name());
  if (!help) return;
  std::string sceneName = scene.name();
  engine::Button* speak = nullptr;
  // The hand, once made: held long enough, the speaker button shows it and says nothing.
  auto shown = std::make_shared<ShowMeHand*>(nullptr);
  if (help->instruction || help->variant) {
    auto& voiceObject = scene.CreateObject(InstructionVoice::kObjectName);
    voiceObject.AddComponent<engine::AudioSource>();
    auto& voice = voiceObject.AddComponent<InstructionVoice>();
    voice.sceneName = sceneName;
    speak = &HelpButton(canvas, "SpeakButton", "sprites/ui/icon_speaker", left, engine::Color::Hex(0x4cb8f5));
    speak->AddListener([&voice, shown] {
      if (!(*shown && (*shown)->TakeHeld())) voice.Speak();
    });
  }
  if (help->showMe) {
    engine::Button& show =
        HelpButton(canvas, "ShowMeButton", "sprites/ui/show_me_hand",
                   left + UiKit::Finger(kHelpButtonSize) + 14.0f, engine::Color::Hex(0xffd23f));
    auto& layer = canvas.CreateChild(ShowMeHand::kObjectName);
    layer.Stretch();
    auto& hand = UiKit::Picture(layer, "Hand", "sprites/ui/show_me_hand", {170.0f, 170.0f}, {0.0f, 0.0f});
    hand.SetPivot({0.27f, 0.95f});  // the fingertip
    hand.GetComponent<engine::Image>()->SetRaycastTarget(false);
    hand.SetActive(false);
    auto& shower = layer.AddComponent<ShowMeHand>();
    shower.sceneName = sceneName;
    shower.home = &show.gameObject();
    shower.hand = &hand;
    show.AddListener([&shower] { shower.Show(); });
    if (speak) shower.holdButton = &speak->gameObject();
    *shown = &shower;
  }
}

engine::Button& ActivityHud::MenuButton(engine::GameObject& canvas) {
  auto& button =
      UiKit::PictureButton(canvas, "MenuButton", "sprites/ui/menu_button", {kMenuButtonSize, kMenuButtonSize},
                           {0.0f, 0.0f}, engine::Color::Hex(0x2ec4b6));
  const float side = MenuButtonSide();
  AtTopLeft(button.gameObject(),
            {std::max(110.0f, kBarMargin + side / 2.0f), -std::max(100.0f, kBarMargin + side / 2.0f)});
  return button;
}

UIManager& ActivityHud::LevelBadge(engine::Scene& scene, engine::GameObject& canvas) {
  auto& badge =
      UiKit::Picture(canvas, "LevelBadge", "sprites/ui/button_pill", kBadgeSize, {0.0f, 0.0f}, UiKit::kCream);
  AtTopLeft(badge, {BadgeCentre(), -std::max(100.0f, kBarMargin + MenuButtonSide() / 2.0f)});
  badge.GetComponent<engine::Image>()->SetColor(engine::Color::Hex(0xffd23f));
  badge.GetComponent<engine::Image>()->SetRaycastTarget(false);
  UiKit::Label(badge, "Caption", Tr("Level"), 52.0f, {160.0f, 90.0f}, {-38.0f, 4.0f});
  engine::Text& value = UiKit::Label(badge, "Value", "", 72.0f, {80.0f, 90.0f}, {78.0f, 4.0f});

  auto& manager = scene.CreateObject("UIManager").AddComponent<UIManager>();
  manager.lvl = &value;
  return manager;
}

AnimationSounds& ActivityHud::StarsAndMascot(engine::GameObject& canvas, engine::Vector2 position, float size,
                                             int totalStars, float starSize) {
  auto& row = StarRow(canvas, "Stars", starSize, kStarGap, totalStars);
  row.SetAnchors(kTopRight);
  // Upright, the top bar has no room left for the stars: they stand in a line of their own below it.
  float below = engine::Canvas::Upright() ? kBarMargin + MenuButtonSide() + kBarGap + starSize / 2.0f : 90.0f;
  row.AddComponent<engine::SafeAreaAnchor>().offset = {-30.0f - row.sizeDelta().x / 2.0f, -below};

  auto& mascot = UiKit::Picture(canvas, "Mascot", "sprites/mascot/wumbler", {size, size}, position);
  auto* image = mascot.GetComponent<engine::Image>();
  image->preserveAspect = true;
  image->SetRaycastTarget(false);
  auto& animator = mascot.AddComponent<engine::Animator>();
  animator.SetController(engine::Resources::LoadController("Animations/Mascot"));
  mascot.AddComponent<MascotBlink>();
  mascot.AddComponent<engine::AudioSource>();

  auto& sounds = mascot.AddComponent<AnimationSounds>();
  sounds.total_stars = totalStars;
  sounds.clips = {engine::Resources::LoadAudioClip("Wumblers/Sounds/success"),
                  engine::Resources::LoadAudioClip("Wumblers/Sounds/star"),
                  engine::Resources::LoadAudioClip("Wumblers/Sounds/wrong")};
  sounds.stars = &row;
  sounds.starPref = StarTemplate(starSize);
  sounds.anim = &animator;
  return sounds;
}

engine::GameObject& ActivityHud::WinPanel(engine::GameObject& canvas, std::function<void()> home,
                                          std::function<void()> again, int totalStars) {
  auto& panel = canvas.CreateChild("WinPanel");
  panel.Stretch();
  // Comes first, so that the confetti, card and banner are drawn over it.
  UiKit::Dim(panel, 0.45f);
  UiKit::Picture(panel, "Confetti", "sprites/ui/confetti", {1300.0f, 910.0f}, {0.0f, 0.0f})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  auto& card =
      UiKit::Picture(panel, "Card", "sprites/ui/panel", {880.0f, 600.0f}, {0.0f, -40.0f}, UiKit::kCream);
  // The card's top edge is at -40 + 300 = 260 and the banner spans 150 to 350, so it straddles
  // that edge. It is added after the card to be drawn over it.
  auto& banner = UiKit::Picture(panel, "Banner", "sprites/ui/banner", {720.0f, 200.0f}, {0.0f, 250.0f});
  UiKit::OutlinedLabel(banner, "Title", Tr("Well done!"), 96.0f, {640.0f, 150.0f}, {0.0f, 14.0f});

  // One star per question of the set; a longer row takes smaller stars to stay on the card.
  const float starSize = totalStars > kStarsPerSet ? 92.0f : 104.0f;
  // Five stars take 5 * 104 + 4 * 14 = 576 of the card's 880 units; six take 6 * 92 + 5 * 14 =
  // 622.
  auto& stars = StarRow(card, "Stars", starSize, 14.0f, totalStars);
  stars.SetLocalPosition({0.0f, 120.0f});
  engine::Prefab star = StarTemplate(starSize);
  // The row is filled now, not as answers come in, so the panel shows `totalStars` stars whenever
  // it is activated.
  for (int i = 0; i < totalStars; ++i) stars.AddChild(star.Build());

  auto& cheer =
      UiKit::Picture(card, "Mascot", "sprites/mascot/wumbler_cheer", {260.0f, 260.0f}, {-220.0f, -110.0f});
  cheer.GetComponent<engine::Image>()->preserveAspect = true;
  IconButton(card, "Home", engine::Color::Hex(0x2ec4b6), "sprites/ui/icon_home", {80.0f, -110.0f},
             std::move(home));
  IconButton(card, "Again", engine::Color::Hex(0xff9f43), "sprites/ui/icon_replay", {290.0f, -110.0f},
             std::move(again));
  panel.SetActive(false);
  return panel;
}

ActivityHud::Pieces ActivityHud::Standard(engine::Scene& scene, engine::GameObject& canvas,
                                          const Layout& layout, std::function<void()> home) {
  engine::Button& menuButton = MenuButton(canvas);
  menuButton.AddListener(home);
  UIManager& manager = LevelBadge(scene, canvas);
  // A long row of stars takes smaller ones, to leave the help buttons their room.
  float starSize =
      std::min(layout.starSize, (kStarRowRoom - (layout.stars - 1) * kStarGap) / std::max(1, layout.stars));
  AnimationSounds& sounds = StarsAndMascot(canvas, layout.mascot, layout.mascotSize, layout.stars, starSize);
  std::string again = scene.name();
  engine::GameObject& winPanel = WinPanel(
      canvas, std::move(home), [&manager, again] { manager.LoadScene(engine::SceneManager::IndexOf(again)); },
      layout.stars);
  HelpButtons(scene, canvas, HelpButtonsLeft());
  return {menuButton, manager, sounds, winPanel};
}

}  // namespace wumblers
