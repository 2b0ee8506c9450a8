// Owns the sticker album of the process: the 5 x 12 grid of Paster (loaded lazily from
// "paster_data.fun" through the records codec), the five draw pools by rarity, the
// cumulative chance table of the packs, and the list of stickers new since the album was
// last looked at. All static, one set per process. Depends on Paster.h and the engine's
// seeded random source.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "game/album/Paster.h"

namespace engine {
class Random;
}

namespace tarnvale {

class PasterManager {
 public:
  /// Rarities 1..5 and pack levels 0..4.
  static constexpr int kRarities = 5;
  static constexpr int kPackLevels = 5;
  static constexpr int kAlbumSize = kAlbumPages * kStickersPerPage;

  /// Cumulative percent thresholds, [pack level][rarity - 1].
  static constexpr std::array<std::array<int, kRarities>, kPackLevels> chances{{
      {69, 94, 99, 100, 100},
      {55, 85, 95, 100, 100},
      {34, 64, 89, 99, 100},
      {30, 55, 75, 95, 100},
      {10, 30, 60, 85, 100},
  }};
  /// Stickers in a pack, by pack level.
  static constexpr std::array<int, kPackLevels> packSizes{3, 5, 7, 9, 11};

  /// The album; absent until loaded.
  static inline std::optional<PasterAlbum> pasters;
  /// pasterPool[L - 1]: the stickers of rarity L, in album order (pointers into `pasters`).
  static inline std::array<std::vector<Paster*>, kRarities> pasterPool;
  /// Album indexes of stickers collected for the first time and not yet shown as new.
  static inline std::vector<int> pasterNew;

  /// pasters := LoadData(), then InitPool().
  static void LoadPasterList();
  /// The saved album. Without a file a fresh one, saved at once. A file that cannot be used
  /// (not an album, wrong shape, values out of range) is set aside and logged, and a fresh
  /// album is used in its place.
  static PasterAlbum LoadData();
  /// Fills the pools from `pasters` in album order.
  static void InitPool();
  /// Writes `pasters` (loading it first when absent); false when the write failed.
  static bool SavePasterList();
  static bool SaveData(const PasterAlbum& data);
  /// One weighted draw from the engine's random source; null for a pack level outside 0..4.
  static Paster* GetPasterByPackageLv(int packageLv);
  static Paster* GetPasterByPackageLv(int packageLv, engine::Random& random);
  /// Every sticker back to 0 copies, saved (a new season). pasterNew stays as it is.
  static void ClearPasterList();

  /// The rarity column (0..4) that a draw of `r` in [0, 100] takes on row `packageLv`:
  /// the first whose threshold is greater than r, column 0 when none is (r = 100).
  /// -1 for a pack level outside 0..4.
  static int rarityColumn(int packageLv, double r);
  /// Stickers in a pack of `packageLv`; 0 outside 0..4.
  static int packSize(int packageLv);
  /// The crediting of one pack: packSize draws, each adding a copy; a sticker that had none
  /// goes on pasterNew (once, however often it is drawn); then the album is saved. Returns
  /// the stickers drawn, in order, each with whether that card is a new one.
  struct Drawn {
    Paster* paster;
    bool isNew;
  };
  static std::vector<Drawn> openPack(int packageLv, engine::Random& random);
  static std::vector<Drawn> openPack(int packageLv);

  /// (kind - 1) x 12 + id.
  static int albumIndex(const Paster& p) { return (p.kind - 1) * kStickersPerPage + p.id; }
  /// The sticker at album index 0..59 (the album is loaded first when absent).
  static Paster& at(int index);
  /// The album, loaded first when absent.
  static PasterAlbum& album();
  /// Whether `index` is on pasterNew; removes it (the page shows it as new once).
  static bool takeNew(int index);

  /// Back to a fresh process (tests).
  static void resetForTests();
};

}  // namespace tarnvale
