// What each offer grants and the one way a purchase is granted: exactly once, with the
// purchase's receipt written in the same save of the player record as the goods, before
// any window thanks the player. Purchases a store still holds from an earlier run (the game
// ended between the store's answer and the grant) are granted at the next start; a receipt
// seen again grants nothing. Sticker packs a purchase paid are kept in the record until
// they open. Depends on the records, the store door and the album's pack window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "uikit/HomeWindow.h"

namespace tarnvale {

struct Purchase;

/// One offer's goods.
struct OfferBundle {
  const char* offer;       ///< the offer's name in "config/store"
  RewardList rewards;      ///< for the reward popup: 0 coins, 1 lives, 2 wild, 3 undo, 4 +5 cards
  bool removeAds;          ///< sets GameData.removeAds
  std::vector<int> packs;  ///< sticker pack levels, opened after the popup
  int homeOffer;           ///< the PackTimer kind it ends, or -1
};

class OfferGrant {
 public:
  enum class Result {
    Granted,         ///< credited and saved with the receipt
    AlreadyGranted,  ///< the receipt was granted before: nothing credited
    UnknownProduct,  ///< no offer sells this product: nothing credited, left with the store
    NotSaved,        ///< the save failed: nothing credited, left with the store for the next start
  };

  /// The offers' goods, by offer name; null for a name no offer has.
  static const OfferBundle* bundle(const std::string& offer);
  /// The offer a store product grants (from "config/store"); null when none.
  static const OfferBundle* bundleForProduct(const std::string& productId);

  /// Grants `purchase` once and tells the store it is finished (also when it was granted
  /// before). `granted` receives the bundle when something was credited.
  static Result grant(const Purchase& purchase, const OfferBundle** granted = nullptr);
  /// Grants what the store still holds from an earlier run; returns how many were granted.
  static int grantPending();

  /// Whether the record holds `receipt` as granted.
  static bool receiptGranted(const std::string& receipt);
  /// Sticker pack levels paid and not opened yet, in order.
  static std::vector<int> packsOwed();
  /// Opens the owed sticker packs one after another on the home screen, each taken off the
  /// record once it has opened (and its stickers were saved); then `done`. With none owed,
  /// or no home screen, `done` runs at once.
  static void openOwedPacks(std::function<void()> done = {});
};

}  // namespace tarnvale
