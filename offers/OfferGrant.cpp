/*
 * Turns a store purchase into goods in the player record, with the receipt as the key that stops a
 * second payout. The order matters: check the receipt, find the bundle, credit, save goods and
 * receipt together, then tell the store it is finished. A run that ends before the save leaves the
 * purchase with the store; one that ends after it leaves a receipt that blocks a repeat. Sticker
 * packs wait as a string of digits in the record, which openOwedPacks consumes from the front.
 */
#include "offers/OfferGrant.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/album/PasterReward.h"
#include "game/map/MainScene.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "game/rewards/MyReward.h"
#include "game/services/Store.h"
#include "game/table/ConstValue.h"

namespace tarnvale {
namespace {

// The offers and their goods. The four home offers end their countdown when bought; the
// sticker packs open after the reward popup, in this order.
const std::vector<OfferBundle>& bundles() {
  // The last field is compared with TimeInfo.packId in grant, so it must equal the PackTimer kind;
  // -1 marks an offer without a countdown.
  static const std::vector<OfferBundle> table = {
      {"welcome", {{0, 60000}}, false, {}, 0},
      {"limited", {{0, 30000}, {2, 2}, {3, 2}, {4, 2}}, false, {4}, 1},
      {"removead", {{0, 15000}}, true, {3}, 2},
      {"luxury", {{0, 500000}, {1, 5}, {2, 5}, {3, 10}, {4, 5}}, true, {4, 4, 4, 4, 4, 4, 4}, 3},
      {"5cards", {{4, 7}}, false, {}, -1},
      {"wildcard", {{2, 10}}, true, {}, -1},
      {"freeplay", {{1, 20}}, false, {4}, -1},
  };
  return table;
}

constexpr char kReceiptEnd = '\n';

// Receipts are stored in one string, each closed by a newline, so a receipt holding a newline
// would read back as two entries and never match itself.
bool usableReceipt(const std::string& r) {
  if (r.empty() || r.size() > 256) return false;
  for (char c : r)
    if (c == kReceiptEnd || c == '\r' || c == '\0') return false;
  return true;
}

// Without a data folder the record lives in memory alone, so a failed save is no reason to refuse
// the goods.
bool savedOrInMemory() { return DataManager::SetGameData() || !RecordsContext::dataFolder(); }

}  // namespace

const OfferBundle* OfferGrant::bundle(const std::string& offer) {
  for (const OfferBundle& b : bundles())
    if (offer == b.offer) return &b;
  return nullptr;
}

const OfferBundle* OfferGrant::bundleForProduct(const std::string& productId) {
  Store* store = Store::current();
  const Product* p = store ? store->product(productId) : nullptr;
  return p ? bundle(p->offer) : nullptr;
}

bool OfferGrant::receiptGranted(const std::string& receipt) {
  const std::string& list = DataManager::GetGameData().receipts.value_or("");
  for (size_t at = 0; at < list.size();) {
    const size_t end = list.find(kReceiptEnd, at);
    const size_t len = (end == std::string::npos ? list.size() : end) - at;
    // Compares whole entries, so "A1" does not match a stored "A12". In "A1\nB22\n", a search for
    // "B22" tests 2 characters at 0, moves to 3 and matches 3 characters there.
    if (list.compare(at, len, receipt) == 0) return true;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

OfferGrant::Result OfferGrant::grant(const Purchase& purchase, const OfferBundle** granted) {
  if (granted) *granted = nullptr;
  Store* store = Store::current();
  if (!usableReceipt(purchase.receipt)) {
    engine::logWarn("purchase: \"" + purchase.productId + "\" came with no usable receipt; nothing is granted");
    return Result::UnknownProduct;
  }
  // Tested before the product lookup, so a receipt already paid is finished even if its product
  // has since left the store's configuration.
  if (receiptGranted(purchase.receipt)) {
    engine::logInfo("purchase: receipt " + purchase.receipt + " was granted before; nothing more is given");
    // The earlier run may have ended after its save but before this call; finishing now keeps the
    // store from offering the purchase again.
    if (store) store->finish(purchase.receipt);
    return Result::AlreadyGranted;
  }
  const OfferBundle* b = bundleForProduct(purchase.productId);
  if (!b) {
    // Kept with the store: a version of the game that knows the product can still grant it.
    engine::logWarn("purchase: no offer sells \"" + purchase.productId + "\"; receipt " + purchase.receipt +
                    " stays with the store");
    return Result::UnknownProduct;
  }

  GameData& data = DataManager::GetGameData();
  // A full copy taken before anything is credited, so a failed save can undo goods, packs and
  // receipt in one assignment.
  const GameData before = data;
  for (const auto& [kind, amount] : b->rewards) MyReward::SaveData(kind, amount);
  if (b->removeAds) data.removeAds = true;
  std::string owed = data.packsOwed.value_or("");
  // One character per pack: luxury appends "4444444". The format holds single digits, and the
  // readers accept levels 0 to 4.
  for (int level : b->packs) owed += static_cast<char>('0' + level);
  data.packsOwed = owed;
  data.receipts = data.receipts.value_or("") + purchase.receipt + kReceiptEnd;
  // One save holds the goods and the receipt: either both are on disk or neither is.
  if (!savedOrInMemory()) {
    data = before;
    engine::logWarn("purchase: receipt " + purchase.receipt +
                    " could not be saved with its goods; it is granted at the next start");
    return Result::NotSaved;
  }

  TimeInfo& info = TimeManger::GetTimeInfo();
  // Ends the countdown only if the running offer is the one bought: buying limited (1) while
  // welcome (0) runs leaves welcome counting.
  if (b->homeOffer >= 0 && info.packTime1 != -1 && info.packId == b->homeOffer) {
    info.packTime1 = -1;
    TimeManger::SetTimeInfo();
    if (MainScene* home = ConstValue::main.get())
      if (home->packBtn) home->packBtn->setActive(false);
  }
  if (store) store->finish(purchase.receipt);
  engine::logInfo(std::string("purchase: the ") + b->offer + " offer is granted, receipt " + purchase.receipt);
  if (granted) *granted = b;
  return Result::Granted;
}

int OfferGrant::grantPending() {
  Store* store = Store::current();
  if (!store) return 0;
  int n = 0;
  for (const Purchase& p : store->pending()) {
    engine::logInfo("purchase: \"" + p.productId + "\" was bought in an earlier run and is granted now");
    // Adds 1 for Granted and 0 for any other result, so receipts granted before are not counted.
    n += grant(p) == Result::Granted;
  }
  return n;
}

std::vector<int> OfferGrant::packsOwed() {
  std::vector<int> out;
  for (char c : DataManager::GetGameData().packsOwed.value_or(""))
    if (c >= '0' && c <= '4') out.push_back(c - '0');
  return out;
}

void OfferGrant::openOwedPacks(std::function<void()> done) {
  GameData& data = DataManager::GetGameData();
  std::string owed = data.packsOwed.value_or("");
  // Anything but a pack level is damage: dropped with a line, the packs around it kept.
  while (!owed.empty() && (owed.front() < '0' || owed.front() > '4')) {
    engine::logWarn(std::string("purchase: an owed sticker pack \"") + owed.front() +
                    "\" is not a pack level; dropped");
    owed.erase(0, 1);
    data.packsOwed = owed;
    DataManager::SetGameData();
  }
  if (owed.empty() || !ConstValue::main.get()) {
    if (done) done();
    return;
  }
  const int level = owed.front() - '0';
  // The callback re-enters with the same `done`, which therefore runs once, after the last pack.
  // With "43" owed, the 4 opens, the record becomes "3", and the next call opens the 3. The
  // callback must not run before the record is shortened below, or the same pack would open twice.
  PasterReward* pack = PasterReward::openOnHome(level, [done] { openOwedPacks(done); });
  if (!pack) {
    engine::logWarn("purchase: the owed sticker pack cannot open now; it waits for the next start");
    if (done) done();
    return;
  }
  // Its stickers are saved: the pack is no longer owed.
  data.packsOwed = owed.substr(1);
  DataManager::SetGameData();
}

}  // namespace tarnvale
