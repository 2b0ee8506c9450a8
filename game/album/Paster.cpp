/*
 * Builds, checks and converts the sticker grid between memory and its save file. Loading turns the
 * bytes into an object graph, copies that slot by slot over a fresh album and then applies the
 * field ranges; saving builds such a graph and writes its bytes. kPasterFields drives both
 * directions, so writer and reader agree on the field names. Decoding does not compare a sticker's
 * kind and id with its slot; pasterAlbumProblem does that as a separate step.
 */
#include "game/album/Paster.h"

#include <string>

#include "game/records/RecordsConfig.h"
#include "game/records/RecordsContext.h"

namespace tarnvale {

// Each field's name in the file and, for numbers, the values it may hold on load: five
// pages of twelve stickers, rarity 1 to 5.
const std::array<records::Field<Paster>, 4> kPasterFields{{
    {"kind", &Paster::kind, {1, kAlbumPages}},
    {"id", &Paster::id, {0, kStickersPerPage - 1}},
    {"level", &Paster::level, {1, 5}},
    {"num", &Paster::num, {0, kMaxPasterCopies}},
}};

// Each row runs from common to rare, and rarity 5 first appears on page 3. Every rarity occurs at
// least seven times, so a fresh album leaves no draw pool empty. Saved albums carry their own
// levels, so a change here reaches only fresh albums and slots saved as null.
const std::array<std::array<int32_t, kStickersPerPage>, kAlbumPages> kFreshAlbumRarity{{
    {1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4},
    {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4},
    {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5},
    {1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5},
    {1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5},
}};

PasterAlbum makeFreshAlbum() {
  PasterAlbum album;
  for (int k = 0; k < kAlbumPages; ++k)
    for (int p = 0; p < kStickersPerPage; ++p)
      album[static_cast<size_t>(k)][static_cast<size_t>(p)] =
          Paster{k + 1, p, kFreshAlbumRarity[static_cast<size_t>(k)][static_cast<size_t>(p)], 0};
  return album;
}

// Slots are checked in album order and the first problem ends the search. Slot 25, for example, is
// k = 2, p = 1 and must hold kind 3, id 1. The album index is computed from those two fields, so a
// misplaced sticker would be taken for another one.
std::string pasterAlbumProblem(const PasterAlbum& album) {
  for (int k = 0; k < kAlbumPages; ++k)
    for (int p = 0; p < kStickersPerPage; ++p) {
      const Paster& s = album[static_cast<size_t>(k)][static_cast<size_t>(p)];
      const std::string where = "album slot " + std::to_string(k * kStickersPerPage + p);
      if (s.kind != k + 1 || s.id != p)
        return where + " holds the sticker of page " + std::to_string(s.kind) + ", place " + std::to_string(s.id);
      if (s.level < 1 || s.level > 5) return where + " has the rarity " + std::to_string(s.level);
      if (s.num < 0 || s.num > kMaxPasterCopies) return where + " has " + std::to_string(s.num) + " copies";
    }
  return {};
}

std::vector<uint8_t> encodePasterAlbum(const PasterAlbum& album) {
  using namespace nrbf;
  const std::string library(kRecordsLibraryName);
  Graph g;
  g.reserve(kAlbumPages * kStickersPerPage + 1);
  const uint32_t pasterClass = g.addClass(records::classInfo<Paster>("Paster", kPasterFields, library));
  Object grid = g.newArray(1);
  grid.shape = ArrayShape::Rectangular;
  grid.lengths = {kAlbumPages, kStickersPerPage};
  grid.element = TypeSpec::ofClass("Paster", library);
  grid.values.reserve(static_cast<size_t>(kAlbumPages) * kStickersPerPage);
  // The root goes in as a placeholder ahead of the stickers; the finished grid replaces it once
  // all its references are known.
  g.rootId = g.add(g.newArray(1));
  for (const auto& page : album) {
    for (const Paster& p : page) {
      Object o = g.newInstance(pasterClass);
      o.values = records::fieldValues<Paster>(g, p, kPasterFields);
      grid.values.push_back(Value::reference(g.add(std::move(o))));
    }
  }
  *g.find(g.rootId) = std::move(grid);
  return write(g);
}

records::Decoded<PasterAlbum> decodePasterAlbum(const nrbf::Graph& g) {
  using Result = records::Decoded<PasterAlbum>;
  const nrbf::Object& root = *g.root();
  // An array of plain objects is accepted as well as one typed as Paster, so the loop checks the
  // class of each element again.
  const bool elementsFit = root.element.binary == nrbf::BinaryType::Object ||
                           (root.element.binary == nrbf::BinaryType::Class && root.element.className == "Paster");
  if (!root.isArray || !elementsFit)
    return Result{std::nullopt, records::holdsText(g, root) + ", not an album of Paster"};
  if (root.lengths != std::vector<int32_t>{kAlbumPages, kStickersPerPage})
    return Result{std::nullopt,
                  "the album is not " + std::to_string(kAlbumPages) + " x " + std::to_string(kStickersPerPage)};
  // A missing sticker object (a null slot) comes back as that slot's fresh sticker.
  PasterAlbum album = makeFreshAlbum();
  // One field reader per class entry of the graph, built when first met and reused, so sixty
  // stickers of one class need a single reader.
  std::vector<std::pair<uint32_t, records::FieldReader<Paster>>> readers;
  for (size_t i = 0; i < root.values.size(); ++i) {
    const nrbf::Value& v = root.values[i];
    if (v.isNull()) continue;
    const nrbf::Object* o = v.kind == nrbf::Value::Kind::Reference ? g.find(v.referenceId()) : nullptr;
    if (!o || o->isArray || g.classOf(*o).name != "Paster")
      return Result{std::nullopt, "album slot " + std::to_string(i) + " is not a Paster"};
    auto it = readers.begin();
    while (it != readers.end() && it->first != o->classIndex) ++it;
    if (it == readers.end()) {
      readers.emplace_back(o->classIndex, records::FieldReader<Paster>(kPasterFields, g.classOf(*o)));
      // emplace_back may move the vector's storage, which would leave the old iterator invalid.
      it = readers.end() - 1;
    }
    it->second.read(g, *o, album[i / kStickersPerPage][i % kStickersPerPage]);
  }
  return Result{album, {}};
}

records::Decoded<PasterAlbum> decodePasterAlbum(std::span<const uint8_t> bytes) {
  return records::decodeBytes<PasterAlbum>(bytes, [](const nrbf::Graph& g) { return decodePasterAlbum(g); });
}

std::filesystem::path pasterDataPath() { return RecordsContext::filePath(kPasterDataFile); }

records::LoadedFile<PasterAlbum> loadPasterAlbum(const std::filesystem::path& path) {
  return records::loadSaveFile<PasterAlbum>(path, [&](std::span<const uint8_t> b) {
    auto d = decodePasterAlbum(b);
    // A failed decode has no record, so the loop does not run and the error goes back unchanged.
    for (size_t k = 0; d.record && k < d.record->size(); ++k)
      for (size_t p = 0; p < (*d.record)[k].size(); ++p)
        records::applyRanges<Paster>(
            (*d.record)[k][p], kPasterFields,
            path.filename().string() + " sticker " + std::to_string(k) + "," + std::to_string(p));
    return d;
  });
}

bool savePasterAlbum(const std::filesystem::path& path, const PasterAlbum& album) {
  return records::writeSaveFile(path, encodePasterAlbum(album));
}

}  // namespace tarnvale
