// The one card size and the table area of the round, in reference-canvas points
// (720 x 1280, origin at the centre, y up). The card art, the level content, the level
// checker and hit testing all read these numbers, so what the player sees is what the
// rules do.
#pragma once

namespace tarnvale {

/// A card's face and back, unscaled.
inline constexpr float kCardWidth = 100.0f;
inline constexpr float kCardHeight = 140.0f;

/// Board cards lie wholly inside this rectangle (their rotated outline included): below
/// the top bar and the combo meter, above the stock row and the tool buttons.
inline constexpr float kTableLeft = -352.0f;
inline constexpr float kTableRight = 352.0f;
inline constexpr float kTableBottom = -330.0f;
inline constexpr float kTableTop = 470.0f;

/// Two board cards overlap on screen when their outlines share more than this many
/// square points (grazing corners do not count as covering).
inline constexpr float kCoverMinOverlapArea = 1.0f;

}  // namespace tarnvale
