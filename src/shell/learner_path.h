// The path of the child playing, kept per child: the level suggested per activity (in the
// key-value store) and the practice list (from the answers that name their question). The
// rules are LearningPath's; this keeps what they need and answers the menu and the grown-ups'
// page. The drills and Cookies name their questions (Question); ProgressRecorder reports the
// ends of sets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "src/shell/learning_path.h"

namespace wumblers {

class LearnerPath {
 public:
  static constexpr const char* kPracticeScene = "Practice";

  // The clock of the path and of the answers recorded: seconds since 1970.
  static std::int64_t Now();
  // Days added to the clock (--days-ahead: the spacing of practice tried out on one day).
  static inline int daysAhead = 0;

  // The grown-ups' setting (the device's, Settings::kSuggestions).
  static bool SuggestionsOn();

  // The level suggested for `scene` to the child playing, or to `child`; 0: none yet.
  static int Suggested(const std::string& scene);
  static int Suggested(std::int64_t child, const std::string& scene);
  // The keys a child's path keeps in the key-value store for `scenes` (start over forgets them).
  static std::vector<std::string> Keys(std::int64_t child, const std::vector<std::string>& scenes);
  // The activity the child played last (a scene's name); empty: none yet.
  static std::string LastPlayed();
  // A set of `scene` has ended, won or left.
  static void SetEnded(const std::string& scene, const LearningPath::Set& set);

  // The child's practice list, or `child`'s.
  static std::vector<LearningPath::Fact> PracticeList();
  static std::vector<LearningPath::Fact> PracticeList(std::int64_t child);
  // Whether the child playing has facts due today, and the questions of their practice set.
  static bool PracticeDue();
  static std::vector<std::string> PracticeSet();

  // The question on show in a drill (its level file's writing, "7+8", "3x4"), which the next
  // right answer in `scene` is recorded with.
  static void Question(const std::string& scene, const std::string& fact);
  // The question the right answer in `scene` answers (then forgotten); empty: none.
  static std::string TakeQuestion(const std::string& scene);

 private:
  static inline std::string question_, questionScene_;
};

}  // namespace wumblers
