#include "src/shell/ui_kit.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/cover_screen.h"
#include "engine/ui/graphic.h"

namespace wumblers {

engine::GameObject& UiKit::Picture(engine::GameObject& parent, std::string name, const std::string& sprite,
                                   engine::Vector2 size, engine::Vector2 position, engine::Color fallback) {
  auto& object = parent.CreateChild(std::move(name));
  object.SetSizeDelta(size);
  object.SetLocalPosition(position);
  auto& image = object.AddComponent<engine::Image>();
  // The fallback colour is not applied to a loaded sprite. With the default, clear, a missing
  // sprite shows nothing at all.
  if (auto loaded = engine::Resources::LoadSprite(sprite)) {
    image.SetSprite(loaded);
  } else {
    image.SetColor(fallback);
  }
  return object;
}

engine::Text& UiKit::Label(engine::GameObject& parent, std::string name, std::string text, float fontSize,
                           engine::Vector2 size, engine::Vector2 position, engine::Color colour) {
  auto& object = parent.CreateChild(std::move(name));
  object.SetSizeDelta(size);
  object.SetLocalPosition(position);
  auto& label = object.AddComponent<engine::Text>();
  label.SetText(std::move(text));
  label.fontSize = fontSize;
  label.bold = true;
  label.SetColor(colour);
  return label;
}

engine::Text& UiKit::OutlinedLabel(engine::GameObject& parent, std::string name, std::string text,
                                   float fontSize, engine::Vector2 size, engine::Vector2 position,
                                   engine::Color colour) {
  engine::Text& label = Label(parent, std::move(name), std::move(text), fontSize, size, position, colour);
  label.outlineColor = kInk;
  // The outline grows with the text: a font size of 56 gets a width of 4.
  label.outlineWidth = fontSize / 14.0f;
  return label;
}

float UiKit::Advance(const std::string& text) {
  constexpr float kLatin = 0.58f, kCyrillic = 0.66f;  // a bold outlined letter's width, of the font size
  float widest = 0.0f, width = 0.0f;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xc0) == 0x80) continue;  // inside a letter (a Cyrillic one is led by 0xd0 or 0xd1)
    width = c == '\n' ? 0.0f : width + (byte == 0xd0 || byte == 0xd1 ? kCyrillic : kLatin);
    widest = std::max(widest, width);
  }
  return widest;
}

std::string UiKit::TwoLines(const std::string& text) {
  std::size_t best = std::string::npos;
  const auto off = [&text](std::size_t i) {
    return std::abs(static_cast<long>(2 * i) - static_cast<long>(text.size()));
  };
  for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1))
    if (best == std::string::npos || off(at) < off(best)) best = at;
  if (best == std::string::npos) return text;
  return text.substr(0, best) + "\n" + text.substr(best + 1);
}

float UiKit::Finger(float size) { return std::max(size, engine::Canvas::MinimumButton()); }

engine::Vector2 UiKit::Finger(engine::Vector2 size) { return {Finger(size.x), Finger(size.y)}; }

engine::Button& UiKit::PictureButton(engine::GameObject& parent, std::string name, const std::string& sprite,
                                     engine::Vector2 size, engine::Vector2 position, engine::Color tint) {
  auto& object = Picture(parent, std::move(name), sprite, Finger(size), position, tint);
  if (auto* image = object.GetComponent<engine::Image>(); image && image->sprite()) image->SetColor(tint);
  object.AddComponent<engine::AudioSource>().clip = engine::Resources::LoadAudioClip(kClickSound);
  return object.AddComponent<engine::Button>();
}

// Each call adds another listener, so calling it twice on one button starts the sound twice per
// tap.
void UiKit::ClickSoundOnTap(engine::Button& button) {
  engine::GameObject* object = &button.gameObject();
  // The bare pointer is enough because the button holding this listener sits on that same object.
  button.AddListener([object] {
    if (auto* click = object->GetComponent<engine::AudioSource>()) click->Play();
  });
}

engine::GameObject& UiKit::Background(engine::GameObject& canvas, const std::string& sprite,
                                      engine::Color fill) {
  auto& backdrop = canvas.CreateChild("Backdrop");
  backdrop.Stretch();
  auto& flat = backdrop.AddComponent<engine::Image>();
  flat.SetColor(fill);
  flat.SetRaycastTarget(false);
  auto& picture = Picture(canvas, "Background", sprite, {1920.0f, 1080.0f}, {0.0f, 0.0f}, fill);
  picture.GetComponent<engine::Image>()->SetRaycastTarget(false);
  picture.AddComponent<engine::CoverScreen>();
  return picture;
}

engine::GameObject& UiKit::Dim(engine::GameObject& parent, float alpha) {
  auto& dim = parent.CreateChild("Dim");
  dim.Stretch();
  dim.AddComponent<engine::Image>().SetColor(engine::Color(0.10f, 0.08f, 0.20f, alpha));
  return dim;
}

engine::GameObject& UiKit::DimmedCard(engine::GameObject& panel, engine::Vector2 size, engine::Vector2 at,
                                      float dim) {
  panel.Stretch();
  Dim(panel, dim);
  return Picture(panel, "Card", "sprites/ui/panel", size, at, kCream);
}

engine::Button& UiKit::IconButton(engine::GameObject& parent, std::string name, const char* icon,
                                  engine::Vector2 size, engine::Vector2 position, engine::Color colour,
                                  float iconSize) {
  const char* sprite = size.x > size.y ? "sprites/ui/button_pill" : "sprites/ui/button_round";
  auto& button = PictureButton(parent, std::move(name), sprite, size, position, colour);
  Picture(button.gameObject(), "Icon", icon, {iconSize, iconSize}, {0.0f, 6.0f})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  ClickSoundOnTap(button);
  return button;
}

}  // namespace wumblers
