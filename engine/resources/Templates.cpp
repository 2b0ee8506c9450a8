/*
 * Turns JSON descriptions into live node trees and live trees back into JSON. A request by path
 * first goes through Parser, which checks the description and folds included templates and clip
 * files into a plain NodeDesc tree; Builder then makes the nodes and afterwards adds their
 * components. The parsed tree is kept per path and reused until the text generation of Resources
 * moves on. Copying a live node takes the long way round: describe() writes it as JSON, which is
 * parsed and built like an inline description. Parsing comes before building so that a bad
 * description fails while no node exists yet.
 */
#include "engine/resources/Templates.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Effects.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using nlohmann::json;
using namespace jsonfields;

// Limits includes only: children pass `depth` on unchanged, and an include adds one. Includes at
// depths 0 to 15 are followed and one at depth 16 is refused, so a template that includes itself
// at its root stops there.
constexpr int kMaxNesting = 16;
// Nodes inside nodes, across children and included templates together: the parse and the
// build both recurse once per level, so a hostile file must not set the depth.
constexpr int kMaxNodeLevels = 48;

std::map<std::string, ComponentFactory>& factories() {
  static std::map<std::string, ComponentFactory> registry;
  return registry;
}

// Remembers which game components a node got from its template and with what, so that a
// copy of the node can be made the same way.
class TemplateOrigin final : public Component {
 public:
  // The pointer serves only as an identity: describe() compares it with the live components and
  // does not follow it. `params` is the whole JSON object, with "type", so it can go straight back
  // into a description.
  struct Entry {
    const Component* component;
    json params;
  };
  std::vector<Entry> entries;
};

// `params` keeps the raw object, which Builder reads again for each instance. Clips and particle
// settings are converted during the parse, so their errors reject the template, and the instances
// built from it share the same immutable clips.
struct ComponentDesc {
  std::string type;
  json params;
  bool enabled = true;
  std::vector<std::shared_ptr<const AnimationClip>> clips;  // Animator
  std::optional<ParticleSettings> particles;                // Particles with inline settings
};

// The initial values are what a node gets for fields its JSON leaves out. A node with an include
// is filled twice, first by the included template and then by its own fields, so the second pass
// must leave absent fields alone.
struct NodeDesc {
  std::string name;
  bool active = true;
  Vec3 position{};
  Vec3 rotation{};
  Vec3 scale{1, 1, 1};
  Vec2 size{};
  Vec2 pivot{0.5f, 0.5f};
  Color color{};
  std::vector<ComponentDesc> components;
  std::vector<NodeDesc> children;
};

// A key outside this set fails the whole template, so a misspelt field is reported instead of
// ignored. A new node field needs an entry here and a read in nodeBody().
const std::set<std::string> kNodeKeys = {"name",  "active", "position", "rotation",   "scale",    "size",
                                         "pivot", "color",  "alpha",    "components", "children", "template"};

// Fields allowed per engine component, besides "type" and "enabled". A new engine component needs
// four things in step: an entry here, type checks in Parser::component(), a branch in
// Builder::builtin() and, to be copied by clone(), one in describeComponent().
const std::map<std::string, std::set<std::string>> kBuiltinKeys = {
    {"Image", {"sprite", "fill", "raycast", "nativeSize"}},
    {"Text", {"text", "fontSize", "align", "bold", "raycast"}},
    {"Button", {"interactable"}},
    {"InputBlocker", {"fullScreen"}},
    {"ScrollView", {"axis", "content", "contentSize", "position", "clip", "inertia", "deceleration"}},
    {"Animator", {"clips", "clipsFrom", "autoPlay", "loop"}},
    {"Particles", {"effect", "settings"}},
};

bool ignoredKey(const std::string& key) { return !key.empty() && (key[0] == '_' || key == "comment"); }

// Fills NodeDesc trees without touching the world. `where` grows along the way, so a message can
// point at "children[2].components[0]", and an include adds its path in brackets.
class Parser {
 public:
  explicit Parser(Resources& resources) : resources_(resources) {}

  bool node(const json& j, NodeDesc& out, const std::string& where, int depth, std::string& error) {
    if (levels_ >= kMaxNodeLevels)
      return fail(error, where, "nodes nest deeper than " + std::to_string(kMaxNodeLevels) + " levels");
    ++levels_;
    const bool ok = nodeBody(j, out, where, depth, error);
    --levels_;
    return ok;
  }

  // "Prefabs/reward" gives "reward", and a path without a slash is returned whole. It supplies
  // names for template roots that have none.
  static std::string lastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }

 private:
  bool nodeBody(const json& j, NodeDesc& out, const std::string& where, int depth, std::string& error) {
    if (!j.is_object()) return fail(error, where, "a node must be an object");
    // The include is read first, into the same `out`, so the fields below override it and the
    // components and children below are appended after its own. Reading it later would let the
    // included template win.
    if (const auto it = j.find("template"); it != j.end()) {
      if (!it->is_string()) return fail(error, where, "\"template\" must be a resource path");
      const std::string path = it->get<std::string>();
      if (depth >= kMaxNesting)
        return fail(error, where, "templates nest too deep (does \"" + path + "\" include itself?)");
      const json* nested = resources_.json(path);
      if (!nested) return fail(error, where, "nested template \"" + path + "\" is missing or not valid JSON");
      if (!node(*nested, out, where + "(" + path + ")", depth + 1, error)) return false;
      if (out.name.empty()) out.name = lastPart(path);
    }
    for (const auto& [key, value] : j.items())
      if (!kNodeKeys.count(key) && !ignoredKey(key)) return fail(error, where, "unknown field \"" + key + "\"");
    // The chain stops at the first bad field, so `error` still holds that field's message. "alpha"
    // comes after "color" so that it replaces the alpha the color brought.
    bool ok = optionalString(j, "name", out.name, error) && optionalBool(j, "active", out.active, error) &&
              readMember(j, "position", out.position, error,
                         [](const json& v, Vec3& o, std::string& e) { return readVec3(v, o, e); }) &&
              readMember(j, "scale", out.scale, error,
                         [](const json& v, Vec3& o, std::string& e) { return readVec3(v, o, e); }) &&
              readMember(j, "rotation", out.rotation, error,
                         [](const json& v, Vec3& o, std::string& e) {
                           // Writes z alone: over an included rotation of (10, 20, 0), a plain 45
                           // gives (10, 20, 45).
                           if (v.is_number()) return readFloat(v, o.z, e);  // a plain angle turns in the screen plane
                           return readVec3(v, o, e);
                         }) &&
              readMember(j, "size", out.size, error, readVec2) && readMember(j, "pivot", out.pivot, error, readVec2) &&
              readMember(j, "color", out.color, error, readColor) && optionalFloat(j, "alpha", out.color.a, error);
    if (!ok) return fail(error, where, error);
    if (const auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) return fail(error, where, "\"components\" must be an array");
      for (size_t i = 0; i < it->size(); ++i) {
        ComponentDesc desc;
        if (!component((*it)[i], desc, where + "components[" + std::to_string(i) + "]", error)) return false;
        out.components.push_back(std::move(desc));
      }
    }
    if (const auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) return fail(error, where, "\"children\" must be an array");
      for (size_t i = 0; i < it->size(); ++i) {
        NodeDesc child;
        if (!node((*it)[i], child, where + "children[" + std::to_string(i) + "].", depth, error)) return false;
        if (child.name.empty()) child.name = "node";
        out.children.push_back(std::move(child));
      }
    }
    return true;
  }

  // Returns false so that callers can report and leave in one statement. `what` may be `error`
  // itself: the new text is complete before it is assigned.
  static bool fail(std::string& error, const std::string& where, const std::string& what) {
    error = (where.empty() ? std::string("root") : where) + ": " + what;
    return false;
  }

  // Builder reads these fields with json::value() and get(), which throw on a value of the wrong
  // type. The type checks here keep that from happening, so a field read there must be checked
  // here.
  bool component(const json& j, ComponentDesc& out, const std::string& where, std::string& error) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      return fail(error, where, "a component must be an object with a \"type\"");
    out.type = j["type"].get<std::string>();
    out.params = j;
    if (!optionalBool(j, "enabled", out.enabled, error)) return fail(error, where, error);
    const auto builtin = kBuiltinKeys.find(out.type);
    // The fields of a game component are not checked here but by its factory. If the factory
    // refuses them at build time, that component is skipped with a warning while the rest of the
    // tree stands.
    if (builtin == kBuiltinKeys.end()) {
      if (!Templates::hasComponentType(out.type))
        return fail(error, where, "unknown component type \"" + out.type + "\"");
      return true;
    }
    for (const auto& [key, value] : j.items())
      if (key != "type" && key != "enabled" && !builtin->second.count(key) && !ignoredKey(key))
        return fail(error, where, out.type + ": unknown field \"" + key + "\"");
    std::string s;
    float f = 0;
    bool b = false;
    int n = 0;
    bool ok = true;
    if (out.type == "Image") {
      ok = optionalString(j, "sprite", s, error) && optionalFloat(j, "fill", f, error) &&
           optionalBool(j, "raycast", b, error) && optionalBool(j, "nativeSize", b, error);
    } else if (out.type == "Text") {
      ok = optionalString(j, "text", s, error) && optionalInt(j, "fontSize", n, error) &&
           optionalBool(j, "bold", b, error) && optionalBool(j, "raycast", b, error) &&
           optionalString(j, "align", s, error);
      // "align" is read last because `s` is shared with "text"; here it still holds the alignment.
      if (ok && j.contains("align") && s != "left" && s != "center" && s != "right") {
        error = "\"align\" must be \"left\", \"center\" or \"right\"";
        ok = false;
      }
    } else if (out.type == "Button") {
      ok = optionalBool(j, "interactable", b, error);
    } else if (out.type == "InputBlocker") {
      ok = optionalBool(j, "fullScreen", b, error);
    } else if (out.type == "ScrollView") {
      ok = optionalString(j, "axis", s, error) && optionalString(j, "content", s, error) &&
           optionalFloat(j, "contentSize", f, error) && optionalFloat(j, "position", f, error) &&
           optionalBool(j, "clip", b, error) && optionalBool(j, "inertia", b, error) &&
           optionalFloat(j, "deceleration", f, error);
      // `s` may hold "content" by now, so the axis is compared in the JSON itself.
      if (ok && j.contains("axis") && j["axis"] != "horizontal" && j["axis"] != "vertical") {
        error = "\"axis\" must be \"horizontal\" or \"vertical\"";
        ok = false;
      }
    } else if (out.type == "Animator") {
      ok = optionalString(j, "autoPlay", s, error) && optionalBool(j, "loop", b, error) && clips(j, out, error);
    } else if (out.type == "Particles") {
      ok = optionalString(j, "effect", s, error);
      if (ok && j.contains("settings")) {
        out.particles = ParticleSettings::fromJson(j["settings"], error);
        ok = out.particles.has_value();
        if (!ok) error = "\"settings\": " + error;
      } else if (ok && !j.contains("effect")) {
        error = "needs an \"effect\" path or inline \"settings\"";
        ok = false;
      }
    }
    return ok || fail(error, where, out.type + ": " + error);
  }

  bool clipSet(const json& set, const std::string& from, ComponentDesc& out, std::string& error) {
    if (!set.is_object()) {
      error = from + " must be an object of clips by name";
      return false;
    }
    for (const auto& [name, clipJson] : set.items()) {
      auto clip = AnimationClip::fromJson(name, clipJson, error);
      if (!clip) {
        error = from + ": " + error;
        return false;
      }
      out.clips.push_back(std::make_shared<const AnimationClip>(std::move(*clip)));
    }
    return true;
  }

  bool clips(const json& j, ComponentDesc& out, std::string& error) {
    if (const auto it = j.find("clipsFrom"); it != j.end()) {
      std::vector<std::string> paths;
      if (it->is_string()) paths.push_back(it->get<std::string>());
      else if (it->is_array())
        for (const json& p : *it)
          if (p.is_string()) paths.push_back(p.get<std::string>());
      if (paths.empty()) {
        error = "\"clipsFrom\" must be a resource path or a list of them";
        return false;
      }
      for (const std::string& path : paths) {
        const json* set = resources_.json(path);
        if (!set) {
          error = "clip file \"" + path + "\" is missing or not valid JSON";
          return false;
        }
        if (!clipSet(*set, "clip file \"" + path + "\"", out, error)) return false;
      }
    }
    if (const auto it = j.find("clips"); it != j.end() && !clipSet(*it, "\"clips\"", out, error)) return false;
    return true;
  }

  Resources& resources_;
  // Nodes open on the current branch, counted across includes, which `depth` does not do. If each
  // template includes the next in a grandchild, an include costs three levels, so the 16th would
  // reach level 1 + 16 * 3 = 49 and the limit of 48 stops it first.
  int levels_ = 0;
};

// Builds one tree. It is filled by position, so the order of the fields matters. `created` points
// into the NodeDesc tree and `source` is a reference, so the descriptions and the string must stay
// put until addAll() returns.
struct Builder {
  Engine& engine;
  World& world;
  const std::string& source;
  std::vector<std::pair<Node*, const NodeDesc*>> created;

  // Makes the nodes and sets their fields, but adds no component. Parents come before their
  // children in `created`: for A with children B and C, and D below B, the order is A, B, D, C,
  // and both component passes follow it.
  Node* nodes(const NodeDesc& desc, Node* parent) {
    Node* n = world.createNode(desc.name, parent);
    n->setActive(desc.active);
    n->setLocalPosition(desc.position);
    n->setLocalEuler(desc.rotation);
    n->setLocalScale(desc.scale);
    n->setSize(desc.size);
    n->setPivot(desc.pivot);
    n->setColor(desc.color);
    created.emplace_back(n, &desc);
    for (const NodeDesc& child : desc.children) nodes(child, n);
    return n;
  }

  void problem(const Node& n, const std::string& type, const std::string& what) {
    logWarn("template " + source + ": node \"" + n.path() + "\": " + type + ": " + what);
  }

  // Engine widgets go on every node of the tree first, game components after them, so a
  // window's controller finds its buttons and texts already there in awake().
  void components(Node& n, const NodeDesc& desc, bool gamePass) {
    for (const ComponentDesc& c : desc.components) {
      const bool isBuiltin = kBuiltinKeys.count(c.type) != 0;
      if (isBuiltin == gamePass) continue;
      Component* added = isBuiltin ? builtin(n, c) : game(n, c);
      if (added && !c.enabled) added->setEnabled(false);
    }
  }

  void addAll() {
    for (const auto& [n, desc] : created) components(*n, *desc, false);
    for (const auto& [n, desc] : created) components(*n, *desc, true);
  }

  Component* game(Node& n, const ComponentDesc& c) {
    const auto it = factories().find(c.type);
    if (it == factories().end()) return nullptr;  // checked while parsing
    std::string error;
    Component* added = it->second(n, c.params, error);
    if (!added) {
      problem(n, c.type, error.empty() ? "could not be created" : error);
      return nullptr;
    }
    auto* origin = n.getComponent<TemplateOrigin>();
    if (!origin) origin = n.addComponent<TemplateOrigin>();
    origin->entries.push_back({added, c.params});
    return added;
  }

  Component* builtin(Node& n, const ComponentDesc& c) {
    const json& j = c.params;
    if (c.type == "Image") {
      auto* image = n.addComponent<Image>();
      image->setFillAmount(j.value("fill", 1.0f));
      image->setRaycastTarget(j.value("raycast", true));
      image->setSprite(j.value("sprite", std::string()));
      if (j.value("nativeSize", false)) image->setNativeSize();
      return image;
    }
    if (c.type == "Text") {
      auto* text = n.addComponent<Text>(j.value("text", std::string()), j.value("fontSize", 32));
      const std::string align = j.value("align", std::string("center"));
      text->setAlignment(align == "left" ? TextAlign::Left : align == "right" ? TextAlign::Right : TextAlign::Center);
      text->setBold(j.value("bold", false));
      text->setRaycastTarget(j.value("raycast", false));
      return text;
    }
    if (c.type == "Button") {
      auto* button = n.addComponent<Button>();
      button->setInteractable(j.value("interactable", true));
      return button;
    }
    if (c.type == "InputBlocker") {
      auto* blocker = n.addComponent<InputBlocker>();
      blocker->setFullScreen(j.value("fullScreen", false));
      return blocker;
    }
    if (c.type == "ScrollView") {
      auto* view = n.addComponent<ScrollView>(
          j.value("axis", std::string("horizontal")) == "vertical" ? ScrollAxis::Vertical : ScrollAxis::Horizontal);
      view->setClipping(j.value("clip", true));
      view->setInertia(j.value("inertia", true));
      view->setDecelerationRate(j.value("deceleration", 0.135f));
      if (j.contains("content")) {
        const std::string path = j["content"].get<std::string>();
        // The path is relative to this node, and the whole tree exists by now. An empty path makes
        // find() return the node itself, which cannot be its own content and is reported the same
        // way.
        Node* content = n.find(path);
        if (!content || content == &n) problem(n, "ScrollView", "content \"" + path + "\" not found below the node");
        else view->setContent(content);
      }
      if (j.contains("contentSize")) view->setContentSize(j["contentSize"].get<float>());
      if (j.contains("position")) view->setNormalizedPosition(j["position"].get<float>());
      return view;
    }
    if (c.type == "Animator") {
      auto* animator = n.addComponent<Animator>();
      for (const auto& clip : c.clips) animator->addClip(clip);
      if (j.contains("autoPlay")) animator->setAutoPlay(j["autoPlay"].get<std::string>(), j.value("loop", true));
      return animator;
    }
    if (c.type == "Particles") {
      // Inline settings take precedence, with "effect" handed along beside them. Without them the
      // parser has made sure that the "effect" key is there, which matters because operator[] on a
      // const json must not be given a missing key.
      if (c.particles)
        return n.addComponent<ParticleEmitter>(*c.particles, Effects::seedFor(engine, n),
                                               j.value("effect", std::string()));
      return Effects::attach(engine, n, j["effect"].get<std::string>());
    }
    return nullptr;
  }
};

// Walks up from `to` and puts each name in front: from "window" to the node at
// "window/list/content" gives "list/content", the form Node::find() takes. `from` must be an
// ancestor, or the walk ends at the root with the full path.
std::string relativePath(const Node& from, const Node& to) {
  std::string path;
  for (const Node* n = &to; n && n != &from; n = n->parent()) path = path.empty() ? n->name() : n->name() + "/" + path;
  return path;
}

// A null result tells describe() to look for recorded parameters instead. The keys written must be
// ones kBuiltinKeys allows, because clone() feeds the result to the parser, which refuses others.
json describeComponent(const Component& c, const Node& node) {
  if (auto* image = dynamic_cast<const Image*>(&c))
    return {{"type", "Image"},
            {"sprite", image->sprite()},
            {"fill", tidy(image->fillAmount())},
            {"raycast", image->raycastTarget()}};
  if (auto* text = dynamic_cast<const Text*>(&c)) {
    const char* align = text->alignment() == TextAlign::Left    ? "left"
                        : text->alignment() == TextAlign::Right ? "right"
                                                                : "center";
    return {{"type", "Text"}, {"text", text->text()}, {"fontSize", text->fontSize()},
            {"align", align}, {"bold", text->bold()}, {"raycast", text->raycastTarget()}};
  }
  if (auto* button = dynamic_cast<const Button*>(&c))
    return {{"type", "Button"}, {"interactable", button->interactable()}};
  if (auto* blocker = dynamic_cast<const InputBlocker*>(&c))
    return {{"type", "InputBlocker"}, {"fullScreen", blocker->fullScreen()}};
  if (auto* view = dynamic_cast<const ScrollView*>(&c)) {
    json j = {{"type", "ScrollView"},
              {"axis", view->horizontal() ? "horizontal" : "vertical"},
              {"clip", view->clipping()},
              {"inertia", view->inertia()}};
    // Content elsewhere is left out, because Builder can only look below the node.
    if (const Node* content = view->content(); content && node.isAncestorOf(content))
      j["content"] = relativePath(node, *content);
    return j;
  }
  if (auto* animator = dynamic_cast<const Animator*>(&c)) {
    // The clips are written out in full, even those that came through "clipsFrom", so a copy does
    // not depend on the clip files.
    json clips = json::object();
    for (const auto& clip : animator->clips()) clips[clip->name] = clip->toJson();
    json j = {{"type", "Animator"}, {"clips", clips}};
    if (!animator->autoPlay().empty()) {
      j["autoPlay"] = animator->autoPlay();
      j["loop"] = animator->autoPlayLoops();
    }
    return j;
  }
  if (auto* emitter = dynamic_cast<const ParticleEmitter*>(&c))
    return {{"type", "Particles"}, {"effect", emitter->effect()}, {"settings", emitter->settings().toJson()}};
  return nullptr;
}

}  // namespace

void Templates::registerComponent(const std::string& type, ComponentFactory factory) {
  if (kBuiltinKeys.count(type)) {
    logWarn("component type \"" + type + "\" is built in and cannot be replaced");
    return;
  }
  factories()[type] = std::move(factory);
}

// The parser asks this, so a game component type has to be registered before a template that uses
// it is parsed.
bool Templates::hasComponentType(const std::string& type) {
  return kBuiltinKeys.count(type) != 0 || factories().count(type) != 0;
}

struct Templates::Parsed {
  uint64_t generation = 0;  ///< Resources::textGeneration() it was read in
  NodeDesc root;
};

Templates::Templates(Engine& engine) : engine_(engine) {}

Templates::~Templates() = default;

Node* Templates::instantiate(const std::string& path, Node* parent) {
  Resources& resources = engine_.resources();
  // A map reference stays valid when other entries are added, so an awake() that instantiates
  // another template does not disturb it. A failure is not cached: the entry stays null, the next
  // call parses again, and warnOnce() keeps that from repeating the message.
  std::unique_ptr<Parsed>& parsed = parsed_[path];
  if (!parsed || parsed->generation != resources.textGeneration()) {
    parsed.reset();
    const json* description = resources.json(path);  // a missing or malformed file is logged there
    if (!description) return nullptr;
    auto fresh = std::make_unique<Parsed>();
    fresh->generation = resources.textGeneration();
    std::string error;
    if (!Parser(resources).node(*description, fresh->root, "", 0, error)) {
      resources.warnOnce("template:" + path,
                         "malformed template \"" + path + "\" in " + resources.sourceName(path) + ": " + error);
      return nullptr;
    }
    if (fresh->root.name.empty()) fresh->root.name = Parser::lastPart(path);
    parsed = std::move(fresh);
  }
  const std::string source = "\"" + path + "\"";
  Builder builder{engine_, engine_.world(), source, {}};
  Node* node = builder.nodes(parsed->root, parent);
  builder.addAll();  // once every node exists, so that awake() can find the whole tree
  return node;
}

Node* Templates::instantiateDescription(const json& description, Node* parent, const std::string& source) {
  NodeDesc root;
  std::string error;
  if (!Parser(engine_.resources()).node(description, root, "", 0, error)) {
    logWarn("malformed template " + source + ": " + error);
    return nullptr;
  }
  if (root.name.empty()) root.name = "node";
  Builder builder{engine_, engine_.world(), source, {}};
  Node* node = builder.nodes(root, parent);
  builder.addAll();
  return node;
}

// Writes the state as it is now, with includes already merged, so no "template" key appears.
// "active" is the node's own flag, so a copy of an active item under a hidden parent is active
// itself.
json Templates::describe(const Node& node) const {
  json j = {{"name", node.name()},
            {"active", node.activeSelf()},
            {"position", writeVec3(node.localPosition())},
            {"rotation", writeVec3(node.localEuler())},
            {"scale", writeVec3(node.localScale())},
            {"size", writeVec2(node.size())},
            {"pivot", writeVec2(node.pivot())},
            {"color", writeColor(node.color())}};
  json components = json::array();
  const auto* origin = node.getComponent<TemplateOrigin>();
  for (const auto& c : node.components()) {
    // Left out because Builder::game() makes a new one for the copy, which can then be copied in
    // turn.
    if (dynamic_cast<const TemplateOrigin*>(c.get())) continue;
    json cj = describeComponent(*c, node);
    // A game component goes back to the parameters it was made with; what it has changed in itself
    // since is not carried over.
    if (cj.is_null() && origin)
      for (const auto& entry : origin->entries)
        if (entry.component == c.get()) cj = entry.params;
    if (cj.is_null()) {
      logDebug("copy of \"" + node.path() + "\": a component added in code is not copied");
      continue;
    }
    // The live flag wins over the recorded one: parameters with "enabled": false lose the key if
    // the component has been switched on since.
    if (!c->enabled()) cj["enabled"] = false;
    else cj.erase("enabled");
    components.push_back(std::move(cj));
  }
  if (!components.empty()) j["components"] = std::move(components);
  json children = json::array();
  // Children waiting to be destroyed still hang in the tree, and a copy would bring them back.
  for (const Node* child : node.children())
    if (!child->destroyPending()) children.push_back(describe(*child));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

// The copy passes the same checks as a file, so a subtree deeper than kMaxNodeLevels gives null
// and a warning.
Node* Templates::clone(const Node& source, Node* parent) {
  return instantiateDescription(describe(source), parent, "copy of \"" + source.path() + "\"");
}

}  // namespace engine
