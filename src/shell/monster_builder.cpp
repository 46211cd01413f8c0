#include "src/shell/monster_builder.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/shell/button_selection.h"
#include "src/shell/children.h"
#include "src/shell/ui_kit.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

// Drawing order, back to front: head parts behind the body, then the body, what is on it,
// the hands, the eyes and the mouth.
constexpr std::array<int, MonsterManager::kGroups> kDrawOrder = {4, 0, 1, 3, 2, 5};
// The picture on each group's button: a variant that says what the group is, zoomed onto
// where that part sits on the 400 x 400 art.
struct GroupIcon {
  int variant;
  // 1 draws the whole art at 0.9 of the button's side; 2.4 makes it 170 * 0.9 * 2.4 = about 367
  // wide, so larger than the button.
  float zoom;
  engine::Vector2 centre;  // in the art's pixels, y down
};
// Indexed by group number, like kGroupColours, MonsterManager::kKeys and MonsterBuilder::kFolders;
// a new group needs an entry in each.
constexpr std::array<GroupIcon, MonsterManager::kGroups> kGroupIcons = {{{0, 0.9f, {200.0f, 240.0f}},
                                                                         {5, 2.4f, {200.0f, 300.0f}},
                                                                         {0, 2.0f, {200.0f, 190.0f}},
                                                                         {0, 1.0f, {200.0f, 258.0f}},
                                                                         {0, 1.6f, {200.0f, 95.0f}},
                                                                         {0, 2.3f, {200.0f, 266.0f}}}};
constexpr std::array<engine::Color, MonsterManager::kGroups> kGroupColours = {
    engine::Color::Hex(0xffd23f), engine::Color::Hex(0x7ed957), engine::Color::Hex(0x4cb8f5),
    engine::Color::Hex(0xff9f43), engine::Color::Hex(0xff6fa8), engine::Color::Hex(0xb28dff)};

constexpr engine::Vector2 kFinishedAt{570.0f, -385.0f};
constexpr engine::Vector2 kFinishedCorner{-150.0f, 155.0f};  // from the bottom right of the safe area
constexpr float kFinishedSize = 270.0f;
constexpr engine::Vector2 kUprightFinishedAt{440.0f, 185.0f};  // from the bottom of the safe area
constexpr float kGroupButton = 170.0f;

// The builder's card: side by side on a landscape screen (the monster left, the buttons
// right), one above the other upright.
struct CardLayout {
  engine::Vector2 card, title, monster, groups, previous, next, done, close;
};
constexpr CardLayout kLandscapeCard{{1380.0f, 960.0f}, {0.0f, 385.0f},    {-330.0f, -30.0f},
                                    {300.0f, 130.0f},  {130.0f, -175.0f}, {470.0f, -175.0f},
                                    {300.0f, -360.0f}, {620.0f, 410.0f}};
constexpr CardLayout kUprightCard{{1380.0f, 1880.0f}, {0.0f, 840.0f},    {0.0f, 420.0f},  {0.0f, -190.0f},
                                  {-190.0f, -560.0f}, {190.0f, -560.0f}, {0.0f, -770.0f}, {620.0f, 870.0f}};

std::string VariantSprite(int group, int variant) {
  return std::string("sprites/monster/") + MonsterBuilder::kFolders[static_cast<std::size_t>(group)] + "/" +
         std::to_string(variant);
}

// The six group buttons; the ring marks the group being edited.
engine::GameObject& GroupButtons(engine::GameObject& card, MonsterManager& manager,
                                 engine::Vector2 position) {
  auto& groups = card.CreateChild("Groups");
  groups.SetLocalPosition(position);
  groups.SetSizeDelta({3 * kGroupButton + 80.0f, 2 * kGroupButton + 40.0f});
  auto& ring = UiKit::Picture(groups, "Ring", "sprites/ui/ring", {kGroupButton * 1.3f, kGroupButton * 1.3f},
                              {0.0f, 0.0f});
  ring.GetComponent<engine::Image>()->SetRaycastTarget(false);
  engine::GameObject* ringObject = &ring;
  for (int group = 0; group < MonsterManager::kGroups; ++group) {
    engine::Vector2 at{(group % 3 - 1) * (kGroupButton + 40.0f),
                       (group < 3 ? 1 : -1) * (kGroupButton / 2 + 20.0f)};
    auto& button = UiKit::PictureButton(groups, MonsterManager::kKeys[static_cast<std::size_t>(group)],
                                        "sprites/ui/button_round", {kGroupButton, kGroupButton}, at,
                                        kGroupColours[static_cast<std::size_t>(group)]);
    const GroupIcon& icon = kGroupIcons[static_cast<std::size_t>(group)];
    float size = kGroupButton * 0.9f * icon.zoom;
    engine::Vector2 offset{(200.0f - icon.centre.x) / 400.0f * size,
                           (icon.centre.y - 200.0f) / 400.0f * size};
    UiKit::Picture(button.gameObject(), "Icon", VariantSprite(group, icon.variant), {size, size}, offset)
        .GetComponent<engine::Image>()
        ->SetRaycastTarget(false);
    UiKit::ClickSoundOnTap(button);
    button.AddListener([&manager, ringObject, at, group] {
      manager.SelectElement(group);
      ringObject->SetLocalPosition(at);
    });
  }
  // Opening the builder chooses the first group, the body.
  groups.AddComponent<ButtonSelection>();
  return groups;
}

}  // namespace

// Makes a square monster of side `size` and writes into `groups`, by group number, the object that
// holds that group's variants.
engine::GameObject& MonsterBuilder::Monster(engine::GameObject& parent, std::string name, float size,
                                            engine::Vector2 position, Groups& groups) {
  auto& monster = parent.CreateChild(std::move(name));
  monster.SetLocalPosition(position);
  monster.SetSizeDelta({size, size});
  // Creation order is drawing order, so a part's place among the children differs from its group
  // number; reach a part through `groups`, not by child index.
  for (int group : kDrawOrder) {
    auto& part = monster.CreateChild(MonsterManager::kKeys[static_cast<std::size_t>(group)]);
    part.SetSizeDelta({size, size});
    for (int variant = 0; variant < kVariants; ++variant) {
      auto& picture = UiKit::Picture(part, std::to_string(variant), VariantSprite(group, variant),
                                     {size, size}, {0.0f, 0.0f});
      picture.GetComponent<engine::Image>()->SetRaycastTarget(false);
      picture.AddComponent<PartVariant>();
      picture.SetActive(variant == 0);
    }
    // kDrawOrder lists each group once, so every entry gets set; a group left out there would have
    // no part.
    groups[static_cast<std::size_t>(group)] = &part;
  }
  monster.AddComponent<engine::Animator>();
  return monster;
}

// The builder panel over the whole canvas, hidden; done runs `store` (storing the monster and
// whatever goes with it) and closes the panel.
engine::GameObject& MonsterBuilder::Panel(engine::GameObject& canvas, MonsterManager& manager,
                                          const std::function<void()>& store) {
  auto& panel = canvas.CreateChild("MonstersPanel");
  auto& card = UiKit::DimmedCard(panel, {1380.0f, 960.0f}, {0.0f, -20.0f});
  const CardLayout& at = engine::Canvas::Upright() ? kUprightCard : kLandscapeCard;
  card.SetSizeDelta(at.card);
  UiKit::OutlinedLabel(card, "Title", Tr("Make your monster!"), 84.0f, {1100.0f, 120.0f}, at.title,
                       engine::Color::Hex(0xff8a3d))
      .outlineWidth = 7.0f;
  Groups progressParts;
  engine::GameObject& progress = Monster(card, "MyMonsterInProgress", 600.0f, at.monster, progressParts);

  GroupButtons(card, manager, at.groups);
  UiKit::IconButton(card, "Previous", "sprites/ui/icon_back", {190.0f, 190.0f}, at.previous,
                    engine::Color::Hex(0x2ec4b6), 120.0f)
      .AddListener([&manager] { manager.PreviousElement(); });
  UiKit::IconButton(card, "Next", "sprites/ui/icon_next", {190.0f, 190.0f}, at.next,
                    engine::Color::Hex(0x2ec4b6), 120.0f)
      .AddListener([&manager] { manager.NextElement(); });
  engine::GameObject* panelObject = &panel;
  UiKit::IconButton(card, "Done", "sprites/ui/icon_check", {340.0f, 150.0f}, at.done,
                    engine::Color::Hex(0x7ed957), 110.0f)
      .AddListener([store, panelObject] {
        panelObject->SetActive(false);
        store();
      });
  auto& close = UiKit::IconButton(card, "CloseButton", "sprites/ui/icon_close", {120.0f, 120.0f}, at.close,
                                  engine::Color::Hex(0xff6f6f), 76.0f);
  close.AddListener([panelObject] { panelObject->SetActive(false); });
  close.gameObject().SetActive(false);
  panel.SetActive(false);

  manager.monstersPanel = &panel;
  manager.closeButton = &close.gameObject();
  manager.myMonsterInProgress = &progress;
  manager.myMonsterInProgressParts = progressParts;
  return panel;
}

MonsterManager& MonsterBuilder::Build(engine::Scene& scene, engine::GameObject& canvas) {
  auto& manager = scene.CreateObject("MonsterManager").AddComponent<MonsterManager>();

  Groups finishedParts;
  engine::GameObject& finished = Monster(canvas, "MyMonster", kFinishedSize, kFinishedAt, finishedParts);
  finished.SetActive(false);
  // The finished monster is a button: a tap opens the builder again.
  auto& openObject = canvas.CreateChild("MonsterButton");
  openObject.SetSizeDelta({kFinishedSize, kFinishedSize});
  openObject.SetLocalPosition(kFinishedAt);
  // In the bottom right corner of the safe area, across from the mascot; upright, of the
  // column the menu stands in.
  const bool upright = engine::Canvas::Upright();
  const engine::Vector2 corner = upright ? kUprightFinishedAt : kFinishedCorner;
  for (engine::GameObject* object : {&finished, &openObject}) {
    object->SetAnchors(upright ? engine::Vector2{0.5f, 0.0f} : engine::Vector2{1.0f, 0.0f});
    object->AddComponent<engine::SafeAreaAnchor>().offset = corner;
  }
  openObject.AddComponent<engine::Image>().SetColor(engine::Color::clear());
  openObject.AddComponent<engine::AudioSource>().clip = engine::Resources::LoadAudioClip(UiKit::kClickSound);
  auto& open = openObject.AddComponent<engine::Button>();
  UiKit::ClickSoundOnTap(open);
  // Beside it, with two children or more: the way to let another child play.
  auto& switchChild =
      UiKit::PictureButton(canvas, "SwitchChild", "sprites/ui/button_round", {112.0f, 112.0f},
                           kFinishedAt + engine::Vector2{-125.0f, 165.0f}, engine::Color::Hex(0xb28dff));
  switchChild.gameObject().SetAnchors(openObject.anchorMin(), openObject.anchorMax());
  switchChild.gameObject().AddComponent<engine::SafeAreaAnchor>().offset =
      corner + engine::Vector2{-125.0f, 165.0f};
  UiKit::Picture(switchChild.gameObject(), "Icon", "sprites/ui/icon_children", {86.0f, 86.0f}, {0.0f, 4.0f})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  UiKit::ClickSoundOnTap(switchChild);
  switchChild.gameObject().SetActive(Children::Count() >= 2);

  engine::GameObject& panel = Panel(canvas, manager, [&manager] { manager.SelectMonster(); });
  engine::GameObject* panelObject = &panel;
  open.AddListener([panelObject] { panelObject->SetActive(true); });

  manager.myMonster = &finished;
  manager.myMonsterParts = finishedParts;
  manager.switchChild = &switchChild.gameObject();
  return manager;
}

MonsterManager& MonsterBuilder::BuildForNewChild(engine::Scene& scene, engine::GameObject& canvas,
                                                 const std::function<void()>& adding,
                                                 const std::function<void()>& added) {
  auto& manager = scene.CreateObject("MonsterManager").AddComponent<MonsterManager>();
  // The finished copy is kept out of sight: the new monster shows on the menu.
  auto& holder = canvas.CreateChild("NewMonster");
  Groups finishedParts;
  manager.myMonster = &Monster(holder, "MyMonster", kFinishedSize, {0.0f, 0.0f}, finishedParts);
  manager.myMonsterParts = finishedParts;
  holder.SetActive(false);
  Panel(canvas, manager, [&manager, adding, added] {
    adding();
    manager.SelectMonster();
    added();
  });
  return manager;
}

}  // namespace wumblers
