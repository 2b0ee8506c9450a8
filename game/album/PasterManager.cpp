/*
 * Loads, saves and draws from the one sticker album of the process. album() loads it on first use,
 * which also fills the pools. A draw picks a rarity from the pack's chance row and then a sticker
 * from that rarity's pool; openPack adds the copies, notes first finds and saves once at the end.
 * The pools hold pointers into pasters, so they must be refilled or cleared whenever that album is
 * replaced or dropped.
 */
#include "game/album/PasterManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace tarnvale {
namespace {

// A uniform real number in [0, 100) from the engine's generator, with 53 bits of it.
double percentDraw(engine::Random& random) { return static_cast<double>(random.next() >> 11) * 0x1.0p-53 * 100.0; }

engine::Random& engineRandom() {
  if (engine::Engine::hasCurrent()) return engine::Engine::current().random();
  // No engine (tools): a fixed seed still gives fair draws.
  static engine::Random fallback(1);
  return fallback;
}

}  // namespace

void PasterManager::LoadPasterList() {
  PasterAlbum loaded = LoadData();
  // Assigning in place keeps the stickers' addresses, so pointers handed out earlier still point
  // into the album.
  if (pasters) *pasters = loaded;
  else pasters.emplace(loaded);
  InitPool();
}

PasterAlbum PasterManager::LoadData() {
  const auto path = pasterDataPath();
  if (path.empty()) return makeFreshAlbum();  // records kept in memory (tests, tools)
  auto file = loadPasterAlbum(path);
  if (file.state == records::FileState::Loaded) {
    // The codec reads any grid of Paster; one the album cannot be played with is kept
    // aside like any unreadable save.
    file.problem = pasterAlbumProblem(*file.record);
    if (file.problem.empty()) return *file.record;
    file.state = records::FileState::Unreadable;
    // The unusable file is set aside before the fresh album is written to the same path below.
    file.keptAs = records::setAside(path, file.problem);
  }
  if (file.state == records::FileState::Unreadable)
    engine::logWarn("album: " + path.string() + " could not be used (" + file.problem + "); the album starts fresh");
  PasterAlbum fresh = makeFreshAlbum();
  // SavePasterList would not do here: it asks album(), which on first use finds pasters still
  // absent and would load again without end.
  SaveData(fresh);
  return fresh;
}

void PasterManager::InitPool() {
  for (auto& pool : pasterPool) pool.clear();
  if (!pasters) return;
  for (auto& page : *pasters)
    for (Paster& p : page) {
      // The decoder keeps rarities in 1..5, so every sticker has its pool.
      if (p.level >= 1 && p.level <= kRarities) pasterPool[static_cast<size_t>(p.level - 1)].push_back(&p);
    }
}

bool PasterManager::SavePasterList() { return SaveData(album()); }

bool PasterManager::SaveData(const PasterAlbum& data) {
  const auto path = pasterDataPath();
  if (path.empty()) return false;
  return savePasterAlbum(path, data);
}

int PasterManager::rarityColumn(int packageLv, double r) {
  if (packageLv < 0 || packageLv >= kPackLevels) return -1;
  const auto& row = chances[static_cast<size_t>(packageLv)];
  // On row 0, r = 93.5 is not below 69 but is below 94, so column 1 (rarity 2) is taken, a 25
  // percent share. A column whose threshold equals the one before it can't be reached, so pack
  // levels 0 and 1 give no draw to rarity 5.
  for (int c = 0; c < kRarities; ++c)
    if (row[static_cast<size_t>(c)] > r) return c;
  return 0;
}

int PasterManager::packSize(int packageLv) {
  return packageLv >= 0 && packageLv < kPackLevels ? packSizes[static_cast<size_t>(packageLv)] : 0;
}

Paster* PasterManager::GetPasterByPackageLv(int packageLv) { return GetPasterByPackageLv(packageLv, engineRandom()); }

Paster* PasterManager::GetPasterByPackageLv(int packageLv, engine::Random& random) {
  if (packageLv < 0 || packageLv >= kPackLevels) {
    engine::logWarn("album: no sticker pack of level " + std::to_string(packageLv));
    return nullptr;
  }
  // Called for its effect: the first use loads the album and fills the pools read below.
  album();
  const int column = rarityColumn(packageLv, percentDraw(random));
  auto& pool = pasterPool[static_cast<size_t>(column)];
  if (pool.empty()) {
    // Only an album whose file gives no sticker this rarity: draw from the commonest pool there is.
    for (auto& other : pasterPool)
      if (!other.empty()) return other[static_cast<size_t>(random.range(0, static_cast<int>(other.size())))];
    return nullptr;
  }
  return pool[static_cast<size_t>(random.range(0, static_cast<int>(pool.size())))];
}

std::vector<PasterManager::Drawn> PasterManager::openPack(int packageLv) { return openPack(packageLv, engineRandom()); }

std::vector<PasterManager::Drawn> PasterManager::openPack(int packageLv, engine::Random& random) {
  std::vector<Drawn> drawn;
  const int n = packSize(packageLv);
  if (n == 0) {
    engine::logWarn("album: no sticker pack of level " + std::to_string(packageLv) + "; nothing is drawn");
    return drawn;
  }
  drawn.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Paster* p = GetPasterByPackageLv(packageLv, random);
    if (!p) continue;
    // Read before the copy is added, so a new sticker drawn twice in one pack is new on the first
    // card only.
    const bool isNew = p->num == 0;
    if (isNew) pasterNew.push_back(albumIndex(*p));
    // At the cap the card is still returned but the count stays, since pasterAlbumProblem would
    // reject a larger one and the whole album with it.
    if (p->num < kMaxPasterCopies) p->num += 1;
    drawn.push_back({p, isNew});
  }
  SavePasterList();
  return drawn;
}

// Only num changes, so the rarities and the pools built on them stay valid.
void PasterManager::ClearPasterList() {
  for (auto& page : album())
    for (Paster& p : page) p.num = 0;
  SavePasterList();
}

PasterAlbum& PasterManager::album() {
  if (!pasters) LoadPasterList();
  return *pasters;
}

Paster& PasterManager::at(int index) {
  PasterAlbum& a = album();
  if (index < 0 || index >= kAlbumSize) index = 0;
  return a[static_cast<size_t>(index / kStickersPerPage)][static_cast<size_t>(index % kStickersPerPage)];
}

bool PasterManager::takeNew(int index) {
  bool found = false;
  for (auto it = pasterNew.begin(); it != pasterNew.end();) {
    if (*it == index) {
      it = pasterNew.erase(it);
      found = true;
    } else {
      ++it;
    }
  }
  return found;
}

// The pools are cleared too, since their pointers refer to the album just dropped.
void PasterManager::resetForTests() {
  pasters.reset();
  for (auto& pool : pasterPool) pool.clear();
  pasterNew.clear();
}

}  // namespace tarnvale
