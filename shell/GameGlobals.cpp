#include "shell/GameGlobals.h"

#include "game/album/PasterManager.h"
#include "game/map/MainScene.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "game/services/AttributionSdk.h"
#include "game/services/CloudSdk.h"
#include "game/services/ClubManager.h"
#include "game/services/SDKApiToolClass.h"
#include "game/services/StatsSdk.h"
#include "game/services/Store.h"
#include "game/table/ConstValue.h"
#include "shell/SettingCtrl.h"
#include "uikit/AudioManger.h"
#include "uikit/Utils.h"

namespace tarnvale {
namespace {

// The plain flags as the process started: read once before main, so the values written
// next to each flag are the only place they are given.
struct LaunchFlags {
  bool isLoadingScene = ConstValue::isLoadingScene;
  bool hasInitSdk = ConstValue::hasInitSdk;
  int curLevel = ConstValue::curLevel;
  bool playNext = ConstValue::playNext;
  int starNum = ConstValue::starNum;
  int harvestTime = ConstValue::HARVEST_TIME;
  bool firstLogin = ConstValue::firstLogin;
  bool freePasterWatch = ConstValue::freePasterWatch;
  int maxLevel = ConstValue::MaxLevel;
  int maxMapIndex = ConstValue::MaxMapIndex;
  bool isChamption = ConstValue::isChamption;
  bool isDebug = ConstValue::isDebug;
  int openStreakLv = ConstValue::OpenStreakLv;
  int startSpentLife = ConstValue::startSpentLife;
  int startSpentCoin = ConstValue::startSpentCoin;
  bool isLoadAding = Utils::isLoadAding;
  bool isLaoding = Utils::isLaoding;
  bool cloudInitialized = CloudSdk::cloudInitialized;
  bool statsHasInit = StatsSdk::hasInit;
};

const LaunchFlags& launch() {
  static const LaunchFlags flags;
  return flags;
}
// Taken at start-up, before any code can change a flag.
[[maybe_unused]] const LaunchFlags& kTakenAtStart = launch();

}  // namespace

void resetGameGlobals() {
  const LaunchFlags& at = launch();

  // The records: nothing loaded, no folder or clock of a test or tool, no file left aside.
  RecordsContext::reset();
  DataManager::resetForTests();
  TimeManger::resetForTests();
  TaskManager::resetForTests();
  PasterManager::resetForTests();

  // The round's and the home screen's flags and live controllers.
  ConstValue::isLoadingScene = at.isLoadingScene;
  ConstValue::hasInitSdk = at.hasInitSdk;
  ConstValue::gameControl = {};
  ConstValue::main = {};
  ConstValue::pageView = {};
  ConstValue::curLevel = at.curLevel;
  ConstValue::playNext = at.playNext;
  ConstValue::starNum = at.starNum;
  ConstValue::HARVEST_TIME = at.harvestTime;
  ConstValue::firstLogin = at.firstLogin;
  ConstValue::freePasterWatch = at.freePasterWatch;
  ConstValue::MaxLevel = at.maxLevel;
  ConstValue::MaxMapIndex = at.maxMapIndex;
  ConstValue::isChamption = at.isChamption;
  ConstValue::isDebug = at.isDebug;
  ConstValue::OpenStreakLv = at.openStreakLv;
  ConstValue::startSpentLife = at.startSpentLife;
  ConstValue::startSpentCoin = at.startSpentCoin;
  MainScene::setGuideFactory({});

  // The shell: window helpers' busy flags, the sound player, the platform's quit hook.
  Utils::isLoadAding = at.isLoadAding;
  Utils::isLaoding = at.isLaoding;
  AudioManger::resetInstance();
  SettingCtrl::quitApp = {};

  // The outside services: the ad facade and its service, ad units and tokens, analytics.
  SDKApiToolClass::resetInstance();
  SDKApiConfig::AndroidRewardedAdID_1.clear();
  SDKApiConfig::AndroidRewardedAdIDs.clear();
  SDKApiConfig::IsRewardedAdLoading.clear();
  AttributionSdk::setAdTokens({});
  ClubManager::resetInstance();
  CloudSdk::reset();
  CloudSdk::cloudInitialized = at.cloudInitialized;
  StatsSdk::hasInit = at.statsHasInit;
  Store::reset();
}

}  // namespace tarnvale
