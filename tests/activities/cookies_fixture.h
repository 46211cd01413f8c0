// Cookies through the harness: entering the scene (optionally with rows of its own), reading
// the question line, and answering with tiles dragged from the palette like a child would.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/cookie_setup.h"
#include "src/shell/number_text.h"
#include "tests/shell/shell_fixture.h"

namespace wumblers::testing {

class CookiesFixture : public ShellFixture {
 protected:
  using Rows = std::vector<ReadData::Row3>;

  // Level L, question n is "L + (n - 1)": every row tells where it comes from.
  static Rows NumberedRows() {
    Rows rows;
    for (int i = 0; i < 25; ++i) rows.emplace_back(std::to_string(i / 5 + 1), "+", std::to_string(i % 5));
    return rows;
  }

  // Loads Cookies at `level`; `rows` replace what was read from the level file.
  CookieSetup& Enter(int level = 1, const std::optional<Rows>& rows = std::nullopt) {
    GameController::Level = level;
    h_.Load("Cookies");
    CookieSetup& setup = *engine::FindObjectOfType<CookieSetup>();
    if (rows) setup.query = *rows;
    h_.Step();
    return setup;
  }

  std::string TextOf(const std::string& path) { return Get(path).GetComponent<engine::Text>()->text(); }
  std::string Question() {
    return TextOf("Canvas/QuestionCard/q1") + TextOf("Canvas/QuestionCard/op") +
           TextOf("Canvas/QuestionCard/q2");
  }
  int First() { return NumberText::Parse(TextOf("Canvas/QuestionCard/q1")); }
  int Second() { return NumberText::Parse(TextOf("Canvas/QuestionCard/q2")); }
  int Worked() { return TextOf("Canvas/QuestionCard/op") == "+" ? First() + Second() : First() - Second(); }

  engine::GameObject& Plate() { return Get("Canvas/Plate/Cookies"); }
  // Cookies on the plate (not the ones being removed at this frame's end).
  int CookieCount(const char* sprite = "sprites/cookies/cookie") {
    int count = 0;
    for (const auto& c : Plate().children()) {
      auto picture = c->GetComponent<engine::Image>()->sprite();
      if (!c->isDestroyed() && picture && picture->name == sprite) ++count;
    }
    return count;
  }
  bool ResultShown() { return Get("Canvas/QuestionCard/Result/Answer").activeSelf(); }
  engine::GameObject& Slot(int n) { return Get("Canvas/Slots/Slot" + std::to_string(n)); }
  std::vector<bool> LitStars() {
    std::vector<bool> lit;
    for (const auto& star : Get("Canvas/Stars").children())
      lit.push_back(star->GetComponent<engine::Image>()->color() == engine::Color::white());
    return lit;
  }
  static std::vector<bool> FirstLit(int n) {
    std::vector<bool> lit(5, false);
    for (int i = 0; i < n; ++i) lit[i] = true;
    return lit;
  }

  // The first group and the start of the second one: from then on the answer is known.
  void WaitForTheSecondGroup() {
    h_.StepSeconds(First() * (CookieSetup::kPawTravel + CookieSetup::kCookieSettle) +
                   CookieSetup::kBeforeSecondGroup + 2 * engine::testing::Harness::kStep);
  }

  // Press on the key, along the palette to below the slot, up onto it, release.
  void DragTile(const std::string& key, engine::GameObject& target) {
    engine::Vector2 from = h_.ScreenPointOf(Get("Canvas/Numbers/" + key));
    engine::Vector2 to = h_.ScreenPointOf(target);
    engine::Vector2 below{to.x, from.y};
    h_.PressScreen(from);
    for (int i = 1; i <= 6; ++i) h_.MoveScreen(engine::Vector2::Lerp(from, below, i / 6.0f));
    for (int i = 1; i <= 6; ++i) h_.MoveScreen(engine::Vector2::Lerp(below, to, i / 6.0f));
    h_.ReleaseScreen(to);
  }
  // Writes `n` digit by digit into the slots, the most significant first.
  void Answer(int n) {
    std::string digits = std::to_string(n);
    for (std::size_t i = 0; i < digits.size(); ++i)
      DragTile(std::string(1, digits[i]), Slot(static_cast<int>(i) + 1));
  }
};

}  // namespace wumblers::testing
