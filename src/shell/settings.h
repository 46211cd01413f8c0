// The settings grown-ups choose, kept in the key-value store and applied to the running app:
// the volumes of sound effects and voices and a mute, the online check, full screen, the
// spoken instructions, the demonstration of a first play and the money of English (pounds,
// euros or dollars), for the whole device; and "start
// over", which clears the progress, the monster, the record of the first plays shown and the
// digits the pad has learned of the hand of the child playing, or of every child.
#pragma once

#include <functional>

namespace wumblers {

class Settings {
 public:
  static constexpr const char* kEffects = "effectsVolume";  // 0 to kSteps, absent: kSteps
  static constexpr const char* kVoice = "voiceVolume";
  static constexpr const char* kMuted = "muted";
  static constexpr const char* kOnlineCheck = "onlineCheck";  // 0: off, absent: on
  static constexpr const char* kFullScreen = "fullScreen";
  static constexpr const char* kInstructions = "spokenInstructions";  // 0: off, absent: on
  static constexpr const char* kFirstPlayDemo = "firstPlayDemo";      // 0: off, absent: on
  static constexpr const char* kSuggestions = "levelSuggestions";     // the menu's suggested level; 0: off
  static constexpr const char* kEnglishMoney = "englishMoney";        // 0 pounds, 1 euros, 2 dollars
  static constexpr int kSteps = 10;

  static int Volume(const char* key);
  static void SetVolume(const char* key, int steps);
  static bool Flag(const char* key);
  static void SetFlag(const char* key, bool on);
  // One of `choices` (0 to choices - 1), absent or out of range: 0.
  static int Choice(const char* key, int choices);
  static void SetChoice(const char* key, int choice);
  // Puts the stored settings into effect.
  static void Apply();
  // Forgets what the child playing has made and done, or what every child has.
  static void StartOver(bool everyone);

  // The app's way to change full screen at once; none when headless.
  static inline std::function<void(bool)> setFullScreen;
  // False when the command line forbids every network request (--no-network).
  static inline bool networkAllowed = true;
};

}  // namespace wumblers
