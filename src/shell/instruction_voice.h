// Speaks the activity's instruction in the adult voice: by itself the first time in a run
// that a scene (or a variant of its rule) has a question ready, after the question's own
// voices, and whenever the child taps the speaker button. It never talks over a number: it
// waits until the voice queues have been quiet a moment, and a queue about to speak (a
// number answering what the child did) silences it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/core/behaviour.h"

namespace wumblers {

enum class Instruction : int;  // src/shell/instructions.h

class InstructionVoice : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "Instructions";
  static constexpr double kQuietBefore = 0.6;   // seconds of quiet in the queues before it speaks
  static constexpr float kPollSeconds = 0.25f;  // how often it looks for a question ready

  // The instructions heard to the end in this run of the app.
  static inline std::set<Instruction> heard;

  // Set up with the scene.
  std::string sceneName;

  // The button: the sentence for the question on show, as soon as the voices are quiet.
  void Speak();
  // A sentence waits for quiet, or is being said.
  bool waiting() const { return pending_.has_value(); }
  // The sentence for the question on show is still to be said by itself (it has not begun).
  bool due() const;
  bool speaking() const;
  // The sentence said last (or being said).
  std::optional<Instruction> said() const { return saying_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool QuestionReady() const;
  bool OtherVoiceSpeaking() const;
  void Say(Instruction instruction);
  void GiveWay();

  std::optional<Instruction> pending_;
  bool pendingByItself_ = false;  // not asked for by the speaker button
  // The right answers the scene had taken when each sentence first stood for the question on
  // show: once that question is answered, its sentence is not due by itself any more.
  std::map<Instruction, int> firstSeenAt_;
  std::optional<Instruction> saying_;
  bool playing_ = false;
  float untilPoll_ = 0.0f;
  static inline InstructionVoice* givingWay_ = nullptr;
};

}  // namespace wumblers
