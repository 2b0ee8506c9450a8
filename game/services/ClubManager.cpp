/*
 * Serves one-off club reads and keeps child listens on the cloud database. Each request fetches
 * the current database pointer from CloudSdk first, and a read that is refused still returns a
 * pending read, already finished as failed. Listens sit in a map by club and node, each with the
 * database that issued its id, so an unsubscribe goes to a database only while it is the current
 * one.
 */
#include "game/services/ClubManager.h"

#include "engine/core/Log.h"
#include "game/services/CloudSdk.h"

namespace tarnvale {

std::unique_ptr<ClubManager> ClubManager::instance_;

ClubManager& ClubManager::GetInstance() {
  if (!instance_) {
    instance_.reset(new ClubManager());
    instance_->m_database = CloudSdk::mDatabase;
  }
  return *instance_;
}

void ClubManager::resetInstance() {
  if (instance_) {
    // The stored pointer may outlive its database, so its address is compared with the current one
    // before it is dereferenced.
    for (const auto& [key, listen] : instance_->listens_)
      if (listen.first && listen.first == CloudSdk::mDatabase) listen.first->unsubscribe(listen.second);
  }
  instance_.reset();
}

bool ClubManager::isUsableClubId(const std::string& id) { return CloudSdk::isUsableUserId(id); }

CloudDatabase* ClubManager::database() {
  m_database = CloudSdk::mDatabase;
  return m_database;
}

std::shared_ptr<CloudPendingRead> ClubManager::failed(const std::string& why) {
  auto pending = std::make_shared<CloudPendingRead>();
  CloudRead read;
  read.failed = true;
  read.error = why;
  pending->finish(read);
  return pending;
}

std::shared_ptr<CloudPendingRead> ClubManager::SearchClubs(int num) {
  CloudDatabase* db = database();
  if (!db) return failed("the cloud is off");
  auto pending = std::make_shared<CloudPendingRead>();
  // The callback holds its own shared pointer, so the result has somewhere to go even when the
  // caller has dropped the pending read.
  db->readFirst("Clubs", num, [pending](const CloudRead& read) { pending->finish(read); });
  return pending;
}

std::shared_ptr<CloudPendingRead> ClubManager::LoadClubData(const std::string& clubId) {
  // The check comes before the path is built: an id such as "a/b" would otherwise address a deeper
  // node.
  if (!isUsableClubId(clubId)) return failed("not a club id");
  CloudDatabase* db = database();
  if (!db) return failed("the cloud is off");
  auto pending = std::make_shared<CloudPendingRead>();
  db->read("Clubs/" + clubId, [pending](const CloudRead& read) { pending->finish(read); });
  return pending;
}

void ClubManager::AddClubListen(const std::string& clubId, const std::string& nodeString, ChildHandler HandleChildAdded,
                                ChildHandler HandleChildChanged, ChildHandler HandleChildRemoved) {
  if (!isUsableClubId(clubId) || !isUsableClubId(nodeString)) {
    engine::logWarn("clubs: a listen needs a club id and a node of letters, digits, '-' and '_'; none made");
    return;
  }
  CloudDatabase* db = database();
  if (!db) {
    engine::logWarn("clubs: the cloud is off; no listen on club " + clubId);
    return;
  }
  // Overwriting the map entry would lose the old subscription id and leave its handlers running
  // with no way to end them. A call refused above leaves the existing listen in place.
  RemoveClubListen(clubId, nodeString, nullptr, nullptr, nullptr);
  const int id =
      db->subscribe("Clubs/" + clubId + "/" + nodeString,
                    {std::move(HandleChildAdded), std::move(HandleChildChanged), std::move(HandleChildRemoved)});
  // An id of 0 is not recorded, so a later removal finds nothing to unsubscribe.
  if (id != 0) listens_[{clubId, nodeString}] = {db, id};
}

void ClubManager::RemoveClubListen(const std::string& clubId, const std::string& nodeString, const ChildHandler&,
                                   const ChildHandler&, const ChildHandler&) {
  const auto it = listens_.find({clubId, nodeString});
  if (it == listens_.end()) return;
  // A listen on a platform gone since went with it.
  if (it->second.first == CloudSdk::mDatabase) it->second.first->unsubscribe(it->second.second);
  listens_.erase(it);
}

}  // namespace tarnvale
