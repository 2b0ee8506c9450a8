/*
 * Plays a purchase through from request to finished receipt without a payment service. buy() puts
 * a sheet on the canvas and hands it two callbacks; the answer leads either to confirmed(), which
 * applies the configured outcome, or to a cancelled result. A successful purchase is added to
 * pending_ and saved before the caller hears of it, and it stays there until finish() is called
 * with its receipt. The constructor loads that list again, so purchases left unfinished by an
 * earlier run show up in pending().
 */
#include "services/LocalStore.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeKeys.h"
#include "services/ServiceComponents.h"

namespace tarnvale {
namespace {

void setText(engine::Node& root, const char* path, const std::string& text) {
  if (engine::Node* n = root.find(path))
    if (auto* t = n->getComponent<engine::Text>()) t->setText(text);
}

const char* outcomeWord(LocalStoreOutcome o) {
  switch (o) {
    case LocalStoreOutcome::Succeed: return "succeed";
    case LocalStoreOutcome::Cancel: return "cancel";
    case LocalStoreOutcome::Fail: return "fail";
  }
  return "succeed";
}

// A copy runs, so a receiver may close the sheet or ask for the next purchase meanwhile.
void fire(const std::function<void()>& event) {
  if (std::function<void()> copy = event) copy();
}

}  // namespace

std::unique_ptr<Store> makePlatformStore(engine::Engine& engine) {
  std::optional<StoreConfig> config = loadStoreConfig(engine.resources());
  if (!config) return nullptr;
  return std::make_unique<LocalStore>(std::move(*config), RecordsContext::filePath(LocalStore::kPendingFile));
}

LocalStore::LocalStore(StoreConfig config, std::filesystem::path pendingFile)
    : config_(std::move(config)), file_(std::move(pendingFile)) {
  load();
}

LocalStore::~LocalStore() {
  // A sheet lives in its engine's world; once that engine is gone so is the sheet.
  const bool sameEngine = engine::Engine::hasCurrent() && &engine::Engine::current() == sheetEngine_;
  if (LocalStoreSheet* s = sameEngine ? sheet_.get() : nullptr) {
    // Destroying the node would otherwise lead onDestroy() to report a cancelled purchase while
    // the store is being torn down.
    s->disconnect();
    s->node().destroy();
  }
}

const Product* LocalStore::product(const std::string& id) const { return config_.byId(id); }
const Product* LocalStore::productForOffer(const std::string& offer) const { return config_.forOffer(offer); }

// Each refusal calls done before buy() returns; once the sheet is open, done waits for its answer.
void LocalStore::buy(const std::string& productId, Done done) {
  const Product* p = config_.byId(productId);
  if (!p) {
    engine::logWarn("test store: it sells no \"" + productId + "\"; the purchase fails");
    if (done) done(PurchaseResult::Failed, {productId, {}});
    return;
  }
  engine::Engine* e = engine::Engine::hasCurrent() ? &engine::Engine::current() : nullptr;
  // A sheet that has been answered can still exist while its node waits to be destroyed. The
  // destroyPending() check lets a done callback start the next purchase at that moment instead of
  // being refused.
  if (e && e == sheetEngine_ && sheet_ && !sheet_->node().destroyPending()) {
    engine::logWarn("test store: a purchase is already on screen; \"" + productId + "\" is not started");
    if (done) done(PurchaseResult::Cancelled, {productId, {}});
    return;
  }
  engine::Node* canvas = e ? engine::Canvas::find(e->world()) : nullptr;
  engine::Node* root = canvas ? e->templates().instantiate(kSheetTemplate, canvas) : nullptr;
  if (!root) {
    engine::logWarn(std::string("test store: its sheet \"") + kSheetTemplate + "\" cannot open; the purchase fails");
    if (done) done(PurchaseResult::Failed, {productId, {}});
    return;
  }
  const Product product = *p;
  LocalStoreSheet::Callbacks callbacks;
  // Product and done are captured by value, since the sheet outlives this call. This callback also
  // needs the store itself, so the destructor has to disconnect the sheet.
  callbacks.confirmed = [this, product, done] { confirmed(product, done); };
  callbacks.cancelled = [product, done] {
    engine::logInfo("test store: \"" + product.id + "\" cancelled on the sheet");
    if (done) done(PurchaseResult::Cancelled, {product.id, {}});
  };
  sheetEngine_ = e;
  sheet_ = engine::ComponentRef<LocalStoreSheet>(
      root->addComponent<LocalStoreSheet>(product, config_.localOutcome, std::move(callbacks)));
}

void LocalStore::confirmed(const Product& product, const Done& done) {
  // Read now and not when the sheet opened, so a setOutcome() call in between decides the result,
  // though the sheet's text still shows the earlier setting.
  switch (config_.localOutcome) {
    case LocalStoreOutcome::Cancel:
      engine::logInfo("test store: \"" + product.id + "\" ends cancelled (local.outcome \"cancel\")");
      if (done) done(PurchaseResult::Cancelled, {product.id, {}});
      return;
    case LocalStoreOutcome::Fail:
      engine::logInfo("test store: \"" + product.id + "\" ends failed (local.outcome \"fail\")");
      if (done) done(PurchaseResult::Failed, {product.id, {}});
      return;
    case LocalStoreOutcome::Succeed: break;
  }
  // The stamp keeps receipts apart even if this store's file was lost since the last one.
  Purchase purchase{product.id, "local-" + std::to_string(secondStamp()) + "-" + std::to_string(nextReceipt_++)};
  // Added first because save() writes pending_ as it stands. The counter has already moved on:
  // with nextReceipt_ at 4 the receipt ends in "-4" and the file stores next as 5. A failed save
  // takes the purchase back out but leaves the counter where it is.
  pending_.push_back(purchase);
  if (!save()) {
    // Not kept: the game must not grant what the store could not remember as bought.
    pending_.pop_back();
    engine::logWarn("test store: \"" + product.id + "\" fails, its purchase could not be kept");
    if (done) done(PurchaseResult::Failed, {product.id, {}});
    return;
  }
  engine::logInfo("test store: \"" + product.id + "\" purchased (nothing charged), receipt " + purchase.receipt);
  if (done) done(PurchaseResult::Purchased, purchase);
}

// Returns a copy, so the caller can call finish() while looping over it.
std::vector<Purchase> LocalStore::pending() { return pending_; }

void LocalStore::finish(const std::string& receipt) {
  const auto it =
      std::find_if(pending_.begin(), pending_.end(), [&](const Purchase& p) { return p.receipt == receipt; });
  // An unknown or already finished receipt changes nothing, and the file is not rewritten.
  if (it == pending_.end()) return;
  pending_.erase(it);
  save();
}

void LocalStore::load() {
  if (file_.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  const auto text = engine::readFileText(file_);
  // With exceptions off, bad JSON gives a discarded value, and a file that could not be read is
  // parsed as "" with the same result; both fail the object check below.
  const nlohmann::json j = nlohmann::json::parse(text.value_or(""), nullptr, false);
  if (!j.is_object()) {
    engine::logWarn("test store: " + file_.filename().string() + " is not readable; no purchase is pending");
    return;
  }
  // Receipt numbers start at 1: a stored 7 is used as it is, a stored -3 becomes 1.
  if (const auto n = j.find("next"); n != j.end() && n->is_number_integer()) nextReceipt_ = std::max<int64_t>(1, *n);
  if (const auto list = j.find("pending"); list != j.end() && list->is_array())
    for (const auto& p : *list) {
      // One damaged entry does not cost the others: it is skipped and the loop goes on.
      if (!p.is_object() || !p.contains("product") || !p.contains("receipt") || !p["product"].is_string() ||
          !p["receipt"].is_string()) {
        engine::logWarn("test store: a pending purchase in " + file_.filename().string() + " is damaged; left out");
        continue;
      }
      pending_.push_back({p["product"].get<std::string>(), p["receipt"].get<std::string>()});
    }
}

bool LocalStore::save() {
  // Memory-only mode counts as saved; otherwise confirmed() would fail the purchase.
  if (file_.empty()) return true;
  nlohmann::json j = {{"next", nextReceipt_}, {"pending", nlohmann::json::array()}};
  for (const Purchase& p : pending_) j["pending"].push_back({{"product", p.productId}, {"receipt", p.receipt}});
  std::string error;
  if (engine::writeFileAtomic(file_, j.dump(1), &error, RecordsContext::writeOptions())) return true;
  engine::logWarn("test store: " + file_.filename().string() + " could not be written: " + error);
  return false;
}

// --- the sheet ----------------------------------------------------------------------------

void LocalStoreSheet::awake() {
  setText(node(), "card/product", product_.title);
  setText(node(), "card/price", product_.price);
  setText(node(), "card/buyBtn/Text", "Buy for " + product_.price);
  setText(node(), "card/setting", std::string("Confirming will: ") + outcomeWord(outcome_));
  for (const auto& entry :
       {std::pair{"card/buyBtn", &LocalStoreSheet::confirm}, std::pair{"card/cancelBtn", &LocalStoreSheet::cancel}}) {
    const char* path = entry.first;
    void (LocalStoreSheet::*fn)() = entry.second;
    engine::Node* n = node().find(path);
    auto* b = n ? n->getComponent<engine::Button>() : nullptr;
    if (!b) {
      engine::logWarn(std::string("test store: the sheet has no button \"") + path + "\"");
      continue;
    }
    // The handler copies fn, because the loop's variables are gone by the time of a click.
    b->addClick([this, fn] { (this->*fn)(); });
  }
}

void LocalStoreSheet::confirm() { end(true); }
void LocalStoreSheet::cancel() { end(false); }

void LocalStoreSheet::end(bool confirmed) {
  if (ended_) return;
  // Set before destroy(), so that onDestroy() does not report a cancel on top of this answer and a
  // second click returns above. The node is given up before the callback fires, which lets that
  // callback open a new sheet through buy().
  ended_ = true;
  node().destroy();
  fire(confirmed ? callbacks_.confirmed : callbacks_.cancelled);
}

void LocalStoreSheet::onDestroy() {
  // Taken down with its scene before an answer: to the game that is a cancelled purchase.
  if (ended_) return;
  ended_ = true;
  fire(callbacks_.cancelled);
}

}  // namespace tarnvale
