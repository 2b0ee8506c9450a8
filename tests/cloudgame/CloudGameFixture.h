// The game's cloud side on a headless engine with the shipped assets: the cloud client started
// as the app starts it, over the embedded service in the test's data folder unless a test
// gives a service address, with the records on disk in that folder. Sign-ins go the player's
// way, through the name window of the desktop social network. Depends on the game harness and
// the services' cloud client.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "game/services/CloudSdk.h"
#include "game/services/NameLogin.h"
#include "game/services/SocialNetwork.h"
#include "services/CloudClient.h"
#include "services/LocalSocialProvider.h"
#include "services/ServiceCloudPlatform.h"
#include "services/ServiceComponents.h"
#include "shell/GameBoot.h"
#include "support/CloudHarness.h"
#include "support/GameHarness.h"

namespace cloudtest {

using nlohmann::json;

/// The shipped services config with the cloud entry replaced by `cloud`.
inline std::string servicesWithCloud(const json& cloud) {
  std::ifstream in(std::string(TARNVALE_SOURCE_DIR) + "/assets/config/services.json");
  std::stringstream text;
  text << in.rdbuf();
  json doc = json::parse(text.str());
  doc["cloud"] = cloud;
  return doc.dump();
}

class CloudGame : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    recordsOnDisk();
    setup.dataFolder = true;
    setup.soundDevice = false;
  }

  /// The app's services on a fresh engine over the data folder; `address` empty is the
  /// embedded service. Lets the platform's check come back.
  void startCloud(const std::string& address = {}, int requestTimeoutMs = 10000) {
    boot();
    tarnvale::registerGameComponents();
    engine::Canvas::findOrCreate(eng->world());
    eng->resources().putText("config/services",
                             servicesWithCloud({{"address", address}, {"requestTimeoutMs", requestTimeoutMs}}));
    tarnvale::startAppServices(*eng);
    settle();
  }
  /// The app goes away and comes back over the same data folder (records, sign-ins, cloud.db).
  void restartApp(const std::string& address = {}) {
    shutdown();
    tarnvale::resetGameGlobals();
    recordsOnDisk();
    log.clear();
    startCloud(address);
  }

  void settle() { test::settleCloud(*eng, *driver); }
  tarnvale::CloudClient& client() { return *tarnvale::CloudClient::find(*eng); }
  tarnvale::ServiceCloudPlatform& platform() { return *client().platform(); }
  tarnvale::LocalSocialProvider& social() { return *client().social(); }

  /// Logs in through the name window as `name`, as a player does; true when logged in.
  bool logInAs(const std::string& name) {
    bool ended = false;
    social().logInWithReadPermissions({"public_profile", "email"}, [&] { ended = true; });
    driver->frame();
    tarnvale::NameLogin* window = social().window();
    if (!window) return false;
    eng->input().typeText(name);
    window->okClick();
    settle();
    return ended && social().isLoggedIn();
  }
  /// The social login and then the cloud sign-in with its token, and what it downloads.
  void signInAs(const std::string& name) {
    ASSERT_TRUE(logInAs(name));
    tarnvale::CloudSdk::handleSocialAccessToken(social().currentAccessToken()->text);
    settle();
    ASSERT_TRUE(tarnvale::CloudSdk::m_auth->currentUser().has_value()) << "signed in as " << name;
  }
  std::string uid() { return *tarnvale::CloudSdk::m_auth->currentUser(); }

  /// What the cloud holds at `path`, read back through the game's own database door.
  json cloudAt(const std::string& path) {
    json out = "<no answer>";
    tarnvale::CloudSdk::mDatabase->read(path, [&](const tarnvale::CloudRead& r) {
      out = r.failed ? json("<failed: " + r.error + ">") : r.snapshot.value();
    });
    settle();
    return out;
  }
  void putCloud(const std::string& path, const json& value) {
    tarnvale::CloudSdk::mDatabase->writeRaw(path, value.dump());
    settle();
  }

  /// The records as a relaunch reads them from disk.
  tarnvale::GameData gameOnDisk() {
    return tarnvale::loadGameDataFile(dataDir() / "game_data.fun").record.value_or(tarnvale::GameData{});
  }
  tarnvale::TimeInfo timeOnDisk() {
    return tarnvale::loadTimeInfoFile(dataDir() / "time_info_data.fun").record.value_or(tarnvale::TimeInfo{});
  }
};

}  // namespace cloudtest
