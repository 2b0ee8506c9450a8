// The clubs in the cloud database, under "Clubs/<id>": the first clubs for a list, one club's
// data, and listeners on the children of a club's node. One instance per process, made on the
// first GetInstance; it reads the database CloudSdk holds at each call, so it works once the
// cloud is ready and never reaches a platform that has gone. Depends on the cloud doors.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "game/services/CloudPlatform.h"

namespace tarnvale {

class ClubManager {
 public:
  using ChildHandler = CloudChildHandlers::Handler;

  static ClubManager& GetInstance();
  /// Forgets the instance and its listeners, as at launch.
  static void resetInstance();

  /// The cloud database in use; null while the cloud is off.
  CloudDatabase* m_database = nullptr;

  /// The pending read of the first `num` clubs by id; it ends failed while the cloud is off.
  std::shared_ptr<CloudPendingRead> SearchClubs(int num);
  /// The pending read of "Clubs/<clubId>"; an id that cannot name a path ends it failed.
  std::shared_ptr<CloudPendingRead> LoadClubData(const std::string& clubId);

  /// Hears the child events of "Clubs/<clubId>/<nodeString>" (one listen per club and node;
  /// a second replaces the first).
  void AddClubListen(const std::string& clubId, const std::string& nodeString, ChildHandler HandleChildAdded,
                     ChildHandler HandleChildChanged, ChildHandler HandleChildRemoved);
  /// Ends the listen of that club and node; the handlers are not compared (there is one).
  void RemoveClubListen(const std::string& clubId, const std::string& nodeString, const ChildHandler& HandleChildAdded,
                        const ChildHandler& HandleChildChanged, const ChildHandler& HandleChildRemoved);

  /// Whether `id` may name a club path: letters, digits, '-' and '_', 1 to 128 of them.
  static bool isUsableClubId(const std::string& id);

 private:
  ClubManager() = default;
  CloudDatabase* database();
  static std::shared_ptr<CloudPendingRead> failed(const std::string& why);

  static std::unique_ptr<ClubManager> instance_;
  std::map<std::pair<std::string, std::string>, std::pair<CloudDatabase*, int>> listens_;
};

}  // namespace tarnvale
