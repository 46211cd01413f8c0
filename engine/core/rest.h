// Rest: a screen nobody touches comes to rest and then needs (almost) no frames.
//
// The idle clock counts unscaled seconds since the last sign that a child is there or is
// waiting for something: input, a sound playing, a routine pausing for time or running
// frame by frame, a delayed call, a scene coming in, or a behaviour's KeepAwake (a routine
// that waits for a condition waits for the child, and does not count). After kIdleSeconds
// the idle motions (looping animator states, and behaviours that scale their own motion by
// motion()) slow down over kSettleSeconds and stop: the scene is then at rest.
//
// At rest the next frame is needed only when something asks for one (RequestFrame,
// RequestFrameAt: an animation playing, a changed picture, a timer of its own), and at the
// latest after kLongestSleep, so that behaviours counting time in their steps still see it
// pass. The platform sleeps until then or until the next input; any input wakes everything
// at once.
#pragma once

namespace engine {

class Rest {
 public:
  static constexpr double kIdleSeconds = 20.0;
  static constexpr double kSettleSeconds = 3.0;
  static constexpr double kLongestSleep = 0.5;

  // Something the child waits for is going on: the idle clock starts again.
  static void KeepAwake();
  // The next frame is needed (at once, or by the unscaled time given) even at rest.
  static void RequestFrame();
  static void RequestFrameAt(double unscaledTime);

  static double idleSeconds();
  // How much of their motion the idle motions keep: 1 while awake, easing down to 0.
  static float motion();
  static bool atRest();
  // The unscaled time by which the next frame is needed: now, unless the scene is at rest.
  static double nextFrameAt();

  // Used by the runtime: a frame begins (requests of the previous one are dropped).
  static void BeginFrame();
  static void Reset();
};

}  // namespace engine
