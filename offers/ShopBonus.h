// What the two shops' free-coin videos share: the once-a-day sticker pack bonus (from level
// 13, while today's bonus is open), the packs they queue opened one after another on the
// screen that is running, and the prices of the offers a shop lists. Depends on the records,
// ConstValue, the album's pack window, analytics and the store door.
#pragma once

#include <deque>
#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace tarnvale {

namespace shopBonus {

/// Coins of one watched video.
inline constexpr int kVideoCoins = 1000;

/// Takes today's bonus if it is open: clears `freePasterWatch`, stores today in `adsDay`
/// (saved) and logs "video_coin_card_success". True when a level-0 pack is due.
bool take();

/// Opens the first pack of `pool` under `parent`, removes it, and runs `next` when that pack
/// window goes; false (pool unchanged) when there is none or no window can open.
bool openNext(std::deque<int>& pool, engine::Node* parent, std::function<void()> next);

/// The store's display price of `offer`, or "Store closed".
std::string priceOf(const std::string& offer);
/// Fills the text at `path` under `root` with priceOf(offer).
void showPrice(engine::Node& root, const std::string& path, const std::string& offer);

}  // namespace shopBonus

}  // namespace tarnvale
