// The canvas, the camera and the layout rule every scene follows.
//
// The rule, from 9:19.5 upright to 19.5:9 on its side:
//   * The play area is a box of kPlayArea (1440 × 1080) canvas units centred on the world
//     origin; everything a child must reach lies in it, or is anchored to the safe area.
//   * The canvas is scaled so that the play area fits the safe area whole: never cropped.
//     Wider than 4:3, the canvas is 1080 units high and wider than the play area (1920 at
//     16:9); narrower (upright), it is 1440 units wide and taller (2560 at 9:16). Upright()
//     says which; an upright arrangement may use the height beyond the play area.
//   * The safe area is the screen less the platform's insets (a notch, rounded corners;
//     Runtime::SetSafeInsets), in canvas units. SafeAreaAnchor keeps an item at an edge.
//   * A button a child uses is at least kMinimumButtonMm (9 mm) on the device, whose
//     density is the screen's diagonal in pixels over its diagonal in inches
//     (Runtime::screenInches: a desktop window counts as a 10-inch tablet).
//     MinimumButton() gives it in canvas units.
//   * Full-screen pictures are scaled evenly to cover the whole canvas (CoverScreen).
//
// The canvas is a root object whose rectangle is the whole screen in canvas units. Its scale
// is 0.01, so 100 canvas units make one world unit, and its centre is the world origin. The
// camera is orthographic, centred on the origin, showing the canvas's height in world units.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"

namespace engine {

// The canvas a screen of `pixels` gets under the rule (pure: tests and the renderer share it).
struct ScreenFit {
  Vector2 canvas;       // the canvas's size in canvas units
  float unitsPerPixel;  // canvas units per screen pixel
  Rect safeArea;        // in canvas units, about the canvas's centre

  static ScreenFit Of(Vector2 pixels, Insets insets);
  static ScreenFit Current();  // of the runtime's screen
};

class Canvas : public Component {
 public:
  static constexpr Vector2 kPlayArea{1440.0f, 1080.0f};
  static constexpr float kReferenceHeight = 1080.0f;
  static constexpr float kUnitsPerWorldUnit = 100.0f;
  static constexpr float kMinimumButtonMm = 9.0f;
  // Sizes the canvas object to the runtime's screen (the runtime calls it on every resize).
  void FitToScreen(Vector2 screenPixels);
  // Canvas units per screen pixel.
  float unitsPerPixel() const;
  // Creates the canvas root object in the active (or given) scene.
  static GameObject& Create(class Scene& scene, std::string name = "Canvas");
  static Canvas* main();  // the first canvas of the active scene

  // The rule, for the runtime's screen now.
  static bool Upright();         // taller than wide
  static Rect SafeArea();        // canvas units about the centre
  static float MinimumButton();  // canvas units

 private:
  float unitsPerPixel_ = 1.0f;
};

// Keeps its object `offset` (canvas units) in from the safe area's edge or corner that its
// anchors name, as the screen turns or the notch moves. Set the anchors first.
class SafeAreaAnchor : public Behaviour {
 public:
  Vector2 offset;
  void OnEnable() override { Place(); }
  void Place();
};

class Camera {
 public:
  static constexpr float kOrthographicSize = 5.4f;  // half the view height on a landscape screen
  // Screen pixels (origin top-left) at a depth in front of the camera, to a world point
  // (z = depth). Uses the runtime's screen size.
  static Vector3 ScreenToWorldPoint(Vector3 screen);
  static Vector2 WorldToScreenPoint(Vector3 world);
  // Screen pixels per world unit on a screen of `pixels` (with the runtime's insets).
  static double PixelsPerWorldUnit(Vector2 pixels);
};

}  // namespace engine
