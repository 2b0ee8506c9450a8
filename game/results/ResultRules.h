// The sums of the result screens: what a won round pays (matches, 50 per star, the level's
// clear bonus), what a given-up round pays (matches and stars, no clear bonus), and how far
// giving up cuts a running win streak back. Pure functions over the level tables.
#pragma once

#include <string>

namespace tarnvale {

/// The amounts one result screen shows and credits.
struct RoundAmounts {
  int stars = 0;  ///< stars shown and credited
  int match = 0;  ///< coins of the plays made
  int star = 0;   ///< 50 per star
  int clear = 0;  ///< the level's clear bonus (won rounds only)
  int total = 0;
};

/// Coins paid per star on both result screens.
inline constexpr int kCoinsPerStar = 50;
/// What a finished rewarded video adds on the win and on the lose screen.
inline constexpr int kWinVideoCoins = 300;
inline constexpr int kLoseVideoCoins = 200;

/// A won round of `level` (read before it is advanced): a win always counts at least one star.
RoundAmounts winAmounts(int star, int matches, int level);
/// A round given up with `star` stars and `matches` coins earned.
RoundAmounts loseAmounts(int star, int matches);
/// The streak's win count after giving up a round while it runs: below 2 back to 0, up to 7
/// two less, from 8 on back to 5.
int streakAfterQuit(int winCount);

/// What the quit window tells a player about to give up, by what the round cost (a life,
/// `paidCoins` coins, or nothing) and by what it has earned so far (`earned` coins). The
/// coin amount comes already formatted.
std::string quitMessage(int paidLife, int paidCoins, const std::string& paidCoinsText, int earned);

}  // namespace tarnvale
