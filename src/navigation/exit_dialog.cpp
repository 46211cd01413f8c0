#include "src/navigation/exit_dialog.h"

#include <algorithm>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr engine::Color kInk = engine::Color::Hex(0x2b2b3a);
constexpr engine::Color kCard = engine::Color::Hex(0xfffdf7);
constexpr engine::Color kYes = engine::Color::Hex(0xff8a65);
constexpr engine::Color kNo = engine::Color::Hex(0x7ccf6b);
constexpr float kPopSeconds = 0.18f;

// An image of the sprite at `path`, or a plain panel of `fallback` while the art is missing.
engine::Image& AddPanel(engine::GameObject& object, const char* path, engine::Color fallback) {
  auto& image = object.AddComponent<engine::Image>();
  if (auto sprite = engine::Resources::LoadSprite(path)) {
    image.SetSprite(sprite);
  } else {
    image.SetColor(fallback);
  }
  return image;
}

engine::Text& AddLabel(engine::GameObject& parent, const std::string& text, float size, engine::Color color) {
  auto& label = parent.CreateChild("Label");
  label.Stretch();
  auto& t = label.AddComponent<engine::Text>();
  t.SetText(text);
  t.fontSize = size;
  t.SetColor(color);
  return t;
}

engine::Button& AddButton(engine::GameObject& card, const char* name, const std::string& label, float x,
                          engine::Color color) {
  auto& object = card.CreateChild(name);
  object.SetLocalPosition({x, -150.0f, 0.0f});
  object.SetSizeDelta({400.0f, std::max(150.0f, engine::Canvas::MinimumButton())});  // a finger's height
  AddPanel(object, "sprites/ui/button_pill", color).SetColor(color);
  auto& text = AddLabel(object, label, 84.0f, engine::Color::white());
  text.outlineColor = kInk;
  text.outlineWidth = 5.0f;
  return object.AddComponent<engine::Button>();
}

}  // namespace

ExitDialog& ExitDialog::Create(engine::GameObject& canvas) {
  auto& root = canvas.CreateChild(kObjectName);
  root.Stretch();

  // The shade catches every tap outside the card, so nothing behind the dialog reacts.
  auto& shade = root.CreateChild("Shade");
  shade.Stretch();
  shade.AddComponent<engine::Image>().SetColor(engine::Color(0.1f, 0.1f, 0.2f, 0.45f));

  auto& card = root.CreateChild("Card");
  card.SetSizeDelta({1000.0f, 580.0f});
  AddPanel(card, "sprites/ui/panel", kCard);
  auto& question = card.CreateChild("Question");
  question.SetLocalPosition({0.0f, 110.0f, 0.0f});
  question.SetSizeDelta({900.0f, 200.0f});
  auto& text = question.AddComponent<engine::Text>();
  text.SetText(Tr("Stop playing?"));
  text.fontSize = 96.0f;

  auto& dialog = root.AddComponent<ExitDialog>();
  dialog.card = &card;
  AddButton(card, "Yes", Tr("Yes"), -225.0f, kYes).AddListener([&dialog] { dialog.Confirm(); });
  AddButton(card, "No", Tr("No"), 225.0f, kNo).AddListener([&dialog] { dialog.Close(); });
  root.SetActive(false);
  return dialog;
}

void ExitDialog::Open() {
  gameObject().SetActive(true);
  StartRoutine(PopIn());
}

void ExitDialog::Close() { gameObject().SetActive(false); }

void ExitDialog::Confirm() {
  // Without a current runtime a "Yes" does nothing, and a repeated tap does not call Quit again
  // once a quit is requested.
  if (!engine::Runtime::HasCurrent()) return;
  engine::Runtime& runtime = engine::Runtime::Current();
  if (!runtime.quitRequested()) runtime.Quit();
}

engine::Routine ExitDialog::PopIn() {
  float elapsed = 0.0f;
  while (elapsed < kPopSeconds) {
    float t = elapsed / kPopSeconds;
    // The last term is zero at both ends, so the scale runs from 0.7 to 1. At t = 0.5 it is 0.7 +
    // 0.15 + 0.12 = 0.97, and near t = 0.8 it peaks at about 1.017.
    float s = 0.7f + 0.3f * t + 0.12f * t * (1.0f - t) * 4.0f;  // a small overshoot before settling
    if (auto* c = card.get()) c->SetLocalScale({s, s, 1.0f});
    co_await engine::NextFrame();
    elapsed += engine::Time::unscaledDeltaTime();
  }
  // The loop stops once 0.18 seconds have passed without drawing t = 1, so the exact full size is
  // set here.
  if (auto* c = card.get()) c->SetLocalScale(engine::Vector3::one());
}

}  // namespace wumblers
