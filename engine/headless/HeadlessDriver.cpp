/*
 * Steps an engine on request and reads its scene back as text or JSON. runScript() splits each
 * line into words and maps them to driver or engine calls: waits and drags go through frame(),
 * which steps the engine, while taps and typing only hand over input and run no frame. Checks read
 * a node's value as a string through field() and compare it with sameValue(), which allows numbers
 * a small tolerance. A failed check is remembered in the result and the script goes on, while a
 * malformed line returns at once.
 */
#include "engine/headless/HeadlessDriver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/resources/JsonFields.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using jsonfields::tidy;
using nlohmann::json;

// Prints three decimals, then strips trailing zeros and a bare point: 1.500 becomes "1.5" and
// 2.000 becomes "2". The zeros of 100 survive because stripping stops at the point. A tiny
// negative that rounds to "-0.000" ends as "0".
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(tidy(v)));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

const char* boolText(bool b) { return b ? "true" : "false"; }

}  // namespace

// Adds to carry_ and runs the whole frames it holds. At 60 steps per second 0.025 s is 1.5 frames:
// the first call runs 1 and keeps about 0.0083 s, and a second such call runs 2.
int HeadlessDriver::advance(float seconds) {
  // The negated test also refuses NaN, which would otherwise stay in carry_ for good.
  if (!(seconds > 0)) return 0;
  carry_ += seconds;
  // A little slack so that 0.7 s (not exact in binary) is still 42 frames.
  const int frames = static_cast<int>(std::floor(carry_ * kStepsPerSecond + 1e-3));
  // The slack can round up to a frame that is not quite covered, which would leave a tiny negative
  // remainder; the clamp makes it 0.
  carry_ = std::max(0.0, carry_ - frames / static_cast<double>(kStepsPerSecond));
  for (int i = 0; i < frames; ++i) frame();
  return frames;
}

void HeadlessDriver::frame() {
  // Answers on their way from other threads arrive before the frame, as if the network were
  // instant: a script or test sees the same frames on every run. Bounded by the client's own
  // timeouts; the windowed game never waits here.
  engine_.mainThread()->waitForWork(std::chrono::seconds(20));
  // The step length is fixed however long the wait above took, so a slow answer does not stretch
  // game time.
  engine_.step(kFrameSeconds);
}

// Handlers run inside this call but no frame does, so anything they start that needs time shows
// only after a later advance() or frame().
bool HeadlessDriver::tap(const std::string& path) { return engine_.input().tapNode(path); }

bool HeadlessDriver::tap(Vec2 canvasPoint) { return engine_.input().tap(canvasPoint); }

// Runs one frame after the press and one after each move: the default 0.2 s gives 12 moves and 13
// frames. No frame follows the release. A path that stays within Input::kDragThreshold never
// becomes a drag and can end as a click.
void HeadlessDriver::drag(Vec2 from, Vec2 to, float seconds) {
  Input& input = engine_.input();
  // At least one move, so a zero or negative duration still reaches the end point and cannot
  // divide by zero below.
  const int frames = std::max(1, static_cast<int>(std::lround(seconds * kStepsPerSecond)));
  input.pointerDown(from);
  frame();
  for (int i = 1; i <= frames; ++i) {
    // Counting from 1 makes k exactly 1 on the last move, so the pointer is already at `to` when
    // it is released.
    const float k = static_cast<float>(i) / static_cast<float>(frames);
    input.pointerMove({lerp(from.x, to.x, k), lerp(from.y, to.y, k)});
    frame();
  }
  input.pointerUp(to);
}

// Uses the same lookup as tap by path, so a script's checks and taps resolve a path to the same
// node.
Node* HeadlessDriver::find(const std::string& path) const { return engine_.input().findNode(path); }

// Recurses through the subtree. Inactive nodes are included with "active" false, but children
// waiting to be destroyed are left out. Keys for image, text and button appear only when the node
// has that component.
json HeadlessDriver::dumpNode(const Node& node) const {
  json j = {{"name", node.name()},
            {"active", node.activeSelf()},
            {"position", json::array({tidy(node.localPosition().x), tidy(node.localPosition().y)})},
            {"scale", json::array({tidy(node.localScale().x), tidy(node.localScale().y)})},
            {"rotation", tidy(node.localEuler().z)},
            {"alpha", tidy(node.color().a)},
            {"size", jsonfields::writeVec2(node.size())}};
  const Vec3 e = node.localEuler();
  // Written only for a node turned about x or y; the plain z turn is already in "rotation".
  if (e.x != 0 || e.y != 0) j["euler"] = jsonfields::writeVec3(e);
  if (const auto* image = node.getComponent<Image>()) {
    j["sprite"] = image->sprite();
    j["fill"] = tidy(image->fillAmount());
  }
  if (const auto* text = node.getComponent<Text>()) j["text"] = text->text();
  if (const auto* button = node.getComponent<Button>()) j["interactable"] = button->interactable();
  json children = json::array();
  for (const Node* child : node.children())
    if (!child->destroyPending()) children.push_back(dumpNode(*child));
  j["children"] = std::move(children);
  return j;
}

json HeadlessDriver::dumpTree() const {
  json roots = json::array();
  for (const Node* root : engine_.world().roots())
    if (!root->destroyPending()) roots.push_back(dumpNode(*root));
  return {{"scene", engine_.scenes().current()}, {"roots", std::move(roots)}};
}

std::optional<std::string> HeadlessDriver::field(const std::string& path, const std::string& name) const {
  const Node* n = find(path);
  // Answered before the null check, since a missing node is a valid result here and not an error.
  if (name == "exists") return boolText(n != nullptr);
  if (!n) return std::nullopt;
  if (name == "active") return boolText(n->activeSelf());
  if (name == "activeInHierarchy") return boolText(n->activeInHierarchy());
  if (name == "x") return number(n->localPosition().x);
  if (name == "y") return number(n->localPosition().y);
  if (name == "worldx") return number(n->worldPosition().x);
  if (name == "worldy") return number(n->worldPosition().y);
  if (name == "scale") {
    const Vec3 s = n->localScale();
    // Nearly equal axes give one number. Otherwise the "x,y" pair does not parse as a single
    // number, so sameValue() compares it as exact text.
    return std::fabs(s.x - s.y) < 1e-4f ? number(s.x) : number(s.x) + "," + number(s.y);
  }
  if (name == "rotation") return number(n->localEuler().z);
  if (name == "alpha") return number(n->color().a);
  if (name == "width") return number(n->size().x);
  if (name == "height") return number(n->size().y);
  if (name == "children") return std::to_string(n->childCount());
  if (name == "sibling") return std::to_string(n->siblingIndex());
  if (name == "sprite") {
    const auto* image = n->getComponent<Image>();
    // A node without the component gives an empty string, not nullopt, so a script can check for
    // it with "" as the value.
    return image ? image->sprite() : std::string();
  }
  if (name == "fill") {
    const auto* image = n->getComponent<Image>();
    return image ? number(image->fillAmount()) : std::string();
  }
  if (name == "text") {
    const auto* text = n->getComponent<Text>();
    return text ? text->text() : std::string();
  }
  if (name == "interactable") {
    const auto* button = n->getComponent<Button>();
    return button ? boolText(button->interactable()) : std::string();
  }
  return std::nullopt;
}

namespace {

// Splits a script line into words; "double quotes" keep spaces inside one word.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    // Starts a comment only where a word would begin; in "a#b" it is part of the word.
    if (line[i] == '#') break;
    std::string word;
    // A quote counts only at the start of a word, and there is no escape for a quote inside. An
    // empty pair "" yields an empty word, which lets `expect` compare with nothing.
    if (line[i] == '"') {
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        error = "unclosed quote";
        return false;
      }
      word = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

bool toFloat(const std::string& s, float& out) {
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // The whole string must be a finite number: "1.5x", "inf" and "nan" fail, and `out` is then left
  // untouched.
  if (s.empty() || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Compares as numbers when both sides parse, so "0.333" matches 0.33 and "1" matches 1.0; anything
// else must be equal character for character.
bool sameValue(const std::string& got, const std::string& want) {
  float a, b;
  if (toFloat(got, a) && toFloat(want, b)) return std::fabs(a - b) <= 0.01f;
  return got == want;
}

}  // namespace

int runScript(HeadlessDriver& driver, std::istream& script, std::ostream& dumps, const std::string& scriptName,
              const ShotHook& shot) {
  int result = 0;
  // The line of the last failed `expect` since the last shot: a picture after it would not
  // show what the script claims, so it is not taken.
  int failedCheck = 0;
  int lineNo = 0;
  std::string line;
  std::vector<std::string> w;
  while (std::getline(script, line)) {
    ++lineNo;
    const std::string at = scriptName + ":" + std::to_string(lineNo) + ": ";
    std::string error;
    if (!splitWords(line, w, error)) {
      logError(at + error);
      return 2;
    }
    if (w.empty()) continue;
    const std::string& cmd = w[0];
    // Logs the expected form and yields 2, so `return bad(...)` ends the whole script at this
    // line.
    auto bad = [&](const std::string& usage) {
      logError(at + "usage: " + usage);
      return 2;
    };
    float f[5] = {};
    if (cmd == "tap") {
      if (w.size() != 2) return bad("tap PATH");
      // Looked up here as well because driver.tap() also returns false for a covered node, while
      // only a missing or inactive one sets the result to 1.
      const Node* n = driver.find(w[1]);
      if (!n || !n->activeInHierarchy()) {
        logWarn(at + "tap " + w[1] + ": " + (n ? "node is not active" : "no such node"));
        result = std::max(result, 1);
        continue;
      }
      driver.tap(w[1]);
    } else if (cmd == "tapat") {
      if (w.size() != 3 || !toFloat(w[1], f[0]) || !toFloat(w[2], f[1])) return bad("tapat X Y");
      driver.tap(Vec2{f[0], f[1]});
    } else if (cmd == "drag") {
      // The upper limit also keeps f[i - 1] within its five slots: four coordinates and the
      // seconds.
      if (w.size() < 5 || w.size() > 6) return bad("drag X1 Y1 X2 Y2 [SECONDS]");
      f[4] = 0.2f;
      for (size_t i = 1; i < w.size(); ++i)
        if (!toFloat(w[i], f[i - 1])) return bad("drag X1 Y1 X2 Y2 [SECONDS]");
      driver.drag({f[0], f[1]}, {f[2], f[3]}, f[4]);
    } else if (cmd == "type") {
      if (w.size() < 2) return bad("type TEXT");
      std::string text = w[1];
      // Words are joined with single spaces, so a run of spaces survives only inside quotes.
      for (size_t i = 2; i < w.size(); ++i) text += " " + w[i];
      driver.engine().input().typeText(text);
    } else if (cmd == "wait") {
      if (w.size() != 2 || !toFloat(w[1], f[0]) || f[0] < 0) return bad("wait SECONDS");
      driver.advance(f[0]);
    } else if (cmd == "timescale") {
      if (w.size() != 2 || !toFloat(w[1], f[0]) || f[0] < 0) return bad("timescale S");
      driver.engine().setTimeScale(f[0]);
    } else if (cmd == "dump") {
      if (w.size() > 2) return bad("dump [PATH]");
      if (w.size() == 1) {
        dumps << driver.dumpTree().dump() << '\n';
      } else if (const Node* n = driver.find(w[1])) {
        dumps << driver.dumpNode(*n).dump() << '\n';
      } else {
        logWarn(at + "dump " + w[1] + ": no such node");
        result = std::max(result, 1);
      }
    } else if (cmd == "expect") {
      if (w.size() < 4) return bad("expect PATH FIELD VALUE");
      std::string want = w[3];
      for (size_t i = 4; i < w.size(); ++i) want += " " + w[i];
      const auto got = driver.field(w[1], w[2]);
      if (!got) {
        logWarn(at + "expect " + w[1] + " " + w[2] + ": " +
                (driver.find(w[1]) ? "unknown field \"" + w[2] + "\"" : std::string("no such node")));
        result = std::max(result, 1);
        // Holds back the next shot; passing checks in between do not clear it.
        failedCheck = lineNo;
      } else if (!sameValue(*got, want)) {
        logWarn(at + "expect " + w[1] + " " + w[2] + ": got \"" + *got + "\", want \"" + want + "\"");
        result = std::max(result, 1);
        failedCheck = lineNo;
      }
    } else if (cmd == "shot") {
      if (w.size() != 2 || w[1].empty()) return bad("shot FILE");
      // Without a renderer the rest of the script still checks what it can.
      if (failedCheck) {
        logWarn(at + "shot " + w[1] + ": not taken, the check on line " + std::to_string(failedCheck) +
                " failed, so the picture would not show what the script says");
        result = std::max(result, 1);
      } else if (!shot) {
        logWarn(at + "shot " + w[1] + ": no renderer in this run (use --screenshot with --script)");
        result = std::max(result, 1);
      } else if (!shot(w[1])) {
        logWarn(at + "shot " + w[1] + ": not written");
        result = std::max(result, 1);
      }
      failedCheck = 0;
    } else {
      logError(at + "unknown command \"" + cmd + "\"");
      return 2;
    }
  }
  return result;
}

}  // namespace engine
