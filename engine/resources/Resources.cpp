/*
 * Looks a resource path up in memory or under the root with fixed lists of extensions, and hands
 * out text, parsed JSON, sprite sizes or sound clips. json() builds on text(), so a text held in
 * memory feeds it too. The JSON and sprite caches keep failures as empty entries: such a path is
 * not tried again until clearCache(), or putText() for JSON, drops the entry. Text files are read
 * anew on each text() call, and sound misses are not cached. Keys reported through warnOnce()
 * outlive clearCache(), so a repeated failure stays quiet.
 */
#include "engine/resources/Resources.h"

#include "engine/core/JsonDepth.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Order is priority in these lists: x.json is taken before x.txt, and x.svg before x.png.
const char* const kTextExts[] = {".json", ".txt", ""};
const char* const kSpriteExts[] = {".svg", ".png"};
const char* const kSoundExts[] = {".wav", ".ogg", ".mp3"};

// The value of attribute `name` inside one tag's text, or nullopt.
std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string::npos) {
    // The name must follow white space, or "width" would be found inside "stroke-width".
    const bool startsWord = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
    size_t eq = pos + name.size();
    while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
    if (startsWord && eq < tag.size() && tag[eq] == '=') {
      size_t q = eq + 1;
      while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
      if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside.
        const size_t end = tag.find(tag[q], q + 1);
        if (end != std::string::npos) return tag.substr(q + 1, end - q - 1);
      }
    }
    pos += name.size();
  }
  return std::nullopt;
}

// A length in user units: a plain number or one ending in "px"; other units do not count.
std::optional<float> svgLength(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtof stops at the first character that is not part of the number, and what follows is taken
  // as the unit: "24px" gives 24, while "50%" and "2em" give nothing.
  const float v = std::strtof(begin, &end);
  if (end == begin) return std::nullopt;
  std::string rest(end);
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  if (!rest.empty() && rest != "px") return std::nullopt;
  // Written as a negation so that NaN is refused along with zero and negative lengths.
  if (!(v > 0)) return std::nullopt;
  return v;
}

}  // namespace

// Searches the text instead of parsing XML. Width and height count only as a pair: when either is
// absent or in a unit svgLength() refuses, the viewBox decides.
std::optional<Vec2> svgDeclaredSize(const std::string& svgText, std::string* error) {
  size_t at = 0;
  while ((at = svgText.find("<svg", at)) != std::string::npos) {
    const char next = at + 4 < svgText.size() ? svgText[at + 4] : '\0';
    // The name must end here, so a longer element name that merely begins with "svg" is passed
    // over.
    if (std::isspace(static_cast<unsigned char>(next)) || next == '>') break;
    at += 4;
  }
  if (at == std::string::npos) {
    if (error) *error = "no <svg> element";
    return std::nullopt;
  }
  const size_t close = svgText.find('>', at);
  if (close == std::string::npos) {
    if (error) *error = "the <svg> element is not closed";
    return std::nullopt;
  }
  const std::string tag = svgText.substr(at, close - at);
  const auto w = attribute(tag, "width");
  const auto h = attribute(tag, "height");
  if (w && h) {
    const auto wv = svgLength(*w), hv = svgLength(*h);
    if (wv && hv) return Vec2{*wv, *hv};
  }
  if (const auto box = attribute(tag, "viewBox")) {
    // Commas become blanks because strtof skips leading white space but not commas. "0,0,120,80"
    // then reads as four numbers, of which the last two give the size, 120 x 80.
    std::string s = *box;
    for (char& c : s)
      if (c == ',') c = ' ';
    float v[4];
    const char* p = s.c_str();
    int n = 0;
    for (; n < 4; ++n) {
      char* end = nullptr;
      v[n] = std::strtof(p, &end);
      if (end == p) break;
      p = end;
    }
    if (n == 4 && v[2] > 0 && v[3] > 0) return Vec2{v[2], v[3]};
  }
  if (error) *error = "the <svg> element has no usable width/height (in px) and no viewBox";
  return std::nullopt;
}

std::optional<Vec2> pngDeclaredSize(const std::string& bytes, std::string* error) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type, 4
  // of width and 4 of height.
  if (bytes.size() < 24) {
    if (error) *error = "too short for a PNG header";
    return std::nullopt;
  }
  for (size_t i = 0; i < 8; ++i)
    if (byte(i) != kSignature[i]) {
      if (error) *error = "not a PNG (bad signature)";
      return std::nullopt;
    }
  if (bytes.compare(12, 4, "IHDR") != 0) {
    if (error) *error = "PNG without an IHDR header chunk";
    return std::nullopt;
  }
  // PNG stores numbers with the high byte first: 00 00 02 1C is 2 * 256 + 28 = 540. Each byte is
  // widened before its shift, so the top one cannot run into a sign bit.
  auto be32 = [&](size_t i) {
    return (uint32_t{byte(i)} << 24) | (uint32_t{byte(i + 1)} << 16) | (uint32_t{byte(i + 2)} << 8) |
           uint32_t{byte(i + 3)};
  };
  const uint32_t w = be32(16), h = be32(20);
  // The largest side accepted is 65536.
  if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) {
    if (error) *error = "PNG header gives an impossible size " + std::to_string(w) + "x" + std::to_string(h);
    return std::nullopt;
  }
  return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

// Judges the text of the path alone, without asking the file system. Parts are compared whole, so
// "a/../b" is refused while "a..b" passes.
bool Resources::safePath(const std::string& path) const {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return false;
  return true;
}

std::optional<std::filesystem::path> Resources::findFile(const std::string& path,
                                                         std::initializer_list<const char*> exts) const {
  if (!safePath(path)) return std::nullopt;
  for (const char* ext : exts) {
    // The extension is appended, not swapped in, so a dot in the name stays: "v1.2" is tried as
    // "v1.2.json".
    std::filesystem::path candidate = root_ / (path + ext);
    std::error_code ec;
    // With `ec` given, a file system error counts as no match instead of throwing.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

void Resources::warnOnce(const std::string& key, const std::string& line) {
  // insert() reports true only for a key not yet in the set.
  if (reported_.insert(key).second) logWarn(line);
}

std::optional<std::string> Resources::text(const std::string& path) {
  // Memory answers before the path check, so a text stored with putText() is found even under a
  // name that findFile() would refuse.
  if (const auto it = memoryTexts_.find(path); it != memoryTexts_.end()) return it->second;
  if (!safePath(path)) {
    warnOnce("path:" + path, "resource path rejected (empty, absolute or leaving assets): \"" + path + "\"");
    return std::nullopt;
  }
  const auto file = findFile(path, {kTextExts[0], kTextExts[1], kTextExts[2]});
  if (!file) {
    warnOnce("text:" + path,
             "missing text asset \"" + path + "\" (no " + (root_ / path).string() + ".json, .txt or bare file)");
    return std::nullopt;
  }
  auto content = readFileText(*file);
  if (!content) warnOnce("text:" + path, "cannot read " + file->string());
  return content;
}

const nlohmann::json* Resources::json(const std::string& path) {
  // An entry without a value is a remembered failure and gives null at once.
  if (const auto it = jsonCache_.find(path); it != jsonCache_.end()) return it->second ? &*it->second : nullptr;
  // Made empty up front, so that every early return below leaves a remembered failure. References
  // into a std::map stay valid while other entries are added.
  auto& slot = jsonCache_[path];
  const auto content = text(path);
  if (!content) return nullptr;
  // Refused before parsing: every reader of content walks the value recursively.
  if (const size_t at = jsonTooDeepAt(*content); at != std::string::npos) {
    warnOnce("json:" + path, "malformed JSON in " + sourceName(path) + ": nested deeper than " +
                                 std::to_string(kMaxJsonNesting) + " levels at byte " + std::to_string(at));
    return nullptr;
  }
  try {
    slot = nlohmann::json::parse(*content);
  } catch (const nlohmann::json::exception& e) {
    warnOnce("json:" + path, "malformed JSON in " + sourceName(path) + ": " + e.what());
    slot.reset();
    return nullptr;
  }
  return &*slot;
}

const SpriteInfo* Resources::sprite(const std::string& path) {
  if (const auto it = spriteCache_.find(path); it != spriteCache_.end()) return it->second ? &*it->second : nullptr;
  auto& slot = spriteCache_[path];
  if (!safePath(path)) {
    warnOnce("path:" + path, "resource path rejected (empty, absolute or leaving assets): \"" + path + "\"");
    return nullptr;
  }
  const auto file = findFile(path, {kSpriteExts[0], kSpriteExts[1]});
  if (!file) {
    warnOnce("sprite:" + path, "missing sprite \"" + path + "\" (no " + (root_ / path).string() + ".svg or .png)");
    return nullptr;
  }
  SpriteInfo info;
  info.path = path;
  info.file = *file;
  info.format = file->extension() == ".png" ? SpriteInfo::Format::Png : SpriteInfo::Format::Svg;
  std::string error;
  std::optional<Vec2> size;
  if (info.format == SpriteInfo::Format::Png) {
    std::ifstream in(*file, std::ios::binary);
    // Only the header is read. gcount() cuts the buffer to what a short file really gave, so
    // pngDeclaredSize() can refuse it by length.
    std::string head(24, '\0');
    in.read(head.data(), 24);
    head.resize(static_cast<size_t>(in.gcount()));
    size = pngDeclaredSize(head, &error);
  } else if (const auto content = readFileText(*file)) {
    size = svgDeclaredSize(*content, &error);
  } else {
    error = "cannot be read";
  }
  if (!size) {
    warnOnce("sprite:" + path, "malformed sprite " + file->string() + ": " + error);
    return nullptr;
  }
  info.size = *size;
  // Filled only once the size is known; until then the entry stands for a failure.
  slot = std::move(info);
  return &*slot;
}

std::shared_ptr<const SoundClip> Resources::sound(const std::string& path) {
  if (const auto it = sounds_.find(path); it != sounds_.end()) return it->second;
  const auto file = findFile(path, {kSoundExts[0], kSoundExts[1], kSoundExts[2]});
  if (!file) {
    warnOnce("sound:" + path, "missing sound \"" + path + "\" (not registered, no file under " + root_.string() + ")");
    return nullptr;
  }
  // Only the path and the file are set here; no audio is read.
  auto clip = std::make_shared<SoundClip>();
  clip->path = path;
  clip->file = *file;
  // Shares the map with registered clips, so a later registerSound() replaces this entry while
  // holders of the old pointer keep their clip alive.
  sounds_[path] = clip;
  return clip;
}

void Resources::registerSound(const std::string& path, std::shared_ptr<const SoundClip> clip) {
  // A null clip removes the entry, and the next sound() looks for a file again.
  if (clip) sounds_[path] = std::move(clip);
  else sounds_.erase(path);
}

void Resources::putText(const std::string& path, std::string content) {
  memoryTexts_[path] = std::move(content);
  // Drops the parsed document or the remembered failure, so the next json() parses the new text.
  jsonCache_.erase(path);
  ++textGeneration_;
}

bool Resources::hasText(const std::string& path) const {
  return memoryTexts_.count(path) != 0 || findFile(path, {kTextExts[0], kTextExts[1], kTextExts[2]}).has_value();
}

bool Resources::hasSprite(const std::string& path) const {
  return findFile(path, {kSpriteExts[0], kSpriteExts[1]}).has_value();
}

bool Resources::hasSound(const std::string& path) const {
  return sounds_.count(path) != 0 || findFile(path, {kSoundExts[0], kSoundExts[1], kSoundExts[2]}).has_value();
}

bool Resources::exists(const std::string& path) const { return hasText(path) || hasSprite(path) || hasSound(path); }

std::string Resources::sourceName(const std::string& path) const {
  if (memoryTexts_.count(path)) return "in-memory asset \"" + path + "\"";
  if (const auto file = findFile(path, {kTextExts[0], kTextExts[1], kTextExts[2]})) return file->string();
  // With no file found, messages name the first candidate that was tried.
  return (root_ / path).string() + ".json";
}

void Resources::clearCache() {
  jsonCache_.clear();
  ++textGeneration_;
  // Found sprites stay: images keep pointers to them. Misses are forgotten so that a file
  // added since is found.
  std::erase_if(spriteCache_, [](const auto& entry) { return !entry.second.has_value(); });
}

}  // namespace engine
