// The lifecycle that the controllers of question sets share, for a controller `Setup` that
// derives from ActivityController<Setup> (and names its `kActivity`, `kQuestions`, its level
// data reader `kReader` and whether it speaks, `kSpeaks`, with its statics `instance`,
// `ques_lvl` and `quest_no`, and its `path` and `query`; a controller that speaks has its
// voice `s` and its `clipQueue`, one that does not has neither):
//   when created: a set won and left without a reset starts afresh, `ques_lvl` is the first
//                 row of the selected level, the level data at `path` is read into `query`;
//   at start:     `instance` is this controller, and the question at `quest_no` is built;
//   every frame:  the voice queue plays on `s`, where the controller speaks.
// A controller whose Part orders these steps otherwise calls them itself.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "src/shell/question_set.h"

namespace wumblers {

template <class Setup>
class ActivityController : public engine::Behaviour {
 public:
  void OnCreate() override { BeginSet(); }
  void Start() override { StartSet(); }
  void Update() override { SpeakQueued(); }

 protected:
  void BeginSet() {
    QuestionSet::RestartIfWon(Setup::quest_no, 1, Setup::quest_no > Setup::kQuestions);
    Setup::ques_lvl = QuestionSet::FirstRow(Setup::kQuestions);
    QuestionSet::LoadRows(Setup::kActivity, self().path, Setup::kReader, self().query);
  }

  void StartSet() {
    Setup::instance = &self();
    self().BuildLevel(Setup::ques_lvl + Setup::quest_no - 1);
  }

  void SpeakQueued() {
    // A voice member misspelt is found here, not by a silent scene.
    static_assert(
        Setup::kSpeaks == requires(Setup & setup) { setup.s; },
        "kSpeaks says whether the controller has its voice `s`");
    static_assert(
        Setup::kSpeaks == requires(Setup & setup) { setup.clipQueue.Step(*setup.s); },
        "kSpeaks says whether the controller has its `clipQueue`");
    if constexpr (Setup::kSpeaks) {
      if (engine::AudioSource* voice = self().s.get()) self().clipQueue.Step(*voice);
    }
  }

 private:
  Setup& self() { return static_cast<Setup&>(*this); }
};

}  // namespace wumblers
