#include "src/shell/instruction_voice.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "src/shell/activity_help.h"
#include "src/shell/clip_queue.h"
#include "src/shell/instructions.h"
#include "src/shell/question_round.h"
#include "src/shell/settings.h"

namespace wumblers {

void InstructionVoice::Start() {
  givingWay_ = this;
  ClipQueue::giveWay = [] {
    if (givingWay_) givingWay_->GiveWay();
  };
}

void InstructionVoice::OnDestroy() {
  // If another InstructionVoice has started since, the hook is now its own and must stay.
  if (givingWay_ != this) return;
  givingWay_ = nullptr;
  ClipQueue::giveWay = nullptr;
}

bool InstructionVoice::speaking() const {
  auto* source = GetComponent<engine::AudioSource>();
  return playing_ && source && source->isPlaying();
}

namespace {

int RightAnswers() {
  const QuestionRound* round = QuestionRound::Active();
  return round ? round->answers() : 0;
}

}  // namespace

void InstructionVoice::Speak() {
  if (speaking()) return;
  if (std::optional<Instruction> now = ActivityHelps::Current(sceneName)) {
    pending_ = now;
    pendingByItself_ = false;
  }
}

bool InstructionVoice::due() const {
  if (pending_) return true;
  std::optional<Instruction> now = ActivityHelps::Current(sceneName);
  return now && saying_ != now && !heard.contains(*now) && Settings::Flag(Settings::kInstructions);
}

void InstructionVoice::Update() {
  if (playing_ && !speaking()) {
    playing_ = false;
    heard.insert(*saying_);
  }
  untilPoll_ -= engine::Time::unscaledDeltaTime();
  if (!pending_ && !playing_ && untilPoll_ <= 0.0f) {
    untilPoll_ = kPollSeconds;
    std::optional<Instruction> now = ActivityHelps::Current(sceneName);
    if (now && firstSeenAt_.try_emplace(*now, RightAnswers()).first->second < RightAnswers())
      heard.insert(*now);  // the child answered without it: not due over the next question
    if (now && !heard.contains(*now) && Settings::Flag(Settings::kInstructions) && QuestionReady()) {
      pending_ = now;
      pendingByItself_ = true;
    }
  }
  if (pending_ && pendingByItself_ && firstSeenAt_[*pending_] < RightAnswers()) {
    heard.insert(*pending_);  // answered while it waited for quiet
    pending_.reset();
  }
  if (pending_ && !playing_ && ClipQueue::QuietFor(kQuietBefore) && !OtherVoiceSpeaking()) {
    Instruction instruction = *pending_;
    pending_.reset();
    Say(instruction);
  }
}

bool InstructionVoice::QuestionReady() const {
  const ActivityHelp* help = ActivityHelps::For(sceneName);
  // A help without showMe counts as ready; with one, its result must be non-empty.
  return help && (!help->showMe || !help->showMe().empty());
}

bool InstructionVoice::OtherVoiceSpeaking() const {
  auto* mine = GetComponent<engine::AudioSource>();
  for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
    if (source != mine && source->category == engine::AudioCategory::Voice && source->isPlaying())
      return true;
  return false;
}

void InstructionVoice::Say(Instruction instruction) {
  auto* source = GetComponent<engine::AudioSource>();
  std::shared_ptr<engine::AudioClip> clip =
      engine::Resources::LoadAudioClip(Instructions::ClipPath(instruction));
  saying_ = instruction;
  if (!source || !clip) {
    engine::Log::Debug("No voice clip at \"" + Instructions::ClipPath(instruction) + "\"");
    heard.insert(instruction);  // not asked for again in this run
    return;
  }
  source->clip = std::move(clip);
  source->category = engine::AudioCategory::Voice;
  source->Play();
  playing_ = true;
}

void InstructionVoice::GiveWay() {
  if (!speaking()) return;
  // The number answers what the child did: the child is playing, and the speaker button is
  // there to hear the sentence again.
  GetComponent<engine::AudioSource>()->Stop();
  playing_ = false;
  heard.insert(*saying_);
}

}  // namespace wumblers
