// libFuzzer target for the save-file reader: any bytes must either read or fail with a
// message, and whatever reads must survive being written and read again unchanged, both as
// a bare graph and as each of the four records (and their JSON form for the save inspector).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/album/Paster.h"
#include "game/missions/Task.h"
#include "game/records/GameData.h"
#include "game/records/Nrbf.h"
#include "game/records/TimeInfo.h"
#include "tools/records/RecordsJson.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "records_fuzz: %s\n", what);
  std::abort();
}

// The record read from the graph must encode to bytes that decode to the same encoding.
template <class Decode, class Encode>
void checkRecord(const tarnvale::nrbf::Graph& g, Decode decode, Encode encode, const char* name) {
  const auto d = decode(g);
  if (!d.record) {
    if (d.problem.empty()) broken(name);
    return;
  }
  const std::vector<uint8_t> once = encode(*d.record);
  const auto r = tarnvale::nrbf::read(once);
  if (!r) broken(name);
  const auto again = decode(*r.graph);
  if (!again.record || encode(*again.record) != once) broken(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarnvale;
  const std::span<const uint8_t> bytes(data, size);
  const nrbf::ReadResult read = nrbf::read(bytes);
  if (!read) {
    if (read.error.message.empty()) broken("a failure without a message");
    return 0;
  }
  // The writer's form is a fixed point: written, read and written again it is the same.
  const std::vector<uint8_t> canonical = nrbf::write(*read.graph);
  const nrbf::ReadResult reread = nrbf::read(canonical);
  if (!reread) broken(("the written graph does not read: " + reread.error.describe()).c_str());
  if (nrbf::write(*reread.graph) != canonical) broken("writing is not stable");

  const nrbf::Graph& g = *read.graph;
  checkRecord(
      g, [](const nrbf::Graph& x) { return decodeGameData(x); }, encodeGameData, "GameData");
  checkRecord(
      g, [](const nrbf::Graph& x) { return decodeTimeInfo(x); }, encodeTimeInfo, "TimeInfo");
  checkRecord(
      g, [](const nrbf::Graph& x) { return decodeTaskList(x); }, encodeTaskList, "task list");
  checkRecord(
      g, [](const nrbf::Graph& x) { return decodePasterAlbum(x); }, encodePasterAlbum, "album");

  const RecordsJson json = saveFileToJson(bytes);
  if (json.json) {
    const RecordsBytes written = saveFileFromJson(*json.json);
    if (!written.bytes) broken(("dumped JSON does not write back: " + written.problem).c_str());
    const RecordsJson again = saveFileToJson(*written.bytes);
    if (!again.json || *again.json != *json.json) broken("JSON does not survive a round trip");
  } else if (json.problem.empty()) {
    broken("a JSON failure without a message");
  }
  return 0;
}
