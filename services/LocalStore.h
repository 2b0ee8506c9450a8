// The store of desktop builds and tests: nothing is sold for money. Buying opens a confirm
// sheet in the game's look ("Prefabs/storeSheet") that says it is a test store and charges
// nothing; confirming ends the purchase as the config's local.outcome says (succeed, cancel
// or fail), so every path can be tried by hand. A completed purchase is kept in
// "store_purchases.json" in the data folder until the game finishes it, as a phone store
// keeps an unfinished transaction. Depends on the engine's templates and files and on
// LocalStoreSheet for the sheet on screen.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/services/Store.h"

namespace engine {
class Engine;
}

namespace tarnvale {

class LocalStoreSheet;

class LocalStore final : public Store {
 public:
  static constexpr const char* kSheetTemplate = "Prefabs/storeSheet";
  static constexpr const char* kPendingFile = "store_purchases.json";

  /// `pendingFile` empty: unfinished purchases are kept in memory only.
  LocalStore(StoreConfig config, std::filesystem::path pendingFile);
  ~LocalStore() override;
  LocalStore(const LocalStore&) = delete;
  LocalStore& operator=(const LocalStore&) = delete;

  const Product* product(const std::string& id) const override;
  const Product* productForOffer(const std::string& offer) const override;
  void buy(const std::string& productId, Done done) override;
  std::vector<Purchase> pending() override;
  void finish(const std::string& receipt) override;

  /// What confirming the sheet does from now on.
  void setOutcome(LocalStoreOutcome outcome) { config_.localOutcome = outcome; }
  LocalStoreOutcome outcome() const { return config_.localOutcome; }
  /// The sheet on screen, or null.
  LocalStoreSheet* sheet() const { return sheet_.get(); }

 private:
  void confirmed(const Product& product, const Done& done);
  void load();
  bool save();

  StoreConfig config_;
  std::filesystem::path file_;
  std::vector<Purchase> pending_;
  /// Numbers the receipts of this data folder; kept in the file with the pending purchases.
  int64_t nextReceipt_ = 1;
  engine::ComponentRef<LocalStoreSheet> sheet_;
  const engine::Engine* sheetEngine_ = nullptr;
};

/// The confirm sheet on screen: its buy and cancel buttons end it once.
class LocalStoreSheet : public engine::Component {
 public:
  struct Callbacks {
    std::function<void()> confirmed;
    /// The cancel button, or the sheet taken down with its scene.
    std::function<void()> cancelled;
  };
  LocalStoreSheet(const Product& product, LocalStoreOutcome outcome, Callbacks callbacks)
      : product_(product), outcome_(outcome), callbacks_(std::move(callbacks)) {}

  void confirm();
  void cancel();
  /// Drops the callbacks: the store is going away.
  void disconnect() { callbacks_ = {}; }

  void awake() override;
  void onDestroy() override;

 private:
  void end(bool confirmed);

  Product product_;
  LocalStoreOutcome outcome_;
  Callbacks callbacks_;
  bool ended_ = false;
};

}  // namespace tarnvale
