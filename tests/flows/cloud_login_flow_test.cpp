// Signing in the way a player does: the start screen's login button, the name window, the
// button's logout look (OK or the Enter key); the next launch still signed in and downloading what another device
// uploaded; a closed name window cancels the login; logging out keeps the records.
#include "FlowFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/records/RecordsConfig.h"
#include "game/services/CloudRecords.h"
#include "game/services/CloudSdk.h"
#include "game/services/NameLogin.h"
#include "services/ServiceCloudPlatform.h"
#include "support/CloudHarness.h"

namespace flowtest {
namespace {

using tarnvale::CloudSdk;

constexpr const char* kLoginBtn = "StartScene/loginBtn";
constexpr const char* kNameWindow = "Canvas/nameLogin";

class CloudLogin : public Flow {
 protected:
  /// The start screen with its buttons shown.
  void toStartButtons(int level) {
    launch(level);
    ASSERT_TRUE(tarnvale::DataManager::SetGameData());  // this device's progress, as play saved it
    ASSERT_TRUE(runUntil([&] { return driver->find(kLoginBtn)->activeInHierarchy(); }, 5, "the login button"));
    driver->frame();  // the button picks its look once shown
  }
  std::string loginLook() { return driver->find(kLoginBtn)->getComponent<engine::Image>()->sprite(); }
  /// The login button, the name window, a name and OK (or the Enter key); then the sign-in's
  /// answers.
  void logInAs(const std::string& name, bool withEnter = false) {
    ASSERT_TRUE(driver->tap(kLoginBtn));
    driver->frame();
    ASSERT_NE(driver->find(kNameWindow), nullptr) << "the name window opens";
    eng->input().typeText(name);
    if (withEnter) eng->input().submitText();
    else ASSERT_TRUE(driver->tap(std::string(kNameWindow) + "/bg/okBtn"));
    test::settleCloud(*eng, *driver);
  }
  /// The app ends and starts again over the same data folder.
  void relaunchKeepingData() {
    shutdown();
    tarnvale::resetGameGlobals();
    recordsOnDisk();
    log.clear();
    boot();
    tarnvale::bootGame(*eng);
    driver->frame();
    test::settleCloud(*eng, *driver);
  }
};

TEST_F(CloudLogin, LoginWithANameThenTheNextLaunchIsSignedInAndDownloads) {
  toStartButtons(5);
  EXPECT_EQ(loginLook(), "ui/login_btn");
  logInAs("Mara");
  EXPECT_EQ(driver->find(kNameWindow), nullptr) << "the window goes once signed in";
  EXPECT_EQ(loginLook(), "ui/logout_btn");
  ASSERT_TRUE(CloudSdk::m_auth->currentUser());
  EXPECT_TRUE(log.has("数据为空")) << "a fresh cloud account gets this device's records";
  const std::string uid = *CloudSdk::m_auth->currentUser();

  // Another device of Mara's got to level 23 and uploaded it.
  tarnvale::GameData ahead;
  ahead.curlevel = 23;
  ahead.coin = 610;
  CloudSdk::mDatabase->writeRaw("users/" + uid + "/gameData", tarnvale::gameDataToCloud(ahead).dump());
  test::settleCloud(*eng, *driver);

  relaunchKeepingData();
  EXPECT_EQ(CloudSdk::m_auth->currentUser(), uid);
  EXPECT_EQ(data().curlevel, 23);
  ASSERT_EQ(scene(), "StartScene");
  ASSERT_NE(driver->find(kLoginBtn), nullptr);
  ASSERT_TRUE(runUntil([&] { return driver->find(kLoginBtn)->activeInHierarchy(); }, 5, "the login button"));
  driver->frame();
  EXPECT_EQ(loginLook(), "ui/logout_btn") << "still logged in";
  toHome();
  EXPECT_EQ(driver->field(std::string(kStartBtn) + "/lvText", "text"), "23");
}

// This device's save is gone (a damaged file reads as a new player at level 1) but the sign-in
// is remembered: the cloud copy comes in while the start screen's bar fills, and the start
// screen then leads to the home screen at the player's level, not into the first round.
TEST_F(CloudLogin, ACloudCopyThatArrivesDuringTheLoadingBarDecidesWhereTheStartScreenLeads) {
  toStartButtons(5);
  logInAs("Mara");
  const std::string uid = *CloudSdk::m_auth->currentUser();
  tarnvale::GameData ahead;
  ahead.curlevel = 23;
  CloudSdk::mDatabase->writeRaw("users/" + uid + "/gameData", tarnvale::gameDataToCloud(ahead).dump());
  test::settleCloud(*eng, *driver);
  shutdown();
  std::filesystem::remove(dataDir() / tarnvale::kGameDataFile);

  tarnvale::resetGameGlobals();
  log.clear();
  boot();
  tarnvale::bootGame(*eng);
  driver->frame();
  ASSERT_EQ(data().curlevel, 1) << "the start screen began with a new player's records";
  test::settleCloud(*eng, *driver);
  EXPECT_EQ(data().curlevel, 23);
  ASSERT_TRUE(runUntil(
      [&] {
        const engine::Node* login = driver->find(kLoginBtn);
        return login && login->activeInHierarchy();
      },
      5, "the start screen's buttons"));
  EXPECT_EQ(scene(), "StartScene");
  toHome();
  EXPECT_EQ(driver->field(std::string(kStartBtn) + "/lvText", "text"), "23");
}

TEST_F(CloudLogin, ClosingTheNameWindowCancelsTheLogin) {
  toStartButtons(5);
  ASSERT_TRUE(driver->tap(kLoginBtn));
  driver->frame();
  // OK, or Enter, with no name says what is missing and keeps the window.
  eng->input().submitText();
  EXPECT_EQ(driver->field(std::string(kNameWindow) + "/bg/tip", "text"), tarnvale::NameLogin::kEmptyName);
  ASSERT_TRUE(driver->tap(std::string(kNameWindow) + "/bg/okBtn"));
  EXPECT_EQ(driver->field(std::string(kNameWindow) + "/bg/tip", "text"), tarnvale::NameLogin::kEmptyName);
  ASSERT_TRUE(driver->tap(std::string(kNameWindow) + "/bg/closeBtn"));
  test::settleCloud(*eng, *driver);
  EXPECT_EQ(driver->find(kNameWindow), nullptr);
  EXPECT_TRUE(log.has("User cancelled login"));
  EXPECT_EQ(loginLook(), "ui/login_btn");
  EXPECT_FALSE(CloudSdk::m_auth->currentUser());
  EXPECT_EQ(scene(), "StartScene");
}

TEST_F(CloudLogin, LoggingOutSignsOutAndKeepsTheRecords) {
  toStartButtons(8);
  logInAs("Bram", /*withEnter=*/true);
  ASSERT_TRUE(CloudSdk::m_auth->currentUser());
  ASSERT_TRUE(driver->tap(kLoginBtn));
  EXPECT_EQ(loginLook(), "ui/login_btn");
  EXPECT_FALSE(CloudSdk::m_auth->currentUser());
  EXPECT_FALSE(std::filesystem::exists(dataDir() / tarnvale::ServiceCloudPlatform::kSessionFile));
  EXPECT_EQ(data().curlevel, 8);
  toHome();
  EXPECT_EQ(driver->field(std::string(kStartBtn) + "/lvText", "text"), "8");
}

}  // namespace
}  // namespace flowtest
