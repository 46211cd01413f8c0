#include "src/activities/drills/money/money_pieces.h"

#include <algorithm>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/graphic.h"
#include "src/shell/settings.h"
#include "src/shell/ui_kit.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

using Piece = MoneyPieces::Piece;
using engine::Color;

constexpr const char* kNoBreak = "\u00a0";  // between a number and the currency after it

// Coins of one metal are tinted from the white coin; the two-coloured ones have their own art.
constexpr Color kGold = Color::Hex(0xffc83d);
constexpr Color kSilver = Color::Hex(0xd3dae6);
constexpr Color kCopper = Color::Hex(0xe69a5c);

Piece Coin(int value, const char* sprite, Color colour, float size) {
  return {value, false, sprite, colour, size};
}
Piece Note(int value, Color colour) { return {value, true, "note", colour, 300.0f}; }

const std::vector<Piece> kPounds = {
    Coin(1, "coin_ring", Color::white(), 130.0f), Coin(2, "coin_centre", Color::white(), 150.0f),
    Note(5, Color::Hex(0x5fd3c0)), Note(10, Color::Hex(0xffa95e)), Note(20, Color::Hex(0xb792ff))};
const std::vector<Piece> kEuros = {
    Coin(1, "coin_ring", Color::white(), 130.0f), Coin(2, "coin_centre", Color::white(), 150.0f),
    Note(5, Color::Hex(0xc3c8d4)), Note(10, Color::Hex(0xff8a80)), Note(20, Color::Hex(0x7fb2ff))};
const std::vector<Piece> kDollars = {Coin(1, "coin", kGold, 140.0f), Note(5, Color::Hex(0xc7a6f0)),
                                     Note(10, Color::Hex(0xffc078)), Note(20, Color::Hex(0x9ad48a))};
const std::vector<Piece> kKoruny = {Coin(1, "coin", kSilver, 112.0f), Coin(2, "coin", kSilver, 124.0f),
                                    Coin(5, "coin", kSilver, 138.0f), Coin(10, "coin", kCopper, 144.0f),
                                    Coin(20, "coin", kGold, 152.0f)};
const std::vector<Piece> kRoubles = {Coin(1, "coin", kSilver, 112.0f), Coin(2, "coin", kSilver, 126.0f),
                                     Coin(5, "coin", kSilver, 140.0f), Coin(10, "coin", kGold, 136.0f),
                                     Note(50, Color::Hex(0x7fb2ff))};

// `n` after a currency's sign (built by appending: GCC 12 at -O3 misreads a literal joined
// before a string as an overlapping copy).
std::string Before(const char* sign, const std::string& n) {
  std::string text(sign);
  text += n;
  return text;
}

// The pieces worth no more than `largest`.
std::vector<int> Values(MoneyPieces::Currency currency, int largest) {
  std::vector<int> values;
  for (const Piece& piece : MoneyPieces::Pieces(currency))
    if (piece.value <= largest) values.push_back(piece.value);
  return values;
}

}  // namespace

const char* MoneyPieces::Name(Currency currency) {
  switch (currency) {
    case Currency::kPound:
      return "pound";
    case Currency::kEuro:
      return "euro";
    case Currency::kDollar:
      return "dollar";
    case Currency::kKoruna:
      return "koruna";
    case Currency::kRouble:
      return "rouble";
  }
  return "pound";
}

MoneyPieces::Currency MoneyPieces::Of(const std::string& language) {
  if (language == "cs") return Currency::kKoruna;
  if (language == "ru") return Currency::kRouble;
  if (language == "it" || language == "fi" || language == "ca") return Currency::kEuro;
  return kEnglishChoices[Settings::Choice(Settings::kEnglishMoney, std::size(kEnglishChoices))];
}

MoneyPieces::Currency MoneyPieces::Shown() { return Of(TextCatalogue::language()); }

const std::vector<Piece>& MoneyPieces::Pieces(Currency currency) {
  switch (currency) {
    case Currency::kPound:
      return kPounds;
    case Currency::kEuro:
      return kEuros;
    case Currency::kDollar:
      return kDollars;
    case Currency::kKoruna:
      return kKoruny;
    case Currency::kRouble:
      return kRoubles;
  }
  return kPounds;
}

Piece MoneyPieces::Find(Currency currency, int value) {
  for (const Piece& piece : Pieces(currency))
    if (piece.value == value) return piece;
  return Note(value, Color::Hex(0xc3c8d4));
}

std::string MoneyPieces::Amount(Currency currency, int value, const std::string& language) {
  std::string n = std::to_string(value);
  switch (currency) {
    case Currency::kPound:
      return Before("\u00a3", n);
    case Currency::kDollar:
      return Before("$", n);
    case Currency::kEuro:
      return language == TextCatalogue::kEnglish ? Before("\u20ac", n) : n + kNoBreak + "\u20ac";
    case Currency::kKoruna:
      return n + kNoBreak + "K\u010d";
    case Currency::kRouble:
      return n + kNoBreak + "\u20bd";
  }
  return n;
}

std::vector<int> MoneyPieces::Fewest(Currency currency, int value, int largest) {
  std::vector<int> values = Values(currency, largest);
  std::vector<int> pieces;
  for (auto it = values.rbegin(); it != values.rend(); ++it) {
    while (value >= *it) {
      pieces.push_back(*it);
      value -= *it;
    }
  }
  return pieces;
}

std::vector<int> MoneyPieces::Handful(Currency currency, int value, int largest, int most) {
  std::vector<int> values = Values(currency, largest);
  std::vector<int> pieces;
  int left = value;
  // The largest piece that fits is always among them, so that a mix is counted.
  const std::vector<int> fewest = Fewest(currency, value, largest);
  if (!fewest.empty() && fewest.front() > 1) {
    pieces.push_back(fewest.front());
    left -= fewest.front();
  }
  while (left > 0) {
    // A random piece that fits, unless the rest in the fewest pieces would pass `most`.
    std::vector<int> fit;
    for (int v : values)
      if (v <= left) fit.push_back(v);
    int pick = fit.at(static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(fit.size()))));
    const std::size_t room = most > static_cast<int>(pieces.size()) ? most - pieces.size() : 0;
    if (Fewest(currency, left - pick, largest).size() + 1 > room) pick = fit.back();
    pieces.push_back(pick);
    left -= pick;
  }
  std::sort(pieces.rbegin(), pieces.rend());
  return pieces;
}

engine::Vector2 MoneyPieces::Size(const Piece& piece, float scale) {
  const float width = piece.size * scale;
  return {width, piece.note ? width * 0.5f : width};
}

engine::GameObject& MoneyPieces::Build(engine::GameObject& parent, const std::string& name,
                                       const Piece& piece, float scale, engine::Vector2 at) {
  const engine::Vector2 size = Size(piece, scale);
  auto& picture =
      UiKit::Picture(parent, name, std::string("sprites/money/") + piece.sprite, size, at, piece.colour);
  picture.GetComponent<engine::Image>()->SetColor(piece.colour);
  const std::string value = Amount(Shown(), piece.value, TextCatalogue::language());
  // A coin of a currency written after the number ("5 Kč") carries the number large and the
  // currency under it; the others, and notes, the amount across their middle.
  const std::string number = std::to_string(piece.value);
  const bool stacked = !piece.note && value.starts_with(number + kNoBreak);
  const float fontSize = piece.note ? size.y * 0.5f : size.x * (stacked ? 0.4f : 0.36f);
  auto& label = UiKit::Label(picture, "Value", stacked ? number : value, fontSize,
                             {size.x * 0.86f, size.y * (stacked ? 0.45f : 0.7f)},
                             {0.0f, stacked ? size.y * 0.1f : size.y * 0.02f});
  if (stacked) {
    UiKit::Label(picture, "Unit", value.substr(number.size() + std::strlen(kNoBreak)), size.x * 0.2f,
                 {size.x * 0.6f, size.y * 0.25f}, {0.0f, -size.y * 0.22f});
  }
  label.SetRaycastTarget(false);
  return picture;
}

}  // namespace wumblers
