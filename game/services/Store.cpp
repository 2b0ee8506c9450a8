/*
 * Reads the product list from JSON and holds the one store of the process. loadStoreConfig fetches
 * the text and parseStoreConfig turns it into a StoreConfig, dropping bad products one at a time
 * but giving up the whole config when the text or the list is unusable. Apart from that, install
 * moves a Store into a single owning slot, which current reads and reset empties.
 */
#include "game/services/Store.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace tarnvale {
namespace {

// The slot is created on first use, so it exists whenever install or current is first called, even
// during static initialisation.
std::unique_ptr<Store>& theStore() {
  static std::unique_ptr<Store> store;
  return store;
}

}  // namespace

// The pointer refers into products, so it goes stale when that vector changes or the config is
// destroyed.
const Product* StoreConfig::forOffer(const std::string& offer) const {
  for (const Product& p : products)
    if (p.offer == offer) return &p;
  return nullptr;
}

const Product* StoreConfig::byId(const std::string& id) const {
  for (const Product& p : products)
    if (p.id == id) return &p;
  return nullptr;
}

std::optional<StoreConfig> parseStoreConfig(const std::string& text) {
  using nlohmann::json;
  // The false turns exceptions off: broken or empty text gives a discarded value, which the next
  // line catches.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::logWarn("store: \"config/store\" is not a JSON object; the store is closed");
    return std::nullopt;
  }
  StoreConfig config;
  const auto products = j.find("products");
  if (products == j.end() || !products->is_array()) {
    engine::logWarn("store: \"config/store\" has no list \"products\"; the store is closed");
    return std::nullopt;
  }
  for (size_t i = 0; i < products->size(); ++i) {
    const json& p = (*products)[i];
    auto field = [&](const char* key) {
      // An entry that is not an object, a missing key and a value that is not a string all read as
      // empty, so the check below handles them alike. Only the title may stay empty.
      const auto it = p.is_object() ? p.find(key) : p.end();
      return it != p.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    Product product{field("id"), field("offer"), field("title"), field("price")};
    if (product.id.empty() || product.offer.empty() || product.price.empty()) {
      engine::logWarn("store: product " + std::to_string(i) +
                      " of \"config/store\" needs an \"id\", an \"offer\" and a \"price\"; left out");
      continue;
    }
    // The first entry wins, which keeps forOffer and byId unambiguous.
    if (config.byId(product.id) || config.forOffer(product.offer)) {
      engine::logWarn("store: product \"" + product.id + "\" repeats an id or an offer; left out");
      continue;
    }
    config.products.push_back(std::move(product));
  }
  if (const auto local = j.find("local"); local != j.end() && local->is_object()) {
    const std::string outcome = local->value("outcome", std::string("succeed"));
    if (outcome == "succeed") config.localOutcome = LocalStoreOutcome::Succeed;
    else if (outcome == "cancel") config.localOutcome = LocalStoreOutcome::Cancel;
    else if (outcome == "fail") config.localOutcome = LocalStoreOutcome::Fail;
    else
      engine::logWarn("store: local.outcome \"" + outcome +
                      "\" is not \"succeed\", \"cancel\" or \"fail\"; purchases succeed");
  }
  return config;
}

std::optional<StoreConfig> loadStoreConfig(engine::Resources& resources) {
  if (!resources.hasText(kStoreConfigPath)) {
    engine::logWarn("store: there is no \"config/store\"; the store is closed");
    return std::nullopt;
  }
  return parseStoreConfig(resources.text(kStoreConfigPath).value_or(""));
}

Store* Store::current() { return theStore().get(); }
// The store installed before is destroyed here, so pointers taken from current() earlier must not
// be used afterwards.
void Store::install(std::unique_ptr<Store> store) { theStore() = std::move(store); }
void Store::reset() { theStore().reset(); }

}  // namespace tarnvale
