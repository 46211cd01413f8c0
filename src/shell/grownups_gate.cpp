#include "src/shell/grownups_gate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "src/navigation/closes_on_back.h"
#include "src/navigation/exit_dialog.h"
#include "src/shell/ui_kit.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// The back key opens "Stop playing?": the menu asks one thing at a time, so a hold under way
// ends with it, and none begins while the dialog asks.
bool HoldToOpen::Interrupted() {
  return engine::Input::backKeyDown() || engine::FindObjectOfType<ExitDialog>() != nullptr;
}

void HoldToOpen::OnPointerDown(const engine::PointerEventData&) {
  held_ = !Interrupted();
  since_ = engine::Time::unscaledTime();
}

void HoldToOpen::OnPointerUp(const engine::PointerEventData&) { held_ = false; }

// A padlock hidden in mid-press may get no release; without this the hold would go on counting and
// open the gate on its return.
void HoldToOpen::OnDisable() { held_ = false; }

void HoldToOpen::Update() {
  if (held_ && Interrupted()) held_ = false;
  float share = held_ ? static_cast<float>((engine::Time::unscaledTime() - since_) / kHold) : 0.0f;
  if (engine::GameObject* grow = ring.get()) {
    grow->SetActive(held_);
    float scale = 0.4f + 0.6f * std::min(share, 1.0f);
    grow->SetLocalScale({scale, scale, 1.0f});
  }
  if (!held_ || share < 1.0f) return;
  held_ = false;
  if (engine::GameObject* panel = gate.get()) panel->SetActive(true);
}

bool GateQuestion::Locked() { return engine::Time::unscaledTime() < lockedUntil_; }

void GateQuestion::OnEnable() {
  const bool locked = Locked();
  for (auto& choice : choices)
    if (engine::Text* text = choice.get())
      if (engine::GameObject* button = text->gameObject().parent()) button->SetActive(!locked);
  question->fontSize = locked ? kLockedFontSize : kQuestionFontSize;
  if (locked) {
    // No choice can show 0, as the smallest value ever offered is 36 - 10 = 26.
    answer = 0;
    question->SetText(Tr("Please try again in a minute."));
    return;
  }
  // The upper bound is excluded, so both factors run from 6 to 9 and the product from 36 to 81.
  int a = engine::Random::Range(6, 10);
  int b = engine::Random::Range(6, 10);
  answer = a * b;
  question->SetText(std::to_string(a) + " \u00d7 " + std::to_string(b) + " = ?");
  // Near misses an adult tells apart at a glance. How many lie below the answer is drawn
  // first, so the answer is as often the smallest of the four as the largest, and the four
  // take their places in a random order.
  const int below = engine::Random::Range(0, kChoices);
  // Draws without putting back, so no value is offered twice; the pool is a copy and the caller's
  // list stays whole.
  auto draw = [](std::vector<int> pool, int count, std::vector<int>& into) {
    for (int n = 0; n < count && !pool.empty(); ++n) {
      int pick = engine::Random::Range(0, static_cast<int>(pool.size()));
      into.push_back(pool[static_cast<std::size_t>(pick)]);
      pool.erase(pool.begin() + pick);
    }
  };
  std::vector<int> lower, higher;
  // For 7 and 8 the answer is 56, with 49, 48, 46, 55 and 54 below it and 63, 64, 66, 57 and 58
  // above. Equal factors give the same offset twice, which the search drops; four values then
  // remain on each side, still enough for the three that may be drawn.
  for (int offset : {a, b, 10, 1, 2}) {
    if (std::find(lower.begin(), lower.end(), answer - offset) == lower.end())
      lower.push_back(answer - offset);
    if (std::find(higher.begin(), higher.end(), answer + offset) == higher.end())
      higher.push_back(answer + offset);
  }
  std::vector<int> values = {answer};
  draw(lower, below, values);
  draw(higher, kChoices - 1 - below, values);
  // The answer was put in first, so without this shuffle it would always stand on the first
  // button.
  for (std::size_t i = values.size() - 1; i > 0; --i)
    std::swap(values[i], values[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i) + 1))]);
  for (std::size_t i = 0; i < choices.size(); ++i) choices[i]->SetText(std::to_string(values[i]));
}

void GateQuestion::Choose(int index) {
  if (Locked()) return;
  const std::string& picked = choices.at(static_cast<std::size_t>(index))->text();
  if (picked == std::to_string(answer)) {
    wrong_ = 0;
    if (std::function<void()> opened = std::move(instead)) {
      gameObject().SetActive(false);
      opened();
      return;
    }
    engine::SceneManager::LoadScene(GrownUpsGate::kScene);
  } else {
    if (++wrong_ >= kWrongBeforeLock) {
      wrong_ = 0;
      lockedUntil_ = engine::Time::unscaledTime() + kLockSeconds;
    }
    gameObject().SetActive(false);
  }
}

void GrownUpsGate::Ask(engine::GameObject& canvas, std::function<void()> opened) {
  engine::GameObject* panel = canvas.FindChild("GatePanel");
  if (!panel) return;
  if (auto* gate = panel->GetComponent<GateQuestion>()) gate->instead = std::move(opened);
  panel->SetActive(true);
}

void GrownUpsGate::Build(engine::GameObject& canvas) {
  auto& panel = canvas.CreateChild("GatePanel");
  auto& card = UiKit::DimmedCard(panel, {900.0f, 640.0f}, {0.0f, 0.0f}, 0.55f);
  UiKit::Label(card, "Title", Tr("For grown-ups"), 64.0f, {800.0f, 90.0f}, {0.0f, 225.0f});
  auto& gateQuestion = panel.AddComponent<GateQuestion>();
  gateQuestion.question =
      &UiKit::Label(card, "Question", "", GateQuestion::kQuestionFontSize, {800.0f, 150.0f}, {0.0f, 95.0f});
  for (int i = 0; i < GateQuestion::kChoices; ++i) {
    auto& choice =
        UiKit::PictureButton(card, "Choice" + std::to_string(i), "sprites/ui/button_pill", {180.0f, 120.0f},
                             {(i - 1.5f) * 200.0f, -120.0f}, engine::Color::Hex(0x4cb8f5));
    gateQuestion.choices[static_cast<std::size_t>(i)] =
        &UiKit::OutlinedLabel(choice.gameObject(), "Value", "", 70.0f, {170.0f, 110.0f}, {0.0f, 6.0f});
    UiKit::ClickSoundOnTap(choice);
    choice.AddListener([&gateQuestion, i] { gateQuestion.Choose(i); });
  }
  auto& close = UiKit::PictureButton(card, "Close", "sprites/ui/button_round", {110.0f, 110.0f},
                                     {400.0f, 270.0f}, engine::Color::Hex(0xff6f6f));
  UiKit::Picture(close.gameObject(), "Icon", "sprites/ui/icon_close", {70.0f, 70.0f}, {0.0f, 4.0f})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  engine::GameObject* panelObject = &panel;
  close.AddListener([panelObject] { panelObject->SetActive(false); });
  panel.AddComponent<ClosesOnBack>();
  panel.SetActive(false);

  auto& lock = UiKit::Picture(canvas, "GrownUps", "sprites/ui/button_round", {100.0f, 100.0f},
                              {-75.0f, -75.0f}, engine::Color::Hex(0xd9e2ef));
  lock.SetAnchors({1.0f, 1.0f});
  lock.GetComponent<engine::Image>()->SetColor(engine::Color::Hex(0xd9e2ef));
  auto& ring = UiKit::Picture(lock, "Hold", "sprites/ui/ring", {150.0f, 150.0f}, {0.0f, 0.0f});
  ring.GetComponent<engine::Image>()->SetRaycastTarget(false);
  ring.SetActive(false);
  UiKit::Picture(lock, "Icon", "sprites/ui/icon_grownups", {60.0f, 60.0f}, {0.0f, 4.0f})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  auto& hold = lock.AddComponent<HoldToOpen>();
  hold.gate = &panel;
  hold.ring = &ring;
  // Drawn over everything else of the menu.
  panel.SetAsLastSibling();
}

}  // namespace wumblers
