// Purchases through the local test store: its sheet and each way a purchase ends, the grant
// saved with its receipt exactly once, and a purchase whose grant was cut off by the game
// ending, granted once at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "flows/FlowFixture.h"
#include "game/records/DataManager.h"
#include "game/services/Store.h"
#include "offers/OfferGrant.h"
#include "services/LocalStore.h"
#include "support/LogCapture.h"

namespace {

using tarnvale::LocalStore;
using tarnvale::LocalStoreOutcome;
using tarnvale::OfferGrant;
using tarnvale::Purchase;
using tarnvale::PurchaseResult;
using tarnvale::Store;

constexpr const char* kWelcome = "tarnvale.offer.welcome";
constexpr const char* kSheet = "Canvas/storeSheet";

// Each test plays the real start, purchase and grant on the headless driver, and compares the
// coins in memory with those that relaunchRecords finds saved.
class PurchaseTest : public flowtest::Flow {
 protected:
  // Works only after the start screen has come up, since that puts the store in place.
  LocalStore& store() {
    auto* s = dynamic_cast<LocalStore*>(Store::current());
    EXPECT_NE(s, nullptr) << "the start screen installs the local store";
    return *s;
  }

  /// The game ends and starts again on the same data folder, as after a kill.
  void restartOnSameFolder(int level) {
    // The running game goes before the globals are reset, so that the next launch knows only what
    // the data folder holds. That is what lets a test tell a saved grant from one in memory.
    shutdown();
    tarnvale::resetGameGlobals();
    recordsOnDisk();
    launch(level);
    toHome();
  }

  /// Buys `product` through the sheet, pressing `button`; what the store answered.
  struct Answer {
    std::optional<PurchaseResult> result;
    Purchase purchase;
  };
  // The callback writes into a local, so the store has to answer within the frame after the tap,
  // before this returns; the result stays empty if it does not. With grant false the purchase is
  // answered but left pending. The price check fits products at $1.99 only.
  Answer buyThroughSheet(const char* product, const char* button, bool grant = true) {
    Answer answer;
    store().buy(product, [&answer, grant](PurchaseResult r, const Purchase& p) {
      answer.result = r;
      answer.purchase = p;
      if (grant && r == PurchaseResult::Purchased) OfferGrant::grant(p);
    });
    driver->frame();
    EXPECT_TRUE(shown(kSheet)) << "the confirm sheet is up";
    EXPECT_EQ(text(std::string(kSheet) + "/card/price"), "$1.99");
    EXPECT_TRUE(driver->tap(std::string(kSheet) + "/card/" + button));
    driver->frame();
    EXPECT_FALSE(shown(kSheet)) << "the sheet goes once answered";
    return answer;
  }

  std::filesystem::path pendingFile() { return dataDir() / LocalStore::kPendingFile; }
};

TEST_F(PurchaseTest, TheSheetSaysItIsATestStoreAndEachOutcomeEndsThePurchaseSo) {
  struct Case {
    const char* name;
    LocalStoreOutcome setting;
    const char* button;
    PurchaseResult expected;
  };
  // The setting matters only when the buy button is pressed: the last row is set to succeed and
  // still ends cancelled, because the sheet's own cancel button was used.
  const Case cases[] = {
      {"setting succeed, buy", LocalStoreOutcome::Succeed, "buyBtn", PurchaseResult::Purchased},
      {"setting cancel, buy", LocalStoreOutcome::Cancel, "buyBtn", PurchaseResult::Cancelled},
      {"setting fail, buy", LocalStoreOutcome::Fail, "buyBtn", PurchaseResult::Failed},
      {"setting succeed, cancel button", LocalStoreOutcome::Succeed, "cancelBtn", PurchaseResult::Cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    launch(16);
    toHome();
    store().setOutcome(c.setting);
    const int coins = data().coin;
    // An empty callback is allowed here because this purchase is cancelled as soon as the sheet's
    // words are read.
    store().buy(kWelcome, {});
    driver->frame();
    ASSERT_TRUE(shown(kSheet));
    EXPECT_NE(text(std::string(kSheet) + "/card/note").find("Nothing is charged"), std::string::npos);
    EXPECT_EQ(text(std::string(kSheet) + "/card/badge/Text"), "TEST STORE");
    EXPECT_EQ(text(std::string(kSheet) + "/card/product"), "Welcome Pack");
    EXPECT_EQ(text(std::string(kSheet) + "/card/buyBtn/Text"), "Buy for $1.99");
    driver->tap(std::string(kSheet) + "/card/cancelBtn");  // the first sheet only shows its words
    driver->frame();

    const Answer a = buyThroughSheet(kWelcome, c.button);
    ASSERT_TRUE(a.result);
    EXPECT_EQ(*a.result, c.expected);
    const bool bought = c.expected == PurchaseResult::Purchased;
    // Only a completed purchase carries a receipt, which is what a grant is later recognised by.
    EXPECT_EQ(a.purchase.receipt.empty(), !bought);
    EXPECT_EQ(data().coin, coins + (bought ? 60000 : 0));
    EXPECT_TRUE(store().pending().empty()) << "granted purchases are finished; others were never pending";
  }
}

TEST_F(PurchaseTest, AReceiptIsGrantedOnceEvenWhenTheStoreOffersItAgain) {
  launch(16);
  toHome();
  const int coins = data().coin;
  const Answer a = buyThroughSheet(kWelcome, "buyBtn");
  ASSERT_EQ(a.result, PurchaseResult::Purchased);
  EXPECT_EQ(data().coin, coins + 60000);

  // The callback in buyThroughSheet has granted this receipt already, so this is the second
  // attempt.
  EXPECT_EQ(OfferGrant::grant(a.purchase), OfferGrant::Result::AlreadyGranted);
  EXPECT_EQ(data().coin, coins + 60000);
  // Also after a restart: the receipt is in the saved record.
  restartOnSameFolder(16);
  EXPECT_TRUE(OfferGrant::receiptGranted(a.purchase.receipt));
  EXPECT_EQ(OfferGrant::grant(a.purchase), OfferGrant::Result::AlreadyGranted);
  EXPECT_EQ(data().coin, coins + 60000);
  // A receipt that is not one grants nothing either.
  EXPECT_EQ(OfferGrant::grant({kWelcome, "bad\nreceipt"}), OfferGrant::Result::UnknownProduct);
  // Here the receipt is well formed and the product unknown; the case above is the reverse. Both
  // give UnknownProduct, so that result does not tell which part was bad.
  EXPECT_EQ(OfferGrant::grant({"tarnvale.offer.nothing", "local-9"}), OfferGrant::Result::UnknownProduct);
  EXPECT_EQ(data().coin, coins + 60000);
}

TEST_F(PurchaseTest, AGameKilledBetweenPurchaseAndGrantGrantsItOnceAtTheNextStart) {
  launch(16);
  toHome();
  const int coins = data().coin;
  // The store answers "purchased"; the game ends before its grant runs.
  const Answer a = buyThroughSheet(kWelcome, "buyBtn", /*grant=*/false);
  ASSERT_EQ(a.result, PurchaseResult::Purchased);
  // Recovery rests on this file: the purchase must be on disk before the grant, or the next start
  // would have nothing to finish.
  ASSERT_TRUE(std::filesystem::exists(pendingFile()));
  EXPECT_EQ(relaunchRecords().game.coin, coins) << "nothing was granted before the end";

  restartOnSameFolder(16);
  EXPECT_EQ(data().coin, coins + 60000) << "granted at the start";
  EXPECT_TRUE(OfferGrant::receiptGranted(a.purchase.receipt));
  EXPECT_TRUE(store().pending().empty());
  EXPECT_EQ(relaunchRecords().game.coin, coins + 60000) << "saved";

  // One restart cannot tell a single grant from one repeated at each start; a repeat would show
  // here as coins + 120000.
  restartOnSameFolder(16);
  EXPECT_EQ(data().coin, coins + 60000) << "and only once";
}

TEST_F(PurchaseTest, AGameKilledInsideTheGrantsSaveGrantsEverythingOnceAtTheNextStart) {
  launch(16);
  toHome();
  const int coins = data().coin;
  // The writes are stopped from inside the callback, so all that was saved before the store's
  // answer reached the disk as usual.
  store().buy(kWelcome, [&](PurchaseResult r, const Purchase& p) {
    ASSERT_EQ(r, PurchaseResult::Purchased);
    // The game dies inside the grant's save: no file it writes from here on replaces the old one.
    tarnvale::RecordsContext::setWriteOptions({.sync = false, .stopBeforeRename = true});
    OfferGrant::grant(p);
  });
  driver->frame();
  ASSERT_TRUE(driver->tap(std::string(kSheet) + "/card/buyBtn"));
  // Normal writing has to be back before the restart, or the grant made there could not be saved
  // either.
  tarnvale::RecordsContext::setWriteOptions({});
  EXPECT_EQ(relaunchRecords().game.coin, coins) << "the grant never reached the disk";

  restartOnSameFolder(16);
  EXPECT_EQ(data().coin, coins + 60000);
  EXPECT_TRUE(store().pending().empty());
  restartOnSameFolder(16);
  EXPECT_EQ(data().coin, coins + 60000);
}

TEST_F(PurchaseTest, AGameKilledAfterTheGrantButBeforeTheStoreForgotItGrantsNothingMore) {
  launch(16);
  toHome();
  const int coins = data().coin;
  std::optional<Purchase> bought;
  // The callback only keeps the purchase and grants nothing, which leaves a moment to copy the
  // store's file while the purchase is still pending in it.
  store().buy(kWelcome, [&](PurchaseResult r, const Purchase& p) {
    ASSERT_EQ(r, PurchaseResult::Purchased);
    bought = p;
  });
  driver->frame();
  ASSERT_TRUE(driver->tap(std::string(kSheet) + "/card/buyBtn"));
  ASSERT_TRUE(bought);
  // The store's file as it was before the grant finished the purchase.
  const auto kept = dataDir() / "store_purchases.kept";
  std::filesystem::copy_file(pendingFile(), kept);
  ASSERT_EQ(OfferGrant::grant(*bought), OfferGrant::Result::Granted);
  // The folder now holds what a kill between the two steps would leave: a player record with the
  // coins and the receipt, and a store that still lists the purchase as pending.
  std::filesystem::copy_file(kept, pendingFile(), std::filesystem::copy_options::overwrite_existing);

  restartOnSameFolder(16);
  EXPECT_EQ(data().coin, coins + 60000);
  // The start must finish the purchase even though it grants nothing, or the store would offer it
  // again at every launch.
  EXPECT_TRUE(store().pending().empty()) << "the store is told it is finished";
}

}  // namespace

namespace {

TEST(StoreConfigTest, ProductsWithAFaultAreLeftOutWithALineAndAnUnusableFileClosesTheStore) {
  test::LogCapture log;
  // Two of the six entries stay, the first "a" and "e". The others fall out for a missing price,
  // an id already used, an offer already sold and not being an object. A missing title is no
  // fault, as "e" shows.
  const auto config = tarnvale::parseStoreConfig(R"({
    "products": [
      {"id": "a", "offer": "welcome", "title": "A", "price": "$1"},
      {"id": "b", "offer": "limited", "title": "B"},
      {"id": "a", "offer": "luxury", "title": "C", "price": "$3"},
      {"id": "d", "offer": "welcome", "title": "D", "price": "$4"},
      "not a product",
      {"id": "e", "offer": "5cards", "price": "$0.99"}
    ],
    "local": {"outcome": "sometimes"}})");
  ASSERT_TRUE(config);
  ASSERT_EQ(config->products.size(), 2u);
  EXPECT_EQ(config->forOffer("welcome")->id, "a");
  EXPECT_EQ(config->byId("e")->offer, "5cards");
  EXPECT_EQ(config->forOffer("limited"), nullptr) << "no price";
  // An unknown outcome does not close the store: it falls back to Succeed with a log line.
  EXPECT_EQ(config->localOutcome, LocalStoreOutcome::Succeed);
  EXPECT_EQ(log.countWith("left out"), 4);
  EXPECT_TRUE(log.has("local.outcome \"sometimes\""));

  // These spoil the file as a whole, so no config comes back at all: empty text, a list at the
  // top, products that are no list, and broken JSON.
  for (const char* bad : {"", "[]", R"({"products": 3})", "{not json"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(tarnvale::parseStoreConfig(bad));
  }
  // The shipped file sells every offer of the game.
  std::ifstream in(std::string(TARNVALE_SOURCE_DIR) + "/assets/config/store.json");
  // The extra parentheses round the first iterator keep this from being read as a function
  // declaration. If the file could not be opened the text would be empty, which the parser refuses
  // as shown above, so the ASSERT below catches that too.
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto sold = tarnvale::parseStoreConfig(shipped);
  ASSERT_TRUE(sold);
  // An offer needs both halves: a product to sell it under and a bundle for OfferGrant to give.
  // The names have to match in the two places.
  for (const char* offer : {"welcome", "limited", "removead", "luxury", "5cards", "wildcard", "freeplay"}) {
    ASSERT_NE(sold->forOffer(offer), nullptr) << offer;
    EXPECT_NE(OfferGrant::bundle(offer), nullptr) << offer;
  }
}

}  // namespace
