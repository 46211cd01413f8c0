// The canvas and the camera.
//
// The canvas is a root object whose rectangle is the screen in canvas units: height 1080,
// width 1080 × the screen's aspect ratio (1440 at 4:3, 1920 at 16:9). Its scale is 0.01, so
// 100 canvas units make one world unit, and its centre is the world origin. The camera is
// orthographic, centred on the origin, showing 10.8 world units from bottom to top.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class Canvas : public Component {
 public:
  static constexpr float kReferenceHeight = 1080.0f;
  static constexpr float kUnitsPerWorldUnit = 100.0f;
  // Sizes the canvas object to the runtime's screen (the runtime calls it on every resize).
  void FitToScreen(Vector2 screenPixels);
  // Canvas units per screen pixel.
  float unitsPerPixel() const;
  // Creates the canvas root object in the active (or given) scene.
  static GameObject& Create(class Scene& scene, std::string name = "Canvas");
  static Canvas* main();  // the first canvas of the active scene

 private:
  float unitsPerPixel_ = 1.0f;
};

class Camera {
 public:
  static constexpr float kOrthographicSize = 5.4f;  // half the view height in world units
  // Screen pixels (origin top-left) at a depth in front of the camera, to a world point
  // (z = depth). Uses the runtime's screen size.
  static Vector3 ScreenToWorldPoint(Vector3 screen);
  static Vector2 WorldToScreenPoint(Vector3 world);
};

}  // namespace engine
