// The home guide as a new player meets it: from a fresh data folder through levels 1 to 14,
// each step on its level with its text, its analytics line and what it saves, the highlight
// and arrow on the real button at two screen shapes, the text box clear of them, and always
// one thing to press that moves the guide on. Also: a player who leaves in the middle of
// the level-13 steps goes on where the saved progress says, and a save far ahead that never
// saw a step sees none and has every button.
#include <algorithm>
#include <map>

#include "flows/FlowFixture.h"
#include "game/album/PasterManager.h"
#include "game/records/TimeKeys.h"
#include "game/tutorial/MainGrade.h"

namespace flowtest {
namespace {

using tarnvale::MainGrade;
using Box = MainGrade::Box;

constexpr const char* kGuide = "MainScene/grade";
constexpr const char* kPage1 = "MainScene/PageView/content/page1/";
constexpr const char* kTaskPage = "MainScene/page4";

const std::vector<std::string> kHomeGuideEvents = {"guide_lv1_20000coins4", "guide_lv1_continue5",
                                                   "guide_lv2_chest",       "guide_lv3_harvest",
                                                   "guide_chest_full",      "guide_lv12_sticker3"};

/// One step as the player saw it: where its parts stood against the button it is about.
struct Seen {
  bool tipInside = false;
  bool holeHoldsButton = false;
  bool textClear = false;
  bool textOnScreen = false;
  bool arrowOnScreen = false;
  bool pressable = false;
};

class HomeGuide : public Flow {
 protected:
  MainGrade* guide() const {
    tarnvale::MainScene* m = home();
    return m && m->mainGrade ? static_cast<MainGrade*>(m->mainGrade.get()) : nullptr;
  }
  std::string guideText() const { return text(std::string(kGuide) + "/textBg/text"); }
  bool guideUp() const { return shown(std::string(kGuide) + "/textBg"); }

  /// `n`'s rectangle on the overlay, from the node as drawn.
  Box onOverlay(const engine::Node& n) const {
    const engine::Node* overlay = driver->find(kGuide);
    float l, b, r, t;
    n.localRect(l, b, r, t);
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec2 c : {engine::Vec2{l, b}, engine::Vec2{l, t}, engine::Vec2{r, b}, engine::Vec2{r, t}}) {
      const engine::Vec2 p = overlay->worldToLocal(n.localToWorld(c));
      box.left = std::min(box.left, p.x);
      box.right = std::max(box.right, p.x);
      box.bottom = std::min(box.bottom, p.y);
      box.top = std::max(box.top, p.y);
    }
    return box;
  }

  /// Looks at the step on screen as a player would: the arrow's drawn point inside the
  /// button `about`, the highlight around it, the text box off both and on the screen, and
  /// (when `press` is given) that a tap on it reaches it. Kept in `seen` under `step`.
  void look(const std::string& step, const std::string& about, const std::string& press = {}) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(guideUp());
    engine::Node* button = driver->find(about);
    engine::Node* overlay = driver->find(kGuide);
    ASSERT_NE(button, nullptr) << about;
    const Box real = onOverlay(*button);
    Seen s;
    engine::Node* arrow = overlay->find("jiantou");
    const engine::Vec2 tip = overlay->worldToLocal(arrow->worldPosition().xy());
    s.tipInside = arrow->activeInHierarchy() && real.contains(tip);
    const Box text = onOverlay(*overlay->find("textBg"));
    engine::Node* mask = overlay->find("mask");
    const bool noHole = mask->size().x <= 0;
    const Box hole = noHole ? real : onOverlay(*mask);
    s.holeHoldsButton = noHole || (hole.left <= real.left && hole.right >= real.right && hole.bottom <= real.bottom &&
                                   hole.top >= real.top);
    s.textClear = !text.overlaps(hole) && !text.overlaps(real) && !text.overlaps(onOverlay(*arrow));
    const float scale = overlay->localScale().y;
    const float halfH = engine::kCanvasHeight * 0.5f / scale;
    const float halfW = halfH * static_cast<float>(setup.screenWidth) / static_cast<float>(setup.screenHeight);
    auto onScreen = [&](const Box& b) {
      return b.bottom >= -halfH && b.top <= halfH && b.left >= -halfW && b.right <= halfW;
    };
    s.textOnScreen = onScreen(text);
    s.arrowOnScreen = onScreen(onOverlay(*arrow));
    s.pressable = true;
    if (!press.empty()) {
      engine::Node* hit = eng->input().hitTest(button->worldPosition().xy());
      s.pressable = hit && (hit == button || button->isAncestorOf(hit));
    }
    EXPECT_TRUE(s.tipInside) << "tip (" << tip.x << ", " << tip.y << ") in [" << real.left << ", " << real.bottom
                             << ", " << real.right << ", " << real.top << "]";
    EXPECT_TRUE(s.holeHoldsButton);
    EXPECT_TRUE(s.textClear) << "text box [" << text.left << ", " << text.bottom << ", " << text.right << ", "
                             << text.top << "]";
    EXPECT_TRUE(s.textOnScreen);
    EXPECT_TRUE(s.arrowOnScreen) << "no part of the arrow is cut off by an edge";
    EXPECT_TRUE(s.pressable) << "a tap on " << about << " reaches it";
    seen[step] = s;
  }

  /// A round of the level on the button, paid the way the player can, won and back home.
  void winRound(const std::string& startPath = kStartBtn) {
    earnRoundPrice();
    closeFrames();
    ASSERT_TRUE(driver->tap(startPath));
    roundReady();
    clearBoard();
    continueFromWin();
    ASSERT_TRUE(runUntil([&] { return scene() == "MainScene" && home(); }, 5, "the home screen"));
  }

  /// Buttons of the map's page the guide hides or shows, as shown now.
  std::vector<bool> featureButtons() const {
    std::vector<bool> out;
    for (const char* b : {"starCheckBtn", "harvestBtn", "videoBtn", "taskBtn"})
      out.push_back(driver->find(std::string(kPage1) + b) && driver->find(std::string(kPage1) + b)->activeSelf());
    return out;
  }

  int stickers() {
    int n = 0;
    for (const auto& page : tarnvale::PasterManager::album())
      for (const auto& p : page) n += p.num;
    return n;
  }

  /// The free sticker pack of level 13: opened, its cards turned, closed.
  void openFreePack() {
    ASSERT_TRUE(tapWhenReady("MainScene/startPasterPack/sheet/freeBtn", 3));
    ASSERT_TRUE(tapWhenReady("MainScene/pasterReward/sheet/okBtn", 6));
    ASSERT_TRUE(runUntil([&] { return guideUp(); }, 4, "the album tab's step"));
  }

  /// From the album tab's step to the end of the guide: the tab, the main tab, the missions
  /// button, the tip on the missions page and its tap.
  void finishLevel13() {
    EXPECT_EQ(guideText(), "You get some pasters!");
    look("album tab", "MainScene/normal2", "press");
    ASSERT_TRUE(driver->tap("MainScene/normal2"));
    driver->advance(0.5f);
    EXPECT_FALSE(guideUp());
    EXPECT_NE(driver->find("MainScene/bottomBg/normal2"), nullptr) << "the tab is back in its bar";
    EXPECT_TRUE(tarnvale::TimeManger::GetTimeInfo().gradePaster);
    EXPECT_EQ(guide()->gradeStep, 4);

    ASSERT_TRUE(driver->tap("MainScene/bottomBg/normal1"));
    EXPECT_EQ(guideText(), "Complete daily tasks to earn stickers packs");
    EXPECT_TRUE(home()->panel->activeSelf());
    driver->advance(1.1f);  // the missions button comes up in front a second later
    look("missions button", "MainScene/taskBtn", "press");
    ASSERT_TRUE(driver->tap("MainScene/taskBtn"));
    driver->advance(0.5f);
    ASSERT_NE(driver->find(kTaskPage), nullptr);
    EXPECT_EQ(guideText(), "Comleted mission give you progress towards the sticker packs.");
    EXPECT_FALSE(home()->panel->activeSelf());
    EXPECT_NE(driver->find(std::string(kPage1) + "taskBtn"), nullptr) << "the button is back on its page";
    EXPECT_GT(driver->find(kGuide)->siblingIndex(), driver->find(kTaskPage)->siblingIndex()) << "over the page";
    look("mission progress", std::string(kTaskPage) + "/Progress");
    ASSERT_TRUE(driver->tap(std::string(kGuide) + "/panel"));
    driver->frame();
    EXPECT_EQ(driver->find(kGuide), nullptr);
    EXPECT_EQ(guide()->gradeStep, 7);
    closeFrames();
  }

  /// A new player from level 1 to the home screen of level 14, every step looked at.
  void playOneToFourteen() {
    launch(1, chainLevel(), 14);
    roundReady();
    clearBoard();
    ASSERT_TRUE(runUntil([&] { return scene() == "MainScene" && guideUp(); }, 8, "the gift's text"));
    // Level 2: the gift, then the play button.
    EXPECT_EQ(featureButtons(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(guideText(), "Great\xEF\xBC\x81Here are 20000 coins for you! ");
    ASSERT_TRUE(driver->tap(std::string(kGuide) + "/panel"));
    ASSERT_TRUE(runUntil([&] { return guideUp() && guideText() == "Continue playing levels!"; }, 3, "the play step"));
    look("play button", "MainScene/startBtn", "press");
    EXPECT_TRUE(home()->panel->activeSelf());
    winRound("MainScene/startBtn");

    // Level 3: the star chest's step is up at once, before the map has moved on.
    ASSERT_TRUE(runUntil([&] { return guideUp(); }, 1, "the star chest's step"));
    EXPECT_EQ(guideText(), "Collect Stars to unlock your Star Chest!");
    driver->advance(6);
    EXPECT_TRUE(guideUp()) << "it waits for its tap";
    EXPECT_FALSE(home()->panel->activeSelf()) << "the map's call found no further step";
    EXPECT_EQ(featureButtons(), (std::vector<bool>{true, false, false, false}));
    look("star chest", std::string(kPage1) + "starCheckBtn");
    ASSERT_TRUE(driver->tap(std::string(kGuide) + "/panel"));
    driver->frame();
    EXPECT_FALSE(guideUp());
    winRound();

    // Level 4: the garden, after the map's advance, lifted in front of the panel.
    EXPECT_FALSE(guideUp()) << "the first call only counts";
    ASSERT_TRUE(runUntil([&] { return guideUp(); }, 8, "the garden's step"));
    EXPECT_EQ(guideText(), "Collect gold from your Golden Garden!");
    EXPECT_TRUE(home()->panel->activeSelf());
    EXPECT_EQ(featureButtons()[1], false) << "lifted off its page";
    look("garden", "MainScene/harvestBtn", "press");
    EXPECT_FALSE(driver->tap(kStartBtn)) << "the panel holds the rest of the screen";
    ASSERT_TRUE(driver->tap("MainScene/harvestBtn"));
    driver->advance(0.6f);
    EXPECT_FALSE(guideUp());
    EXPECT_FALSE(home()->panel->activeSelf());
    EXPECT_EQ(featureButtons(), (std::vector<bool>{true, true, false, false}));
    ASSERT_TRUE(tapWhenReady("MainScene/harvest/closeBtn", 2));

    for (int lv = 5; lv <= 8; ++lv) {
      SCOPED_TRACE("level " + std::to_string(lv));
      winRound();
      driver->advance(7);
      EXPECT_FALSE(guideUp());
      EXPECT_EQ(featureButtons(), (std::vector<bool>{true, true, lv > 5, false}));
    }

    // Level 9 with a full chest: the chest, lifted, is what opens next.
    winRound();
    ASSERT_TRUE(runUntil([&] { return guideUp(); }, 8, "the full chest's step"));
    EXPECT_GE(data().stars, MainGrade::kChestStars) << "seven three-star wins";
    EXPECT_EQ(guideText(), "Your Star Chest is full!");
    look("full chest", "MainScene/starCheckBtn", "press");
    ASSERT_TRUE(driver->tap("MainScene/starCheckBtn"));
    driver->frame();
    EXPECT_FALSE(guideUp());
    EXPECT_FALSE(home()->panel->activeSelf());
    ASSERT_TRUE(tapWhenReady("MainScene/starReward/sheet/okBtn", 3));  // collect
    ASSERT_TRUE(tapWhenReady("MainScene/starReward/sheet/closeBtn", 3));
    driver->advance(1);

    for (int lv = 9; lv <= 12; ++lv) {
      winRound();
      driver->advance(7);
      if (lv < 12) {
        EXPECT_FALSE(guideUp()) << "level " << lv + 1;
      }
    }
    // Level 13: the free pack, then the album, then the missions.
    EXPECT_EQ(featureButtons(), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(home()->panel->activeSelf()) << "kept up while the pack is offered";
    openFreePack();
    EXPECT_EQ(stickers(), 5);
    finishLevel13();

    winRound();
    driver->advance(7);
    closeFrames();
    EXPECT_FALSE(guideUp());
    EXPECT_EQ(driver->find("MainScene/startPasterPack"), nullptr);
    EXPECT_EQ(featureButtons(), (std::vector<bool>{true, true, true, true}));
  }

  std::map<std::string, Seen> seen;
};

TEST_F(HomeGuide, FreshPlayerMeetsEveryStepInOrderWithItsRecordsAndAnalytics) {
  playOneToFourteen();
  if (HasFatalFailure()) return;
  EXPECT_EQ(data().curlevel, 14);
  EXPECT_EQ(seen.size(), 7u);
  // Each step logged once, in the order the player met them.
  std::vector<std::string> events;
  for (const auto& l : analytics())
    if (std::find(kHomeGuideEvents.begin(), kHomeGuideEvents.end(), l["event"]) != kHomeGuideEvents.end())
      events.push_back(l["event"]);
  EXPECT_EQ(events, kHomeGuideEvents);
  const int today = tarnvale::dayKey(clock);
  const Saved saved = relaunchRecords();
  EXPECT_TRUE(saved.time.gradePaster);
  EXPECT_EQ(saved.time.welcomeDay, today) << "no welcome-back gift on the day of the sticker steps";
}

TEST_F(HomeGuide, ArrowTipsHighlightsAndTextBoxesFollowTheButtonsAtTwoScreenShapes) {
  const struct { int w, h; } shapes[] = {{720, 1280}, {1080, 2340}};
  const char* steps[] = {"play button", "star chest",      "garden",          "full chest",
                         "album tab",   "missions button", "mission progress"};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    setup.screenWidth = shape.w;
    setup.screenHeight = shape.h;
    restart();
    seen.clear();
    playOneToFourteen();
    if (HasFatalFailure()) return;
    for (const char* step : steps) {
      SCOPED_TRACE(step);
      ASSERT_TRUE(seen.count(step));
      const Seen& s = seen[step];
      EXPECT_TRUE(s.tipInside && s.holeHoldsButton && s.textClear && s.textOnScreen && s.arrowOnScreen && s.pressable);
    }
  }
}

TEST_F(HomeGuide, PlayerWhoLeavesDuringTheLevelThirteenStepsGoesOnWhereTheSavedProgressSays) {
  enum class Left { BeforeThePack, AfterThePack, AfterTheAlbumTab };
  const struct {
    const char* name;
    Left left;
  } cases[] = {{"before opening the free pack", Left::BeforeThePack},
               {"with the pack opened, before the album tab", Left::AfterThePack},
               {"after the album tab", Left::AfterTheAlbumTab}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    launch(12, chainLevel(), 2);
    toHome();
    winRound();
    driver->advance(7);
    ASSERT_NE(driver->find("MainScene/startPasterPack"), nullptr);
    if (c.left != Left::BeforeThePack) openFreePack();
    if (c.left == Left::AfterTheAlbumTab) {
      ASSERT_TRUE(driver->tap("MainScene/normal2"));
    }
    driver->advance(0.5f);
    const int held = stickers();
    const Saved saved = relaunchRecords();
    EXPECT_EQ(saved.time.gradePaster, c.left == Left::AfterTheAlbumTab);

    tarnvale::ConstValue::playNext = false;
    launch(13);
    toHome();
    driver->advance(0.5f);
    switch (c.left) {
      case Left::BeforeThePack:
        EXPECT_EQ(held, 0);
        EXPECT_TRUE(home()->panel->activeSelf());
        openFreePack();
        EXPECT_EQ(stickers(), 5) << "the pack never opened is given once";
        finishLevel13();
        break;
      case Left::AfterThePack:
        EXPECT_EQ(driver->find("MainScene/startPasterPack"), nullptr) << "no second free pack";
        ASSERT_TRUE(guideUp());
        finishLevel13();
        EXPECT_EQ(stickers(), held);
        break;
      case Left::AfterTheAlbumTab:
        EXPECT_FALSE(guideUp());
        EXPECT_EQ(driver->find("MainScene/startPasterPack"), nullptr);
        EXPECT_FALSE(home()->panel->activeSelf());
        ASSERT_TRUE(driver->tap("MainScene/bottomBg/normal2"));
        driver->advance(0.5f);
        EXPECT_FALSE(guideUp());
        ASSERT_TRUE(driver->tap("MainScene/bottomBg/normal1"));
        driver->advance(1.5f);
        EXPECT_FALSE(guideUp()) << "the missions step belongs to the visit of the sticker steps";
        EXPECT_TRUE(driver->tap(kStartBtn)) << "nothing holds the screen";
        break;
    }
    EXPECT_TRUE(relaunchRecords().time.gradePaster);
  }
}

TEST_F(HomeGuide, SavesAheadOfTheirStepsOrOpenedWithoutAWinSeeNoStepAndEveryUnlockedButton) {
  const struct {
    int level;
    int stars;
    bool afterWin;
    std::vector<bool> buttons;  // star chest, garden, video, missions
  } cases[] = {
      {2, 0, false, {false, false, false, false}}, {4, 0, false, {true, true, false, false}},
      {9, 21, false, {true, true, true, false}},   {9, 12, true, {true, true, true, false}},  // chest not full
      {40, 0, false, {true, true, true, true}},    {40, 0, true, {true, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.afterWin ? " after a win" : ""));
    restart();
    data().stars = c.stars;  // a save that holds these stars, a test about having them
    info().mapIndex = (c.level - 1) / 20 > 0 ? 1 : 0;
    const int level = c.afterWin ? c.level - 1 : c.level;
    launch(level, chainLevel(), 2);
    toHome();
    if (c.afterWin) {
      winRound();
      driver->advance(7);
    }
    settleHome(2);  // the win streak's window opens by itself past level 31
    runUntil([&] { return !home()->panel->activeSelf(); }, 15, "the after-win sequence");
    EXPECT_EQ(data().curlevel, c.level);
    EXPECT_FALSE(guideUp());
    EXPECT_EQ(featureButtons(), c.buttons);
    EXPECT_FALSE(home()->panel->activeSelf());
    EXPECT_EQ(driver->find("MainScene/startPasterPack"), nullptr);
    EXPECT_TRUE(driver->tap(kStartBtn)) << "nothing holds the screen";
  }
}

}  // namespace
}  // namespace flowtest
