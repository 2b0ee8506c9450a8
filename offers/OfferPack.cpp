/*
 * Runs an offer window from its pop-in to the end of a purchase. BuyClick finds the product and
 * hands the store a callback; the callback has OfferGrant credit the goods first, and only then is
 * the player thanked. The window may be closed while the store is still answering, so the callback
 * holds a ComponentRef instead of `this`, and the grant and toasts work without a window.
 */
#include "offers/OfferPack.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/rewards/MyReward.h"
#include "game/services/Store.h"
#include "offers/OfferGrant.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void OfferPack::awake() {
  // Fitted to the screen: a little under the canvas, or the narrow screen's own factor.
  const float scale = ScreenFit::isNarrow(engine()) ? ScreenFit::factor(engine()) : 0.95f;
  node().setLocalScale({scale, scale, 1});
  engine::Node* bg = windowPart(*this, "bg");
  engine::Node* buy = windowPart(*this, "bg/buyBtn");
  Utils::popScale(bg, 0);
  Utils::popScale(buy, 0.2f);
  windowButton(*this, "bg/buyBtn", [this] { BuyClick(); });
  windowButton(*this, "bg/closeBtn", [this] { CloseClick(); });
  Store* store = Store::current();
  // With no store or no product the button still works: BuyClick repeats this lookup and answers
  // with the closed toast.
  const Product* product = store ? store->productForOffer(offer_) : nullptr;
  if (engine::Node* price = node().find("bg/buyBtn/Text"))
    if (auto* t = price->getComponent<engine::Text>()) t->setText(product ? product->price : "Store closed");
}

void OfferPack::CloseClick() {
  AudioManger::getInstance().PlaySound("button", 0);
  node().destroy();
}

void OfferPack::BuyClick() {
  AudioManger::getInstance().PlaySound("button", 0);
  if (buying_) return;
  Store* store = Store::current();
  const Product* product = store ? store->productForOffer(offer_) : nullptr;
  if (!product) {
    engine::logWarn("offer: the store sells no \"" + offer_ + "\" offer; nothing is bought");
    Utils::showNoPick(kClosedText);
    return;
  }
  // Set before calling the store: if the store answered at once, setting it afterwards would undo
  // the callback's reset and leave the button dead.
  buying_ = true;
  const engine::ComponentRef<OfferPack> self(this);
  // The grant does not depend on this window: it is the player's even if the window went.
  store->buy(product->id, [self](PurchaseResult result, const Purchase& purchase) {
    OfferPack* window = self.get();
    // Cleared for every result, so a window that stays open after a cancelled or failed purchase
    // can buy again.
    if (window) window->buying_ = false;
    if (result == PurchaseResult::Cancelled) return;  // the window stays as it was
    if (result == PurchaseResult::Failed) {
      Utils::showNoPick(kFailedText);
      return;
    }
    const OfferBundle* bundle = nullptr;
    switch (OfferGrant::grant(purchase, &bundle)) {
      case OfferGrant::Result::Granted:
        // `bundle` is non-null only for Granted, which is why no other case dereferences it.
        thank(*bundle);
        if (window) window->node().destroy();
        return;
      case OfferGrant::Result::AlreadyGranted:
        Utils::showNoPick(kAlreadyText);
        if (window) window->node().destroy();
        return;
      case OfferGrant::Result::NotSaved: Utils::showNoPick(kNotSavedText); return;
      case OfferGrant::Result::UnknownProduct: Utils::showNoPick(kUnknownText); return;
    }
  });
}

void OfferPack::thank(const OfferBundle& bundle) {
  Utils::showNoPick(kThanksText);
  const bool packs = !bundle.packs.empty();
  // Captures a flag instead of the bundle, since the popup calls back later; the packs themselves
  // are read from the record.
  MyReward::showPaid(bundle.rewards, [packs] {
    if (packs) OfferGrant::openOwedPacks();
  });
}

void OfferPack::OnReceive() { OfferGrant::openOwedPacks(); }

}  // namespace tarnvale
