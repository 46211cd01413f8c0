#include "src/shell/language_picker.h"

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "src/navigation/closes_on_back.h"
#include "src/shell/language_choice.h"
#include "src/shell/settings.h"
#include "src/shell/ui_kit.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr engine::Color kBlue = engine::Color::Hex(0x4cb8f5);
constexpr engine::Color kChosen = engine::Color::Hex(0x7ed957);
constexpr engine::Vector2 kChoice{340.0f, 96.0f};
constexpr float kMoneyRow = 120.0f;

engine::Button& NamedButton(engine::GameObject& parent, std::string name, const std::string& text,
                            engine::Vector2 size, engine::Vector2 at, engine::Color colour) {
  auto& button = UiKit::PictureButton(parent, std::move(name), "sprites/ui/button_pill", size, at, colour);
  button.gameObject().SetSizeDelta(size);  // a grown-ups' button: the size asked for
  UiKit::OutlinedLabel(button.gameObject(), "Text", text, 40.0f, {size.x - 30.0f, size.y}, {0.0f, 4.0f});
  UiKit::ClickSoundOnTap(button);
  return button;
}

// The money of English: a button for each choice, the one chosen green.
void MoneyRow(engine::GameObject& card, float y) {
  static const char* const kNames[] = {Msg("£ Pounds"), Msg("€ Euros"), Msg("$ Dollars")};
  auto& row = card.CreateChild("Money");
  row.SetLocalPosition({0.0f, y});
  row.SetSizeDelta({780.0f, kMoneyRow});
  UiKit::Label(row, "Name", Tr("Money"), 40.0f, {170.0f, 60.0f}, {-320.0f, 0.0f});
  std::vector<engine::Image*> choices;
  for (int i = 0; i < 3; ++i) {
    auto& button = NamedButton(row, std::string("Choice") += std::to_string(i), Tr(kNames[i]),
                               {180.0f, 84.0f}, {-130.0f + static_cast<float>(i) * 190.0f, 0.0f}, kBlue);
    choices.push_back(button.gameObject().GetComponent<engine::Image>());
  }
  auto show = [choices] {
    const int chosen = Settings::Choice(Settings::kEnglishMoney, static_cast<int>(choices.size()));
    for (std::size_t i = 0; i < choices.size(); ++i)
      choices[i]->SetColor(static_cast<int>(i) == chosen ? kChosen : kBlue);
  };
  show();
  for (int i = 0; i < 3; ++i) {
    row.GetChild(i + 1).GetComponent<engine::Button>()->AddListener([i, show] {
      Settings::SetChoice(Settings::kEnglishMoney, i);
      show();
    });
  }
}

}  // namespace

void LanguagePicker::Add(engine::GameObject& page, engine::GameObject& canvas) {
  auto& picker = canvas.CreateChild("LanguagePicker");
  picker.Stretch();
  UiKit::Dim(picker, 0.5f);
  engine::GameObject* pickerObject = &picker;
  // A tap beside the card, or on its close button, closes it and keeps the language.
  auto& shade = picker.CreateChild("Shade");
  shade.Stretch();
  shade.AddComponent<engine::Image>().SetColor(engine::Color::clear());
  shade.AddComponent<engine::Button>().AddListener([pickerObject] { pickerObject->SetActive(false); });
  // In English the card also holds the choice of money (Money's coins and notes).
  const bool english = TextCatalogue::language() == TextCatalogue::kEnglish;
  const float extra = english ? kMoneyRow : 0.0f;
  auto& card = UiKit::Picture(picker, "Card", "sprites/ui/panel", {860.0f, 600.0f + extra}, {0.0f, 0.0f},
                              UiKit::kCream);
  UiKit::Label(card, "Title", Tr("Language"), 56.0f, {780.0f, 90.0f}, {0.0f, 220.0f + extra / 2.0f});
  UiKit::IconButton(card, "CloseButton", "sprites/ui/icon_close", {110.0f, 110.0f},
                    {385.0f, 255.0f + extra / 2.0f}, engine::Color::Hex(0xff6f6f), 70.0f)
      .AddListener([pickerObject] { pickerObject->SetActive(false); });
  const auto& languages = TextCatalogue::Languages();
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const Language& language = languages[i];
    engine::Vector2 at{i % 2 == 0 ? -190.0f : 190.0f,
                       90.0f + extra / 2.0f - static_cast<float>(i / 2) * 125.0f};
    bool chosen = TextCatalogue::language() == language.code;
    NamedButton(card, language.code, language.name, kChoice, at, chosen ? kChosen : kBlue)
        .AddListener([code = std::string(language.code)] {
          LanguageChoice::Choose(code);
          // Every text of the page is drawn again in the language chosen.
          engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
        });
  }
  if (english) MoneyRow(card, -225.0f - extra / 2.0f + kMoneyRow / 2.0f);
  picker.AddComponent<ClosesOnBack>();
  picker.SetActive(false);

  const Language* current = TextCatalogue::Find(TextCatalogue::language());
  NamedButton(page, "Language", current ? current->name : "English", {300.0f, 84.0f}, {540.0f, 480.0f}, kBlue)
      .AddListener([pickerObject] { pickerObject->SetActive(true); });
}

}  // namespace wumblers
