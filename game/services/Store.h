// The game's door to an in-app store: the products it sells (ids and display prices), a
// purchase that ends purchased, cancelled or failed, and the purchases an earlier run
// completed but did not get to grant. The game grants a purchase (offers/OfferGrant) and
// only then tells the store it is finished; until then the store keeps offering it again.
//
// The seam. LocalStore (services/) is the store of desktop builds and tests: a confirm sheet
// that charges nothing and a small file of unfinished purchases in the data folder. A phone
// build puts its platform's billing library behind a second Store: product() answers from
// the platform's product query (prices in the player's currency), buy() opens the platform's
// own purchase sheet and reports its end on the UI thread, pending() lists the platform's
// unfinished transactions at start, finish() acknowledges one. It defines makePlatformStore
// (services/ServiceComponents.h) in place of LocalStore.cpp; the game does not change.
// Depends on nothing of the game.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace tarnvale {

inline constexpr const char* kStoreConfigPath = "config/store";

/// One thing the store sells.
struct Product {
  std::string id;     ///< the store's product id
  std::string offer;  ///< which offer it grants ("welcome", "limited", ...)
  std::string title;  ///< shown on the confirm sheet
  std::string price;  ///< the display price, as the store shows it ("$4.99")
};

/// How a purchase ended at the store.
enum class PurchaseResult { Purchased, Cancelled, Failed };

/// A completed purchase: what was bought and the store's receipt, unique per purchase.
struct Purchase {
  std::string productId;
  std::string receipt;
};

/// What the local (desktop) store does when the player confirms its sheet.
enum class LocalStoreOutcome { Succeed, Cancel, Fail };

/// The products and the local store's behaviour, from "config/store".
struct StoreConfig {
  std::vector<Product> products;
  LocalStoreOutcome localOutcome = LocalStoreOutcome::Succeed;

  /// The product that grants `offer`, or null.
  const Product* forOffer(const std::string& offer) const;
  /// The product with store id `id`, or null.
  const Product* byId(const std::string& id) const;
};

/// The config, or nullopt (logged) when the file is missing or not usable; an entry with a
/// fault is left out with a log line.
std::optional<StoreConfig> loadStoreConfig(engine::Resources& resources);
std::optional<StoreConfig> parseStoreConfig(const std::string& text);

class Store {
 public:
  using Done = std::function<void(PurchaseResult, const Purchase&)>;
  virtual ~Store() = default;

  /// The product with id `id` as the store sells it, or null when it sells none.
  virtual const Product* product(const std::string& id) const = 0;
  /// The product that grants the game's offer `offer` ("welcome", "5cards", ...), or null.
  virtual const Product* productForOffer(const std::string& offer) const = 0;
  /// Buys one of `productId`. `done` runs once on the UI thread; for Purchased the purchase
  /// stays pending until finish(), through restarts.
  virtual void buy(const std::string& productId, Done done) = 0;
  /// Purchases completed but not finished yet (an earlier run ended before granting them).
  virtual std::vector<Purchase> pending() = 0;
  /// The game has granted (and saved) the purchase with this receipt: forget it.
  virtual void finish(const std::string& receipt) = 0;

  /// The store of this process, or null when there is none (no config): offers then say the
  /// store is closed.
  static Store* current();
  static void install(std::unique_ptr<Store> store);
  /// No store, as at launch (tests).
  static void reset();
};

}  // namespace tarnvale
