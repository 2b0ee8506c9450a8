// tarnvale-records: the save inspector. "dump FILE" prints a save file's root record as
// JSON; "write FILE" reads such JSON on standard input and writes the file as the game does
// (keeping the version it replaces as the last good copy). "write" refuses while a game holds
// the file's data folder, unless given --force.
// Exit 0 on success, 2 on a malformed file or JSON (one line naming the problem), 3 when the
// folder is held by a running game, 1 otherwise.
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Files.h"
#include "game/records/DataFolderLock.h"
#include "game/records/RecordsConfig.h"
#include "game/records/SaveFile.h"
#include "tools/records/RecordsJson.h"

namespace {

constexpr const char* kUsage =
    "usage: tarnvale-records dump FILE    print the save file as JSON\n"
    "       tarnvale-records write [--force] FILE\n"
    "                                     write the save file from JSON on standard input;\n"
    "                                     --force writes even while a game runs on its folder\n";

int dump(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    std::cerr << "tarnvale-records: cannot read " << file.string() << ": " << ec.message() << "\n";
    return 1;
  }
  if (size > tarnvale::kMaxSaveFileBytes) {
    std::cerr << "tarnvale-records: " << file.string() << ": the file is " << size << " bytes, more than any save\n";
    return 2;
  }
  const auto bytes = engine::readFileBytes(file);
  if (!bytes) {
    std::cerr << "tarnvale-records: cannot read " << file.string() << "\n";
    return 1;
  }
  const tarnvale::RecordsJson out = tarnvale::saveFileToJson(*bytes);
  if (!out.json) {
    std::cerr << "tarnvale-records: " << file.string() << ": " << out.problem << "\n";
    return 2;
  }
  // Text from a foreign file may not be valid UTF-8; show it rather than fail.
  std::cout << out.json->dump(2, ' ', false, tarnvale::Json::error_handler_t::replace) << "\n";
  return 0;
}

int write(const std::filesystem::path& file, bool force) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (!force && tarnvale::records::DataFolderLock::isHeld(folder)) {
    std::cerr << "tarnvale-records: a game is running on " << folder.string()
              << " and would write over this file; close it first, or pass --force\n";
    return 3;
  }
  const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  tarnvale::Json json;
  try {
    json = tarnvale::Json::parse(text);
  } catch (const tarnvale::Json::parse_error& e) {
    std::cerr << "tarnvale-records: JSON: parse error at byte " << e.byte << "\n";
    return 2;
  }
  const tarnvale::RecordsBytes out = tarnvale::saveFileFromJson(json);
  if (!out.bytes) {
    std::cerr << "tarnvale-records: " << out.problem << "\n";
    return 2;
  }
  std::string error;
  engine::AtomicWriteOptions options;
  options.keepPreviousAs = tarnvale::records::lastGoodPath(file);
  if (!engine::writeFileAtomic(file, *out.bytes, &error, options)) {
    std::cerr << "tarnvale-records: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "dump") return dump(args[1]);
  if (args.size() == 2 && args[0] == "write") return write(args[1], false);
  if (args.size() == 3 && args[0] == "write" && args[1] == "--force") return write(args[2], true);
  std::cerr << kUsage;
  return 1;
}
