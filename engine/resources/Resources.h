// Assets by resource path under the assets root: text assets ("Maps/map37" is
// assets/Maps/map37.json, .txt or the bare name), JSON documents, sprite descriptors
// (assets/<path>.svg or .png: existence and native size; the renderer loads the pixels)
// and sound clips (registered in code, or assets/<path>.wav / .ogg).
// A missing resource is logged once (one line naming it) and yields an empty result; a
// malformed file is logged once with the file and what is wrong with it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/resources/SoundClip.h"

namespace engine {

/// What the engine knows of a sprite; the renderer loads `file`.
struct SpriteInfo {
  enum class Format { Svg, Png };
  std::string path;            ///< resource path, "card/hei_12"
  std::filesystem::path file;  ///< assets/card/hei_12.svg
  Format format = Format::Svg;
  Vec2 size;  ///< declared size in canvas points (SVG width/height, PNG pixels)
};

class Resources {
 public:
  explicit Resources(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }

  /// The text of a text asset, or nullopt (logged once) when there is none.
  std::optional<std::string> text(const std::string& path);
  /// A text asset parsed as JSON; null when missing or malformed (logged once). The
  /// document is cached and stays valid until clearCache().
  const nlohmann::json* json(const std::string& path);
  /// The sprite at `path`, or null when missing or unreadable (logged once). Cached; the
  /// pointer stays valid as long as the Resources (images hold on to it).
  const SpriteInfo* sprite(const std::string& path);
  /// The sound at `path`: a registered clip first, else a file; null when neither (logged once).
  std::shared_ptr<const SoundClip> sound(const std::string& path);

  /// Makes a clip made in code answer for `path` ("Audios/button").
  void registerSound(const std::string& path, std::shared_ptr<const SoundClip> clip);
  /// A text asset held in memory, answering before the files (generated content, tests).
  void putText(const std::string& path, std::string text);

  /// Quiet existence tests (no log line).
  bool hasText(const std::string& path) const;
  bool hasSprite(const std::string& path) const;
  bool hasSound(const std::string& path) const;
  /// Any kind of resource at `path`.
  bool exists(const std::string& path) const;

  /// Where the text asset at `path` comes from, for messages: the file, or "in-memory asset".
  std::string sourceName(const std::string& path) const;

  /// Forgets cached documents and sprites that were missing (after assets changed on disk).
  void clearCache();
  /// Changes whenever a text asset may have changed (putText, clearCache): what was made
  /// from the texts before is to be made again.
  uint64_t textGeneration() const { return textGeneration_; }

  /// Writes `line` as a warning the first time `key` is reported. Used for missing and
  /// malformed resources so that a frame loop does not repeat the same line.
  void warnOnce(const std::string& key, const std::string& line);

 private:
  std::optional<std::filesystem::path> findFile(const std::string& path, std::initializer_list<const char*> exts) const;
  bool safePath(const std::string& path) const;

  std::filesystem::path root_;
  std::map<std::string, std::string> memoryTexts_;
  std::map<std::string, std::optional<nlohmann::json>> jsonCache_;
  std::map<std::string, std::optional<SpriteInfo>> spriteCache_;
  std::map<std::string, std::shared_ptr<const SoundClip>> sounds_;
  std::set<std::string> reported_;
  uint64_t textGeneration_ = 0;
};

/// Native size of an SVG document from its width/height attributes (or its viewBox);
/// nullopt with `error` filled when it has neither. Exposed for tests.
std::optional<Vec2> svgDeclaredSize(const std::string& svgText, std::string* error);
/// Width and height of a PNG from its header; nullopt with `error` when it is not a PNG.
std::optional<Vec2> pngDeclaredSize(const std::string& bytes, std::string* error);

}  // namespace engine
