// The building blocks of the app's scenes, so every screen shares one look: pictures by
// sprite path, big bold labels, buttons with their own click sound.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace wumblers {

class UiKit {
 public:
  static constexpr engine::Color kInk = engine::Color::Hex(0x2b2b3a);
  static constexpr engine::Color kCream = engine::Color::Hex(0xfff6e6);
  // The colour of each level, 1 to 5: its button on the menu, its bars for grown-ups.
  static constexpr engine::Color kLevelColours[5] = {
      engine::Color::Hex(0x7ed957), engine::Color::Hex(0x4cb8f5), engine::Color::Hex(0xffd23f),
      engine::Color::Hex(0xff9f43), engine::Color::Hex(0xff6fa8)};
  static constexpr const char* kClickSound = "Wumblers/Sounds/click";

  // `size` (canvas units), or more where the screen needs more for a finger to hit it
  // (engine::Canvas::MinimumButton). Every button and piece a child presses or drags takes it.
  static float Finger(float size);
  static engine::Vector2 Finger(engine::Vector2 size);

  // An image object; a missing sprite leaves a plain rectangle of `fallback`.
  static engine::GameObject& Picture(engine::GameObject& parent, std::string name, const std::string& sprite,
                                     engine::Vector2 size, engine::Vector2 position,
                                     engine::Color fallback = engine::Color::clear());
  static engine::Text& Label(engine::GameObject& parent, std::string name, std::string text, float fontSize,
                             engine::Vector2 size, engine::Vector2 position, engine::Color colour = kInk);
  // White text with a dark outline, for labels on coloured buttons and banners.
  static engine::Text& OutlinedLabel(engine::GameObject& parent, std::string name, std::string text,
                                     float fontSize, engine::Vector2 size, engine::Vector2 position,
                                     engine::Color colour = engine::Color::white());
  // A picture with a button and the click sound (at least a finger's size, see Finger) on its own audio
  // source (played by `ClickSoundOnTap`, or by whoever the button calls).
  static engine::Button& PictureButton(engine::GameObject& parent, std::string name,
                                       const std::string& sprite, engine::Vector2 size,
                                       engine::Vector2 position, engine::Color tint = engine::Color::white());
  static void ClickSoundOnTap(engine::Button& button);
  // A round (or, wider than high, pill-shaped) button of `colour` with the picture `icon` on it.
  static engine::Button& IconButton(engine::GameObject& parent, std::string name, const char* icon,
                                    engine::Vector2 size, engine::Vector2 position, engine::Color colour,
                                    float iconSize);
  // A full-screen background picture (16:9 art) over a flat fill, kept covering the width.
  static engine::GameObject& Background(engine::GameObject& canvas, const std::string& sprite,
                                        engine::Color fill);
  // About how wide a bold text is drawn, in font sizes (a Cyrillic letter runs wider than a
  // Latin one), to choose a size or a line break before it is drawn; its widest line.
  static float Advance(const std::string& text);
  // The text on two lines, broken at the space nearest its middle (as it is without a space).
  static std::string TwoLines(const std::string& text);
  // A darkened layer over the whole screen that catches every press.
  static engine::GameObject& Dim(engine::GameObject& parent, float alpha);
  // `panel` over the whole screen, the screen behind it dimmed by `dim` and a cream card of
  // `size` at `at` on it; the card, named "Card".
  static engine::GameObject& DimmedCard(engine::GameObject& panel, engine::Vector2 size,
                                        engine::Vector2 at = {0.0f, 0.0f}, float dim = 0.5f);
};

}  // namespace wumblers
