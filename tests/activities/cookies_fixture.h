// Cookies through the harness: entering the scene (optionally with rows of its own), reading
// the question line, and answering with tiles dragged from the palette like a child would.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/cookies/cookie_setup.h"
#include "src/shell/number_text.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers::testing {

class CookiesFixture : public ActivityFixture {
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
    EnterScene("Cookies", level);
    CookieSetup& setup = *engine::FindObjectOfType<CookieSetup>();
    if (rows) setup.query = *rows;
    h_.Step();
    return setup;
  }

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
  // The first group and the start of the second one: from then on the answer is known.
  void WaitForTheSecondGroup() {
    h_.StepSeconds(First() * (CookieSetup::kPawTravel + CookieSetup::kCookieSettle) +
                   CookieSetup::kBeforeSecondGroup + 2 * engine::testing::Harness::kStep);
  }
};

}  // namespace wumblers::testing
