// One album sticker as saved, the 5 x 12 album, and the file "paster_data.fun" holding it
// (a rectangular array of Paster). The sticker manager calls loadPasterAlbum /
// savePasterAlbum. Depends on the records codec (game/records).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "game/records/RecordSchema.h"
#include "game/records/SaveFile.h"

namespace tarnvale {

/// The fields are saved by name, in this order.
struct Paster {
  int32_t kind = 0;   ///< album page, 1..5
  int32_t id = 0;     ///< position on the page, 0..11
  int32_t level = 0;  ///< rarity, 1 (common) .. 5 (rarest)
  int32_t num = 0;    ///< copies owned; 0 = not collected

  friend bool operator==(const Paster&, const Paster&) = default;
};

inline constexpr int kAlbumPages = 5;
inline constexpr int kStickersPerPage = 12;

/// The album indexed [kind - 1][id].
using PasterAlbum = std::array<std::array<Paster, kStickersPerPage>, kAlbumPages>;

extern const std::array<records::Field<Paster>, 4> kPasterFields;

/// Rarity of each sticker of a fresh album, [kind - 1][id].
extern const std::array<std::array<int32_t, kStickersPerPage>, kAlbumPages> kFreshAlbumRarity;

/// A fresh album: every sticker at its page and position, rarity from the table, no copies.
PasterAlbum makeFreshAlbum();

/// Why an album read from a file cannot be played with (a sticker away from its page and place,
/// a rarity outside 1..5, copies outside 0..kMaxPasterCopies), or empty when it can.
std::string pasterAlbumProblem(const PasterAlbum& album);
/// Most copies of one sticker a saved album may hold; more is a broken file.
inline constexpr int32_t kMaxPasterCopies = 1'000'000;

std::vector<uint8_t> encodePasterAlbum(const PasterAlbum& album);
records::Decoded<PasterAlbum> decodePasterAlbum(const nrbf::Graph& graph);
records::Decoded<PasterAlbum> decodePasterAlbum(std::span<const uint8_t> bytes);

/// "paster_data.fun" in the data folder; empty without one.
std::filesystem::path pasterDataPath();
/// Reads the album. Missing: no record. Unreadable: set aside and logged, no record.
records::LoadedFile<PasterAlbum> loadPasterAlbum(const std::filesystem::path& path);
/// Replaces the file atomically; false (logged) when the write failed.
bool savePasterAlbum(const std::filesystem::path& path, const PasterAlbum& album);

}  // namespace tarnvale
