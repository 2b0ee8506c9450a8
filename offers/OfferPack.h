// What the seven offer windows share: they fit the screen and pop in ("bg" at once, its
// "bg/buyBtn" after 0.2 s), show the bundle's price from the store, close on "bg/closeBtn"
// (a running home offer keeps counting), and buy through the store on "bg/buyBtn". A
// purchase is granted once (OfferGrant) before the window thanks the player; the reward
// popup then shows the goods and the sticker packs open after it. A cancelled purchase
// leaves the window as it was; a failed one says nothing was charged. Each offer is a
// small subclass naming its offer. Depends on the store door, OfferGrant, the reward popup
// and the window helpers.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace tarnvale {

struct OfferBundle;

class OfferPack : public engine::Component {
 public:
  /// Toasts of the purchase's ends, in the game's words.
  static constexpr const char* kThanksText = "Thank you for your purchase!";
  static constexpr const char* kFailedText = "The purchase did not go through. Nothing was charged.";
  static constexpr const char* kClosedText = "The store is not open right now. Please try again later.";
  static constexpr const char* kNotSavedText =
      "Your purchase is safe, but it could not be saved yet. It is added the next time the game starts.";
  static constexpr const char* kAlreadyText = "This purchase is already in your game.";
  static constexpr const char* kUnknownText =
      "This purchase could not be added yet. The game tries again the next time it starts.";

  /// The offer's name in "config/store" ("welcome", "5cards", ...).
  const std::string& offer() const { return offer_; }
  /// A purchase is on the store's sheet.
  bool buying() const { return buying_; }

  /// The close button: plays "button" and closes the window.
  void CloseClick();
  /// The buy button: buys the offer's product at the store.
  void BuyClick();
  /// After the reward popup: the sticker packs the purchase paid, one after another.
  void OnReceive();

  void awake() override;

  /// Shows a granted bundle: the thanks, the reward popup, then its packs.
  static void thank(const OfferBundle& bundle);

 protected:
  explicit OfferPack(std::string offer) : offer_(std::move(offer)) {}

 private:
  std::string offer_;
  bool buying_ = false;
};

}  // namespace tarnvale
