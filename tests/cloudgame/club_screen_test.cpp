// The club screen's tab table: what each operation shows, hides and selects, the panels it
// does not name left as they were, the click of every handler but leaving; how the screen
// opens with and without a club; and the join panel's list of the cloud's clubs.
#include <map>

#include "CloudGameFixture.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/TeamPage.h"

namespace cloudtest {
namespace {

using tarnvale::TeamPage;

// Drives the club screen in two ways: the table test calls the page's handlers directly to check
// each one by itself, while the later tests tap buttons by node path as a player would. Both need
// booted game components before open() builds the page from its prefab. Joining is followed from
// the cloud's club list through the page to the time record on disk. The names here follow the
// order of the page's bangObject array, which the table's panel columns share.
constexpr const char* kPanels[5] = {"create", "join", "chat", "myClub", "ranking"};
constexpr const char* kOn = "ui/club/tab_on";
constexpr const char* kOff = "ui/club/tab_off";

class ClubScreen : public CloudGame {
 protected:
  void SetUp() override {
    CloudGame::SetUp();
    // Must follow the base SetUp(), which turns the sound device off; clicks() depends on the
    // sound history.
    setup.soundDevice = true;
  }
  // Call after boot() and registerGameComponents(). Runs one frame before handing the page over,
  // and gives null when the prefab yields no node, so callers assert on the result first.
  TeamPage* open() {
    hearEverySound();
    engine::Node* canvas = engine::Canvas::findOrCreate(eng->world());
    engine::Node* node = eng->templates().instantiate("Prefabs/teamPage", canvas);
    driver->frame();
    return node ? node->getComponent<TeamPage>() : nullptr;
  }
  // The path is relative to the page and must name an existing node, hidden or not, as the result
  // of find is used unchecked.
  bool shown(const std::string& path) { return driver->find("Canvas/teamPage/" + path)->activeSelf(); }
  std::string sprite(engine::Node* n) { return n->getComponent<engine::Image>()->sprite(); }
  // Counts over the whole sound history, so a test of one action compares the count before and
  // after it.
  int clicks() {
    int n = 0;
    for (const auto& p : sound->history()) n += p.clip == "Audios/button";
    return n;
  }
};

TEST_F(ClubScreen, EachOperationSwitchesTheTabsAndPanelsItNamesAndNoOthers) {
  // -1: not named, stays as it was (everything starts shown, every tab marked "x").
  struct Case {
    const char* name;
    // A member pointer lets one loop run all the handlers, which share this signature.
    void (TeamPage::*op)();
    int buttons[4];  // chatBtn, myClubBtn, joinBtn, creatBtn: 1 shown, 0 hidden, -1 kept
    // Same coding as the buttons, in kPanels order: rankingBtnClick's 0, 0, 0, 0, 1 leaves only
    // the ranking panel shown.
    int panels[5];
    std::map<std::string, bool> selected;  // tab -> selected look
    bool click;
  };
  const Case cases[] = {
      {"joinClub", &TeamPage::joinClub, {1, 1, 0, 0}, {0, 0, 1, 0, -1}, {{"chat", true}, {"myClub", false}}, true},
      {"createClub", &TeamPage::createClub, {1, 1, 0, 0}, {0, 0, 1, 0, -1}, {{"chat", true}, {"myClub", false}}, true},
      {"leaveClub", &TeamPage::leaveClub, {0, 0, 1, 1}, {1, 0, 0, 0, 0}, {{"creat", true}, {"join", false}}, false},
      {"joinBtnClick",
       &TeamPage::joinBtnClick,
       {-1, -1, -1, -1},
       {0, 1, -1, -1, -1},
       {{"creat", false}, {"join", true}},
       true},
      {"createBtnClick",
       &TeamPage::createBtnClick,
       {-1, -1, -1, -1},
       {1, 0, -1, -1, 0},
       {{"creat", true}, {"join", false}},
       true},
      {"rankingBtnClick", &TeamPage::rankingBtnClick, {-1, -1, -1, -1}, {0, 0, 0, 0, 1}, {}, true},
      {"chatBtnClick",
       &TeamPage::chatBtnClick,
       {-1, -1, -1, -1},
       {-1, -1, 1, 0, 0},
       {{"chat", true}, {"myClub", false}},
       true},
      {"myClubBtnClick",
       &TeamPage::myClubBtnClick,
       {-1, -1, -1, -1},
       {-1, -1, 0, 1, 0},
       {{"chat", false}, {"myClub", true}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    relaunch();
    boot();
    tarnvale::registerGameComponents();
    TeamPage* page = open();
    ASSERT_NE(page, nullptr);
    // The order must match the buttons column and tabNames, whose spelling must in turn match the
    // keys of `selected`.
    engine::Node* tabs[4] = {page->chatBtn, page->myClubBtn, page->joinBtn, page->creatBtn};
    const char* tabNames[4] = {"chat", "myClub", "join", "creat"};
    // Opening has already arranged the page. Showing everything and giving the tabs a sprite no
    // handler sets makes an untouched tab tell itself apart from a switched one.
    for (engine::Node* t : tabs) {
      t->setActive(true);
      t->getComponent<engine::Image>()->setSprite("x");
    }
    for (engine::Node* p : page->bangObject) p->setActive(true);
    const int before = clicks();

    (page->*c.op)();

    // Both 1 and -1 expect a shown node, since a kept one started shown; only 0 expects it hidden.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tabs[i]->activeSelf(), c.buttons[i] != 0) << tabNames[i] << "Btn";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(page->bangObject[i]->activeSelf(), c.panels[i] != 0) << kPanels[i];
    for (int i = 0; i < 4; ++i) {
      const auto it = c.selected.find(tabNames[i]);
      // No entry expects the "x" marker still there, true the selected sprite, false the other.
      // For joinClub, chat gets kOn, myClub kOff, and join and creat keep "x".
      EXPECT_EQ(sprite(tabs[i]), it == c.selected.end() ? "x" : it->second ? kOn : kOff) << tabNames[i] << "Btn";
    }
    EXPECT_EQ(clicks() - before, c.click ? 1 : 0);
  }
}

TEST_F(ClubScreen, OpensJoinedWithAClubAndOnTheCreatePanelWithout) {
  for (const bool member : {true, false}) {
    SCOPED_TRACE(member ? "with a club" : "without a club");
    relaunch();
    // Set before the page is built, because the club id decides which tabs and panel it opens
    // with.
    timeInfo().clubId = member ? "lakeside" : "";
    boot();
    tarnvale::registerGameComponents();
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(shown("tabs/chatBtn"), member);
    EXPECT_EQ(shown("tabs/myClubBtn"), member);
    EXPECT_EQ(shown("tabs/joinBtn"), !member);
    EXPECT_EQ(shown("tabs/creatBtn"), !member);
    EXPECT_EQ(shown("panels/chat"), member);
    EXPECT_EQ(shown("panels/create"), !member);
    EXPECT_FALSE(shown("panels/join"));
    EXPECT_EQ(clicks(), 0) << "opening is not a tap";
  }
}

TEST_F(ClubScreen, TheJoinPanelListsTheCloudsClubsAndJoiningKeepsTheClub) {
  startCloud();
  signInAs("Juno");
  putCloud("Clubs/hilltop", {{"name", "Hilltop Aces"}});
  putCloud("Clubs/lakeside", {{"name", "Lakeside"}});
  TeamPage* page = open();
  ASSERT_NE(page, nullptr);

  ASSERT_TRUE(driver->tap("Canvas/teamPage/tabs/joinBtn"));
  // The list comes from the cloud, so the rows are filled only once the request has been answered.
  settle();
  EXPECT_TRUE(shown("panels/join"));
  EXPECT_EQ(driver->field("Canvas/teamPage/panels/join/list/row0/name", "text"), "Hilltop Aces");
  EXPECT_EQ(driver->field("Canvas/teamPage/panels/join/list/row1/name", "text"), "Lakeside");
  EXPECT_FALSE(shown("panels/join/list/row2"));

  ASSERT_TRUE(driver->tap("Canvas/teamPage/panels/join/list/row1/joinBtn"));
  settle();
  // The record keeps the club's key, "lakeside", while the chat panel below shows its name,
  // "Lakeside".
  EXPECT_EQ(timeOnDisk().clubId, "lakeside");
  EXPECT_TRUE(shown("panels/chat"));
  EXPECT_EQ(driver->field("Canvas/teamPage/panels/chat/club", "text"), "Lakeside");

  // Joining lands on the chat panel with myClub hidden, so its tab must be opened before the leave
  // button can be tapped.
  ASSERT_TRUE(driver->tap("Canvas/teamPage/tabs/myClubBtn"));
  ASSERT_TRUE(driver->tap("Canvas/teamPage/panels/myClub/leaveBtn"));
  // Checked without a settle(): leaving reaches the disk without waiting for the cloud.
  EXPECT_EQ(timeOnDisk().clubId, "");
  EXPECT_TRUE(shown("panels/create"));
}

TEST_F(ClubScreen, WithoutTheCloudTheJoinPanelSaysHowToGetThere) {
  // Not startCloud(), whose empty address would start the embedded service.
  boot();  // records on disk but no cloud client: the cloud is off
  tarnvale::registerGameComponents();
  ASSERT_NE(open(), nullptr);
  ASSERT_TRUE(driver->tap("Canvas/teamPage/tabs/joinBtn"));
  EXPECT_EQ(driver->field("Canvas/teamPage/panels/join/tip", "text"), TeamPage::kCloudOff);
}

}  // namespace
}  // namespace cloudtest
