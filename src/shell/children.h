// Who is playing. A device is shared by the children of a family or a class: each has a
// monster, progress, learned digits and first plays of their own (the language and the sound
// settings are the device's). The children are kept by the ProgressStore, in the order they
// were added; this class knows which of them plays now, for this run of the app.
//
// What a child makes lives under keys of their own in the key-value store. The first child's
// keys are the device's keys from before there were children ("Bodies", "shownMe.Cookies"),
// so that a store of that time is the first child's as it stands; another child's carry
// "child<id>." in front of them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wumblers {

class Children {
 public:
  // The child playing: the one chosen in this run, else the first.
  static std::int64_t Current();
  static void Choose(std::int64_t child);
  // Whether someone has been chosen in this run (the menu asks once a run).
  static bool ChosenThisRun() { return chosen_; }
  // The number of children on the device.
  static int Count();

  // `name`'s key for the child playing, or for `child`.
  static std::string Key(std::string_view name);
  static std::string Key(std::int64_t child, std::string_view name);

  // A new child, with the name a grown-up typed (may be empty), who plays from now on; none
  // when the store cannot keep them.
  static std::optional<std::int64_t> Add(const std::string& name);
  // Removes a child: their rows, monster, first plays and learned digits, nothing of anyone
  // else's. The last child stays. When they were playing, the first child plays.
  static bool Remove(std::int64_t child);
  // Forgets what a child has made (monster, first plays, learned digits) and their history.
  static void StartOver(std::int64_t child);

  // Forgets who was chosen (a new run of the app, for tests).
  static void ForgetChoice();

  // The app's way to forget a child's learned digits (the file is the handwriting's); none:
  // nothing to forget.
  static inline std::function<void(std::int64_t child)> forgetLearnedDigits;
  // Called when another child plays (the pad's reader reads their hand from then on).
  static inline std::function<void()> changed;

 private:
  static inline std::int64_t current_ = 0;  // 0: not known yet
  static inline bool chosen_ = false;
};

}  // namespace wumblers
