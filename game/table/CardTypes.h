// Card identity shared by the whole game: suits, groups, the card kinds of the level
// files and the 0..51 card code. Plain values, no engine dependency.
#pragma once

namespace tarnvale {

/// Suit of a card; 1 and 3 are red, 2 and 4 black.
enum class CardColor : int { Diamond = 1, Club = 2, Heart = 3, Spade = 4 };

/// Where a card belongs: the board, or the stock (the waste card included).
enum class CardGroup : int { Game = 0, Draw = 1 };

/// Card kinds as the level files number them. Values 62, 92 and 401..406 are kinds too;
/// anything else from 13 to 400 is accepted and behaves as a card with no face.
namespace CardSpecial {
inline constexpr int Normal = 0;
inline constexpr int Wild = 1;
inline constexpr int Give = 2;
inline constexpr int Coin = 3;
inline constexpr int Red = 4;
inline constexpr int Black = 5;
inline constexpr int Cane = 6;
inline constexpr int Red_Wild = 7;
inline constexpr int Black_Wild = 8;
inline constexpr int Ice = 9;
inline constexpr int Hammer = 10;
inline constexpr int Arrow_Up = 11;
inline constexpr int Arrow_Down = 12;
inline constexpr int Cane_NoChain = 62;
inline constexpr int Ice_Double = 92;
/// Double-rank cards are Plus + n with n = 1..6.
inline constexpr int Plus = 400;
}  // namespace CardSpecial

/// True for the double-rank kinds 401..406 (the match rule treats everything above 400 as such).
inline constexpr bool isPlusKind(int kind) { return kind > CardSpecial::Plus; }
inline constexpr bool isArrowKind(int kind) { return kind == CardSpecial::Arrow_Up || kind == CardSpecial::Arrow_Down; }

/// A suit value is red exactly when setting its bit 1 gives 3 (1 and 3).
inline constexpr bool isRedColor(int color) { return (color | 2) == 3; }
inline constexpr bool isBlackColor(int color) { return !isRedColor(color); }

/// Card code = colour x 13 + point - 14, 0..51.
inline constexpr int cardCode(int color, int point) { return color * 13 + point - 14; }
inline constexpr int codeColor(int code) { return code / 13 + 1; }
inline constexpr int codePoint(int code) { return code % 13 + 1; }

}  // namespace tarnvale
