// The steps of a question set that every activity controller shares: where the selected
// level's rows begin, reading the level data, the reward of a right answer, the win panel
// and the way back to the menu. The controllers keep their own BuildLevel, NextTurn and wait
// (their row formulas, pauses and screens differ) and call these for the shared steps.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/resources/resources.h"

namespace engine {
struct AudioClip;
}  // namespace engine

namespace wumblers {

class QuestionSet {
 public:
  using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

  // The first row of the selected level when every level owns `questionsPerSet` rows.
  static int FirstRow(int questionsPerSet);

  // Fills `query` with `read` (a reader of ReadData) from the level data at `path`. A missing
  // file is logged with the activity's name and leaves `query` empty; an error in the file is
  // the reader's LevelDataError, which ends the step that read it.
  template <class Rows, class Reader>
  static void ReadRows(const std::string& activity, const std::string& path, Reader read, Rows& query) {
    query = {};
    if (std::optional<std::string> text = LevelText(activity, path)) read(*text, query);
  }

  // ReadRows, the rows drawn once a set (see SetKey): a set entered again (by the back key)
  // gets them as they were drawn, so its question shows the same numbers. For readers that
  // fill `query` alone.
  template <class Rows, class Reader>
  static void LoadRows(const std::string& activity, const std::string& path, Reader read, Rows& query) {
    query = {};
    std::optional<std::string> text = LevelText(activity, path);
    if (!text) return;
    auto& kept = KeptRows<Rows>();
    SetKey set = CurrentSet(path, std::move(*text));
    if (auto found = kept.find(set.name); found != kept.end() && found->second.first == set) {
      query = found->second.second;
      return;
    }
    read(set.source, query);
    auto& slot = kept[set.name];
    slot = {std::move(set), query};
  }

  // The numbers `draw` gives for `what` in the active scene's set, drawn once a set like its
  // rows: a question built again in a set entered again shows what it showed. `what` names
  // the draw by its question and by everything it is drawn from.
  static std::vector<int> Drawn(const std::string& what, const std::function<std::vector<int>()>& draw);

  // Every set starts afresh.
  static void StartAllAfresh();
  // The set of `scene` starts afresh: its rows and numbers are drawn again when next asked
  // for (its activity is reset or left by its menu button, or its set won).
  static void StartAfresh(std::string_view scene);

  // The plainest `wait`, for a set of `questions` questions with one pause: `quest_no` rises,
  // the pause, the question is cleared, then the next question is built or the win panel
  // opens. `setup` is the controller that runs it (its `DestroyAllChilds`, `BuildLevel`,
  // `ques_lvl`, `clip` and `winPanel`).
  template <class Setup>
  static engine::Routine NextQuestion(Setup& setup, int& quest_no, int questions, float pause) {
    quest_no += 1;
    co_await engine::WaitForSeconds(pause);
    setup.DestroyAllChilds();
    if (quest_no > questions) {
      Win(setup, setup.clip, setup.winPanel.get());
    } else {
      setup.BuildLevel(quest_no + Setup::ques_lvl - 1);
    }
  }

  // A set that was won and then left without a reset (the back key on the win panel) starts
  // afresh when it is entered again: `quest_no` back to `start`, no stars lit.
  static void RestartIfWon(int& quest_no, int start, bool won);

  // The reward of a right answer: the mascot's run and success sound, and the star of
  // question `questNo`, lit 2 s later by a routine on `instance`.
  static void Reward(engine::Behaviour* instance, int questNo);

  // Plays `c` on the behaviour's own audio source, cutting off its previous sound.
  static void PlaySFX(engine::Behaviour& self, const std::shared_ptr<engine::AudioClip>& c);
  // The end of a set: the win sound (`clip` element 1) and ShowWinPanel.
  static void Win(engine::Behaviour& self, const Clips& clip, engine::GameObject* winPanel);
  // The set is won (recorded as progress) and the win panel opens over everything.
  static void ShowWinPanel(engine::GameObject* winPanel);
  // The way back: the click (`clip` element 0) and ToMenu. The controller resets its own
  // statics and clears its question first.
  static void BackToMenu(engine::Behaviour& self, const Clips& clip);
  // No stars lit, the set to start afresh, the menu.
  static void ToMenu();

 private:
  // Which set drawn rows belong to: the scene and what it reads (`name`), the text they were
  // drawn from, the level, and how often the scene's set has started afresh.
  struct SetKey {
    std::string name;
    std::string source;
    int level = 0;
    int start = 0;
    bool operator==(const SetKey&) const = default;
  };
  static SetKey CurrentSet(const std::string& what, std::string source = {});
  // The text of the level data at `path`; none (logged) when it is missing.
  static std::optional<std::string> LevelText(const std::string& activity, const std::string& path);
  template <class Rows>
  static std::map<std::string, std::pair<SetKey, Rows>>& KeptRows() {
    static std::map<std::string, std::pair<SetKey, Rows>> kept;
    return kept;
  }
};

}  // namespace wumblers
