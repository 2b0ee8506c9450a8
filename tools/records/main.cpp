// tarnvale-records: the save inspector. "dump FILE" prints a save file's root record as
// JSON; "write FILE" reads such JSON on standard input and writes the file as the game does.
// Exit 0 on success, 2 on a malformed file or JSON (one line naming the problem), 1 otherwise.
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/Files.h"
#include "game/records/RecordsConfig.h"
#include "tools/records/RecordsJson.h"

namespace {

constexpr const char* kUsage =
    "usage: tarnvale-records dump FILE    print the save file as JSON\n"
    "       tarnvale-records write FILE   write the save file from JSON on standard input\n";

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

int write(const std::filesystem::path& file) {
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
  if (!engine::writeFileAtomic(file, *out.bytes, &error)) {
    std::cerr << "tarnvale-records: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << kUsage;
    return 1;
  }
  const std::string command = argv[1];
  if (command == "dump") return dump(argv[2]);
  if (command == "write") return write(argv[2]);
  std::cerr << kUsage;
  return 1;
}
