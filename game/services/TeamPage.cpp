/*
 * Switches five panels and their tabs between a look for players with a club and one for players
 * without. awake finds the nodes and binds the buttons, then start picks the look from the saved
 * club id; the tab handlers move between panels through show and select. Opening the join panel
 * starts a cloud search that fills the rows and rowIds_. Tapping a row writes its id to the time
 * record and goes through joinClub to joinedLook, which names the club.
 */
#include "game/services/TeamPage.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/records/TimeManger.h"
#include "game/services/ClubManager.h"
#include "uikit/AudioManger.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

// The order must match the Panel enum, because bangObject is filled in this order and indexed with
// the enum's values.
constexpr const char* kPanelPaths[5] = {"panels/create", "panels/join", "panels/chat", "panels/myClub",
                                        "panels/ranking"};

void click() { AudioManger::getInstance().PlaySound("button", 0); }

/// A club's name as the list shows it: its "name" when it has one, else its id.
std::string clubName(const std::string& id, const nlohmann::json& club) {
  if (club.is_object() && club.contains("name") && club["name"].is_string()) {
    std::string name = club["name"].get<std::string>();
    if (name.size() > 40) name.resize(40);
    // An empty name falls through to the id, so a row is not left blank for want of a name.
    if (!name.empty()) return name;
  }
  return id;
}

}  // namespace

void TeamPage::awake() {
  for (int i = 0; i < 5; ++i) bangObject[i] = windowPart(*this, kPanelPaths[i]);
  chatBtn = windowPart(*this, "tabs/chatBtn");
  myClubBtn = windowPart(*this, "tabs/myClubBtn");
  joinBtn = windowPart(*this, "tabs/joinBtn");
  creatBtn = windowPart(*this, "tabs/creatBtn");
  rankBtn = windowPart(*this, "tabs/rankBtn");
  windowButton(*this, "tabs/chatBtn", [this] { chatBtnClick(); });
  windowButton(*this, "tabs/myClubBtn", [this] { myClubBtnClick(); });
  windowButton(*this, "tabs/joinBtn", [this] { joinBtnClick(); });
  windowButton(*this, "tabs/creatBtn", [this] { createBtnClick(); });
  windowButton(*this, "tabs/rankBtn", [this] { rankingBtnClick(); });
  windowButton(*this, "panels/create/createBtn", [this] { createClub(); });
  windowButton(*this, "panels/myClub/leaveBtn", [this] { leaveClub(); });
  joinTip_ = windowText(*this, "panels/join/tip");
  for (int i = 0; i < kListedClubs; ++i) {
    const std::string row = "panels/join/list/row" + std::to_string(i);
    rows_[i] = windowPart(*this, row);
    // The index is captured by value, so each button keeps its own row number after the loop ends.
    // joinListedClub uses it to look up rowIds_.
    windowButton(*this, row + "/joinBtn", [this, i] { joinListedClub(i); });
    // Rows stay hidden until a search has put a club in them.
    rows_[i]->setActive(false);
  }
}

void TeamPage::start() {
  // A player with a club opens in the joined look; without one, in the join-or-create look.
  const auto& clubId = TimeManger::GetTimeInfo().clubId;
  // Both an absent id and an empty one mean no club; leaveClub stores the empty one.
  if (clubId && !clubId->empty()) joinedLook();
  else {
    show({Create}, {Join, Chat, MyClub, Ranking});
    chatBtn->setActive(false);
    myClubBtn->setActive(false);
    joinBtn->setActive(true);
    creatBtn->setActive(true);
    select(creatBtn, creatSprites, true);
    select(joinBtn, joinSprites, false);
  }
}

// A panel named in neither list keeps its state, so a caller has to name each panel it wants
// changed.
void TeamPage::show(std::initializer_list<int> shown, std::initializer_list<int> hidden) {
  for (const int i : shown) bangObject[i]->setActive(true);
  for (const int i : hidden) bangObject[i]->setActive(false);
}

void TeamPage::select(engine::Node* button, const std::array<std::string, 2>& sprites, bool selected) {
  const std::string& sprite = sprites[selected ? 0 : 1];
  // A template that leaves out a pair of sprites gives empty paths here, and the tab then keeps
  // the picture it has.
  if (sprite.empty()) return;
  if (auto* image = button->getComponent<engine::Image>()) image->setSprite(sprite);
}

// The club id must already be in the time record when this runs, because showClubNames reads it
// from there.
void TeamPage::joinedLook() {
  chatBtn->setActive(true);
  myClubBtn->setActive(true);
  joinBtn->setActive(false);
  creatBtn->setActive(false);
  show({Chat}, {Create, Join, MyClub});
  select(chatBtn, chatSprites, true);
  select(myClubBtn, myClubBSprites, false);
  showClubNames();
}

void TeamPage::joinClub() {
  click();
  joinedLook();
}

void TeamPage::createClub() {
  click();
  joinedLook();
}

void TeamPage::leaveClub() {
  // This is a reference, so the assignment below changes the record itself; SetTimeInfo follows
  // the change, as it does in joinListedClub.
  TimeInfo& info = TimeManger::GetTimeInfo();
  info.clubId = std::string();
  TimeManger::SetTimeInfo();
  // From here on this sets the same tabs and panels as start does for a player without a club; the
  // two have to stay in step.
  chatBtn->setActive(false);
  myClubBtn->setActive(false);
  joinBtn->setActive(true);
  creatBtn->setActive(true);
  show({Create}, {Join, Chat, MyClub, Ranking});
  select(creatBtn, creatSprites, true);
  select(joinBtn, joinSprites, false);
}

void TeamPage::joinBtnClick() {
  click();
  show({Join}, {Create});
  select(creatBtn, creatSprites, false);
  select(joinBtn, joinSprites, true);
  fillClubList();
}

void TeamPage::createBtnClick() {
  click();
  show({Create}, {Join, Ranking});
  select(creatBtn, creatSprites, true);
  select(joinBtn, joinSprites, false);
}

void TeamPage::rankingBtnClick() {
  click();
  show({Ranking}, {Create, Join, Chat, MyClub});
}

void TeamPage::chatBtnClick() {
  click();
  // Create and Join need no mention: this tab is switched on only by joinedLook, which has already
  // hidden both.
  show({Chat}, {MyClub, Ranking});
  select(chatBtn, chatSprites, true);
  select(myClubBtn, myClubBSprites, false);
}

void TeamPage::myClubBtnClick() {
  click();
  show({MyClub}, {Chat, Ranking});
  select(chatBtn, chatSprites, false);
  select(myClubBtn, myClubBSprites, true);
}

void TeamPage::fillClubList() {
  // Old rows are hidden before the search starts, so results of the last search cannot be tapped
  // while the new one is loading.
  for (engine::Node* row : rows_) row->setActive(false);
  joinTip_->setText(kLoading);
  // The member keeps a reference to the pending read until the next search replaces it.
  search_ = ClubManager::GetInstance().SearchClubs(kListedClubs);
  // The read may end after the page has gone (a scene change): the ref tells.
  search_->onDone([self = engine::ComponentRef<TeamPage>(this)](const CloudRead& read) {
    TeamPage* page = self.get();
    if (!page) return;
    if (read.failed) {
      page->joinTip_->setText(kCloudOff);
      return;
    }
    const nlohmann::json& clubs = read.snapshot.value();
    int shown = 0;
    if (clubs.is_object()) {
      // The keys come in sorted order, and shown counts only usable ids, so a skipped key takes up
      // no row. With keys a, b and c where a is unusable, b lands in row 0 and c in row 1.
      for (auto it = clubs.begin(); it != clubs.end() && shown < kListedClubs; ++it) {
        if (!ClubManager::isUsableClubId(it.key())) continue;
        // The id is stored under the row's own index, which is what the row's button passes to
        // joinListedClub.
        page->rowIds_[shown] = it.key();
        windowText(*page, "panels/join/list/row" + std::to_string(shown) + "/name")
            ->setText(clubName(it.key(), it.value()));
        page->rows_[shown]->setActive(true);
        ++shown;
      }
    }
    page->joinTip_->setText(shown == 0 ? kNoClubs : "");
  });
}

void TeamPage::joinListedClub(int index) {
  // The range is tested first, so rowIds_ is not read out of bounds. A row that has not been
  // filled yet has an empty id and does nothing.
  if (index < 0 || index >= kListedClubs || rowIds_[index].empty()) return;
  TimeManger::GetTimeInfo().clubId = rowIds_[index];
  TimeManger::SetTimeInfo();
  joinClub();
}

void TeamPage::showClubNames() {
  const auto& clubId = TimeManger::GetTimeInfo().clubId;
  const std::string id = clubId ? *clubId : std::string();
  // The raw id goes up at once, so the labels have text while the read runs and keep it if the
  // read fails or finds no club. Without a club this clears both labels.
  for (const char* path : {"panels/chat/club", "panels/myClub/club"}) windowText(*this, path)->setText(id);
  if (!ClubManager::isUsableClubId(id)) return;
  ClubManager::GetInstance().LoadClubData(id)->onDone(
      [self = engine::ComponentRef<TeamPage>(this), id](const CloudRead& read) {
        TeamPage* page = self.get();
        if (!page || read.failed || !read.snapshot.exists()) return;
        for (const char* path : {"panels/chat/club", "panels/myClub/club"})
          windowText(*page, path)->setText(clubName(id, read.snapshot.value()));
      });
}

void TeamPage::registerTemplateType() {
  engine::Templates::registerComponent(
      "TeamPage", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        // Filled in the order of keys, which the four assignments at the end rely on. Everything
        // is parsed before the component is added, so a malformed pair leaves the node without a
        // TeamPage.
        std::array<std::array<std::string, 2>, 4> looks;
        const char* keys[4] = {"chatSprites", "myClubBSprites", "joinSprites", "creatSprites"};
        for (int i = 0; i < 4; ++i) {
          const auto it = params.find(keys[i]);
          if (it == params.end()) continue;
          if (!it->is_array() || it->size() != 2 || !(*it)[0].is_string() || !(*it)[1].is_string()) {
            error = std::string("TeamPage: \"") + keys[i] + "\" must be two sprite paths (selected, unselected)";
            return nullptr;
          }
          looks[i] = {(*it)[0].get<std::string>(), (*it)[1].get<std::string>()};
        }
        auto* page = node.addComponent<TeamPage>();
        page->chatSprites = looks[0];
        page->myClubBSprites = looks[1];
        page->joinSprites = looks[2];
        page->creatSprites = looks[3];
        return page;
      });
}

}  // namespace tarnvale
