/*
 * Keeps the process-wide overrides for folder, clock and write options, and resolves each request
 * against them. Folder and clock are looked up anew on each call, override first and then the
 * running engine, so a change takes effect at the next save or load.
 */
#include "game/records/RecordsContext.h"

#include "engine/Engine.h"
#include "game/records/SaveFile.h"

namespace tarnvale {
namespace {

struct ContextState {
  std::optional<std::filesystem::path> folder;
  const engine::LocalClock* clock = nullptr;
  engine::AtomicWriteOptions writeOptions;
};

// Built on first use, so a setter may run before main without depending on initialization order.
ContextState& state() {
  static ContextState s;
  return s;
}

}  // namespace

void RecordsContext::setDataFolder(std::filesystem::path folder) { state().folder = std::move(folder); }
void RecordsContext::setClock(const engine::LocalClock* clock) { state().clock = clock; }
void RecordsContext::setWriteOptions(engine::AtomicWriteOptions options) { state().writeOptions = options; }

void RecordsContext::reset() {
  state() = ContextState{};
  records::forgetGuardedFiles();
}

std::optional<std::filesystem::path> RecordsContext::dataFolder() {
  std::filesystem::path folder;
  // An override that holds an empty path still wins over the engine and ends as nullopt below,
  // which keeps records in memory.
  if (state().folder) folder = *state().folder;
  else if (engine::Engine::hasCurrent()) folder = engine::Engine::current().dataFolder().path();
  if (folder.empty()) return std::nullopt;
  return folder;
}

const engine::LocalClock& RecordsContext::clock() {
  if (state().clock) return *state().clock;
  if (engine::Engine::hasCurrent()) return engine::Engine::current().localClock();
  static const engine::SystemLocalClock system;
  return system;
}

const engine::AtomicWriteOptions& RecordsContext::writeOptions() { return state().writeOptions; }

std::filesystem::path RecordsContext::filePath(std::string_view name) {
  const auto folder = dataFolder();
  // readSaveFile and writeSaveFile both take the empty path to mean there is no disk to use.
  if (!folder) return {};
  // The folder path followed by "/" and the name, as the files have always been found.
  return std::filesystem::path(folder->string() + "/" + std::string(name));
}

}  // namespace tarnvale
