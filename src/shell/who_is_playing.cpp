#include "src/shell/who_is_playing.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "src/shell/children.h"
#include "src/shell/instructions.h"
#include "src/shell/monster_builder.h"
#include "src/shell/progress_store.h"
#include "src/shell/settings.h"
#include "src/shell/ui_kit.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr float kMonster = 260.0f;  // the monster's side on a button at full size
constexpr float kButton = 300.0f;   // a button's side at full size
constexpr float kNameHeight = 70.0f;
constexpr float kGap = 36.0f;
constexpr float kTitleHeight = 150.0f;
constexpr float kMargin = 40.0f;  // between the card and the screen's edges
constexpr float kInset = 80.0f;   // within the card's border
constexpr engine::Vector2 kLargestCard{1400.0f, 1000.0f};
constexpr std::array<engine::Color, 5> kButtonColours = {
    engine::Color::Hex(0xffd23f), engine::Color::Hex(0x7ed957), engine::Color::Hex(0x4cb8f5),
    engine::Color::Hex(0xff9f43), engine::Color::Hex(0xff6fa8)};

}  // namespace

WhoIsPlaying& WhoIsPlaying::Build(engine::GameObject& canvas, std::function<void()> chosen) {
  auto& panel = canvas.CreateChild(kName);
  auto& card = UiKit::DimmedCard(panel, kLargestCard);
  auto& title = UiKit::OutlinedLabel(card, "Title", Tr("Who is playing?"), 84.0f, {1100.0f, 120.0f},
                                     {0.0f, 0.0f}, engine::Color::Hex(0xff8a3d));
  title.outlineWidth = 7.0f;
  panel.AddComponent<engine::AudioSource>().category = engine::AudioCategory::Voice;
  auto& who = panel.AddComponent<WhoIsPlaying>();
  who.chosen_ = std::move(chosen);
  who.canvas_ = &canvas;
  who.card_ = &card;
  who.title_ = &title.gameObject();
  panel.SetActive(false);
  return who;
}

void WhoIsPlaying::Open() {
  Fill();
  Layout();
  gameObject().SetActive(true);
  // Said as well as written, for children who cannot read yet.
  if (!Settings::Flag(Settings::kInstructions)) return;
  auto* voice = gameObject().GetComponent<engine::AudioSource>();
  voice->PlayOneShot(engine::Resources::LoadAudioClip(Instructions::ClipPath(Instruction::who_is_playing)));
}

// One button a child, in the order they were added: their monster, their name under it.
void WhoIsPlaying::Fill() {
  for (const auto& button : buttons_)
    if (engine::GameObject* object = button.get()) engine::Destroy(*object);
  buttons_.clear();
  const std::vector<ProgressStore::Child> children = ProgressStore::Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const std::int64_t id = children[i].id;
    auto& button =
        UiKit::PictureButton(gameObject(), "Child" + std::to_string(i), "sprites/ui/button_round",
                             {kButton, kButton}, {0.0f, 0.0f}, kButtonColours[i % kButtonColours.size()]);
    UiKit::ClickSoundOnTap(button);
    MonsterBuilder::Groups parts;
    MonsterBuilder::Monster(button.gameObject(), "Monster", kMonster, {0.0f, 10.0f}, parts);
    MonsterManager::Dress(parts, id);
    UiKit::OutlinedLabel(button.gameObject(), "Name", ProgressStore::ChildLabel(children, i), 48.0f,
                         {kButton + kGap, kNameHeight}, {0.0f, -kButton / 2.0f - kNameHeight / 2.0f});
    button.AddListener([this, id] {
      gameObject().SetActive(false);
      Children::Choose(id);
      if (chosen_) chosen_();
    });
    buttons_.emplace_back(&button.gameObject());
  }
  laidOutFor_ = {};
}

// As many columns as make the buttons largest on the card that the screen has room for.
void WhoIsPlaying::Layout() {
  const engine::Vector2 screen = canvas_->sizeDelta();
  laidOutFor_ = screen;
  const engine::Vector2 cardSize{std::min(kLargestCard.x, screen.x - 2 * kMargin),
                                 std::min(kLargestCard.y, screen.y - 2 * kMargin)};
  card_->SetSizeDelta(cardSize);
  title_->SetSizeDelta({cardSize.x - 2 * kInset, 120.0f});
  title_->SetLocalPosition({0.0f, cardSize.y / 2.0f - kTitleHeight / 2.0f - 20.0f});
  const int count = static_cast<int>(buttons_.size());
  if (count == 0) return;
  const engine::Vector2 room{cardSize.x - 2 * kInset, cardSize.y - kTitleHeight - kInset};
  const engine::Vector2 pitch{kButton + kGap, kButton + kNameHeight + kGap};
  int columns = 1;
  float scale = 0.0f;
  for (int c = 1; c <= count; ++c) {
    const int rows = (count + c - 1) / c;
    const float fits = std::min({1.0f, room.x / (c * pitch.x), room.y / (rows * pitch.y)});
    if (fits > scale + 1e-4f) {
      scale = fits;
      columns = c;
    }
  }
  const int rows = (count + columns - 1) / columns;
  const engine::Vector2 cell = pitch * scale;
  const float top = cardSize.y / 2.0f - kTitleHeight - (room.y - rows * cell.y) / 2.0f;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* button = buttons_[static_cast<std::size_t>(i)].get();
    if (!button) continue;
    const int row = i / columns;
    const int inRow = std::min(columns, count - row * columns);
    const float x = (static_cast<float>(i % columns) - (inRow - 1) / 2.0f) * cell.x;
    const float y = top - (row + 0.5f) * cell.y + (kNameHeight / 2.0f) * scale;
    button->SetLocalPosition({x, y});
    button->SetLocalScale({scale, scale, 1.0f});
  }
}

void WhoIsPlaying::LateUpdate() {
  if (canvas_ && canvas_->sizeDelta() != laidOutFor_) Layout();
}

}  // namespace wumblers
