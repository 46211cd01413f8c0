// What every activity scene shows around its question: the menu button and the level badge
// (top left), the star row (top right), the mascot, and the win panel.
#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

namespace wumblers {

class AnimationSounds;
class UIManager;

class ActivityHud {
 public:
  static constexpr int kStarsPerSet = 5;
  static constexpr float kStarSize = 76.0f;
  // The help buttons beside the level badge, and the room they leave the star row on the
  // narrowest screen (4:3).
  static constexpr float kHelpButtonSize = 96.0f;
  static constexpr float kStarRowRoom = 700.0f;

  struct Layout {
    engine::Vector2 mascot;  // the mascot's centre, canvas units
    float mascotSize = 230.0f;
    int stars = kStarsPerSet;    // one per question of the set
    float starSize = kStarSize;  // smaller for long sets, so the row stays clear of the level badge
  };
  struct Pieces {
    engine::Button& menuButton;
    UIManager& manager;
    AnimationSounds& sounds;
    engine::GameObject& winPanel;
  };
  // Everything above at once: the menu button and the win panel's Home run `home` (the
  // controller's LoadResetMenu); the win panel's Again plays the scene afresh.
  static Pieces Standard(engine::Scene& scene, engine::GameObject& canvas, const Layout& layout,
                         std::function<void()> home);

  // The help for children who cannot read, from the scene's activity row: the speaker button
  // (its instruction, also spoken by itself on first entry; held, it shows the hand) and the
  // hand button (the "show me" hand, also shown on the first question of a child's very
  // first play). Nothing where
  // the row gives no help. `left`: the first button's centre from the left edge (beside the
  // level badge unless a scene has none: HelpButtonsLeftWithoutBadge), from the safe area's edge.
  static float HelpButtonsLeft();
  static float HelpButtonsLeftWithoutBadge();
  static void HelpButtons(engine::Scene& scene, engine::GameObject& canvas);
  static void HelpButtons(engine::Scene& scene, engine::GameObject& canvas, float left);

  // The round home button in the top-left corner; the activity binds its LoadResetMenu.
  static engine::Button& MenuButton(engine::GameObject& canvas);
  // The "Level n" badge beside the menu button, with the scene's UIManager that fills it.
  static UIManager& LevelBadge(engine::Scene& scene, engine::GameObject& canvas);
  // The mascot at `position` (canvas units) carrying AnimationSounds, and the star row.
  static AnimationSounds& StarsAndMascot(engine::GameObject& canvas, engine::Vector2 position, float size,
                                         int totalStars, float starSize = kStarSize);
  // The win panel, hidden: a card with the set's stars, the cheering mascot and two buttons.
  static engine::GameObject& WinPanel(engine::GameObject& canvas, std::function<void()> home,
                                      std::function<void()> again, int totalStars = kStarsPerSet);
};

}  // namespace wumblers
