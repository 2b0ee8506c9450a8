// The club screen, page 3 of the home page view ("Prefabs/teamPage"): five panels (0 create,
// 1 join, 2 chat, 3 my club, 4 ranking) switched by the tab buttons, in the joined look while
// the player has a club (TimeInfo::clubId) and the join-or-create look otherwise. The join
// panel lists the first clubs of the cloud (ClubManager) and joins one; the chat and my-club
// panels name the player's club; leaving clears the club. Depends on ClubManager, the
// time-keyed record and the window kit.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace tarnvale {

class CloudPendingRead;

class TeamPage : public engine::Component {
 public:
  enum Panel { Create = 0, Join = 1, Chat = 2, MyClub = 3, Ranking = 4 };
  /// How many clubs the join panel lists.
  static constexpr int kListedClubs = 6;
  static inline const std::string kNoClubs = "No clubs yet. Start the first one!";
  static inline const std::string kCloudOff = "Sign in on the start screen to see the clubs.";
  static inline const std::string kLoading = "Looking for clubs...";

  std::array<engine::Node*, 5> bangObject{};
  engine::Node* chatBtn = nullptr;
  engine::Node* myClubBtn = nullptr;
  engine::Node* joinBtn = nullptr;
  engine::Node* creatBtn = nullptr;
  engine::Node* rankBtn = nullptr;
  /// Element 0 the selected look, 1 the unselected look.
  std::array<std::string, 2> chatSprites;
  std::array<std::string, 2> myClubBSprites;
  std::array<std::string, 2> joinSprites;
  std::array<std::string, 2> creatSprites;

  void awake() override;
  void start() override;

  void joinBtnClick();
  void createBtnClick();
  void rankingBtnClick();
  void chatBtnClick();
  void myClubBtnClick();
  void joinClub();
  void createClub();
  void leaveClub();

  /// The club row `index` of the join panel was tapped: the player joins that club.
  void joinListedClub(int index);

  static void registerTemplateType();

 private:
  void joinedLook();
  void show(std::initializer_list<int> shown, std::initializer_list<int> hidden);
  void select(engine::Node* button, const std::array<std::string, 2>& sprites, bool selected);
  void fillClubList();
  void showClubNames();

  std::array<engine::Node*, kListedClubs> rows_{};
  std::array<std::string, kListedClubs> rowIds_;
  engine::Text* joinTip_ = nullptr;
  std::shared_ptr<CloudPendingRead> search_;
};

}  // namespace tarnvale
