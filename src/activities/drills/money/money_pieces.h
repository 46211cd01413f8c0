// The coins and notes of the currency a child knows: the language's country's (the euro in
// Italian, Finnish and Catalan, the koruna in Czech, the rouble in Russian), and in English
// the one the grown-ups chose (pounds, euros or dollars). Only whole units of the currency:
// the coins and notes a child of four to eight counts with, each drawn in its own colour and
// size with its value written on it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace wumblers {

class MoneyPieces {
 public:
  enum class Currency { kPound, kEuro, kDollar, kKoruna, kRouble };
  // The English choices on the grown-ups' page, in the order of the setting's values.
  static constexpr Currency kEnglishChoices[] = {Currency::kPound, Currency::kEuro, Currency::kDollar};

  struct Piece {
    int value = 1;
    bool note = false;
    const char* sprite = "";                        // under sprites/money/
    engine::Color colour = engine::Color::white();  // the tint of the sprite
    float size = 120.0f;  // a coin's width, or a note's, canvas units before a finger's minimum
  };

  // The name its spoken amounts go by ("pound": VoicePaths::Money).
  static const char* Name(Currency currency);
  // The currency of the language `language` ("en", "it", ...), for English the chosen one.
  static Currency Of(const std::string& language);
  // The currency of the language shown now.
  static Currency Shown();
  // Its coins and notes, the smallest first.
  static const std::vector<Piece>& Pieces(Currency currency);
  // The piece of `value`; a plain note where the currency has none of it.
  static Piece Find(Currency currency, int value);
  // `value` written as the currency writes amounts: "£5", "$5", "5 €" ("€5" in English),
  // "5 Kč", "5 ₽".
  static std::string Amount(Currency currency, int value, const std::string& language);
  // `value` in pieces worth no more than `largest` (the largest first, as a shop gives change).
  static std::vector<int> Fewest(Currency currency, int value, int largest);
  // `value` in a random handful of pieces worth no more than `largest` (the largest of them
  // that fits among them), most `most` of them when the pieces allow it: a mix to count.
  static std::vector<int> Handful(Currency currency, int value, int largest, int most);

  // The picture of a piece, `scale` times its size, its value on it, under `parent`.
  static engine::GameObject& Build(engine::GameObject& parent, const std::string& name, const Piece& piece,
                                   float scale, engine::Vector2 at);
  // A piece's height for its width: coins are round, notes twice as wide as high.
  static engine::Vector2 Size(const Piece& piece, float scale);
};

}  // namespace wumblers
