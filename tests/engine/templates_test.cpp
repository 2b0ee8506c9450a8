// Window templates: instantiating the node tree with its widgets and a game controller,
// nesting, copies of live nodes, and what happens with unknown and broken templates.
#include <gtest/gtest.h>

#include "AssetDir.h"
#include "engine/anim/Animator.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// A window controller as game code writes one: it reads its settings and caches widgets.
struct RewardWindow : Component {
  explicit RewardWindow(std::string claimPath) : claimPath_(std::move(claimPath)) {}
  void awake() override {
    Node* claim = node().find(claimPath_);
    claimButton = claim ? claim->getComponent<Button>() : nullptr;
  }
  std::string claimPath_;
  Button* claimButton = nullptr;
};

// Counts the controllers the factory below has made. It is shared by the whole process, so a test
// that reads it sets it to zero first.
int g_windowsMade = 0;

// Registration is static and needs no engine, so the fixture calls this before it builds one. The
// factory refuses a description by filling in error and returning null.
void registerRewardWindow() {
  Templates::registerComponent("RewardWindow",
                               [](Node& node, const nlohmann::json& params, std::string& error) -> Component* {
                                 // The key is looked for first because operator[] on a const json
                                 // must not be given a missing key; the string check keeps
                                 // get<std::string>() below from throwing.
                                 if (!params.contains("claim") || !params["claim"].is_string()) {
                                   error = "needs \"claim\", the path of the claim button";
                                   return nullptr;
                                 }
                                 // Counted after the settings check, so a refused description
                                 // leaves the number alone.
                                 ++g_windowsMade;
                                 return node.addComponent<RewardWindow>(params["claim"].get<std::string>());
                               });
}

// The tests rely on several details here: claimBtn gives no size, so its sprite supplies one;
// item1 is switched off by the entry that nests it, not by the item template; and the idle clip
// rises from scale 1 to 1.05 at 0.6 s before it falls back.
const char* kReward = R"({
  "name": "reward",
  "size": [720, 1280],
  "components": [{"type": "RewardWindow", "claim": "claimBtn"}],
  "children": [
    {"name": "panel", "size": [720, 1280], "color": "#00000080",
     "components": [{"type": "Image"}, {"type": "InputBlocker", "fullScreen": true}]},
    {"name": "claimBtn", "position": [0, -300], "rotation": 5, "scale": 1.2,
     "components": [{"type": "Image", "sprite": "ui/btn"}, {"type": "Button"}],
     "children": [{"name": "Text", "components": [{"type": "Text", "text": "Claim", "fontSize": 40, "bold": true}]}]},
    {"name": "list", "size": [600, 200],
     "components": [{"type": "Image"}, {"type": "ScrollView", "axis": "horizontal", "content": "Content"}],
     "children": [{"name": "Content", "pivot": [0, 0.5], "position": [-300, 0], "size": [1200, 200],
                   "children": [{"template": "Prefabs/rewardItem", "name": "item0", "position": [60, 0]},
                                {"template": "Prefabs/rewardItem", "name": "item1", "position": [180, 0], "active": false}]}]},
    {"name": "box", "components": [{"type": "Animator", "autoPlay": "idle",
      "clips": {"idle": {"tracks": [{"property": "scale", "keys": [[0, 1], [0.6, 1.05], [1.2, 1]]}]}}}]}
  ]
})";

// The root has no name, since the entry that nests it gives one. Its size differs from the 64 x 64
// of its sprite, so a test can tell which of the two was used.
const char* kItem = R"({
  "size": [100, 100],
  "components": [{"type": "Image", "sprite": "ui/item", "fill": 0.5}],
  "children": [{"name": "num", "position": [0, -40], "components": [{"type": "Text", "text": "+1"}]}]
})";

}  // namespace

// Puts the templates and sprites in an asset folder, builds an engine on that folder's
// configuration and gives the windows a canvas to open under. Tests may write further files later,
// before they first ask for them.
class TemplatesTest : public ::testing::Test {
 protected:
  TemplatesTest() {
    registerRewardWindow();
    assets_.write("Prefabs/reward.json", kReward);
    assets_.write("Prefabs/rewardItem.json", kItem);
    assets_.write("ui/btn.svg", "<svg width=\"200\" height=\"80\"></svg>");
    assets_.write("ui/item.svg", "<svg width=\"64\" height=\"64\"></svg>");
    engine_ = std::make_unique<Engine>(assets_.config());
    canvas_ = Canvas::create(engine_->world());
  }
  Templates& templates() { return engine_->templates(); }

  // Declared before engine_, which takes its configuration from here, so the assets object also
  // outlives the engine when the members are destroyed in reverse order.
  test::AssetDir assets_;
  std::unique_ptr<Engine> engine_;
  Node* canvas_ = nullptr;
};

TEST_F(TemplatesTest, InstantiateBuildsTheTreeWithWidgetsAndTheController) {
  g_windowsMade = 0;
  Node* w = templates().instantiate("Prefabs/reward", canvas_);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parent(), canvas_);
  EXPECT_EQ(w->path(), "Canvas/reward");
  EXPECT_TRUE(w->find("panel")->getComponent<InputBlocker>()->fullScreen());
  // The alpha byte 80 in hexadecimal is 128 of 255, about 0.502; the tolerance covers float
  // rounding.
  EXPECT_NEAR(w->find("panel")->color().a, 128.0f / 255.0f, 1e-6f);

  Node* claim = w->find("claimBtn");
  // The template gives two numbers for the position, and z becomes 0.
  EXPECT_EQ(claim->localPosition(), (Vec3{0, -300, 0}));
  EXPECT_EQ(claim->localEuler().z, 5);
  // A single number for the scale goes to x and y and leaves z at 1.
  EXPECT_EQ(claim->localScale(), (Vec3{1.2f, 1.2f, 1}));
  EXPECT_EQ(claim->size(), (Vec2{200, 80}));  // the sprite's native size
  const auto* label = w->find("claimBtn/Text")->getComponent<Text>();
  EXPECT_EQ(label->text(), "Claim");
  EXPECT_EQ(label->fontSize(), 40);
  EXPECT_TRUE(label->bold());

  // The controller saw its button in awake(), and came from the registered factory.
  auto* controller = w->getComponent<RewardWindow>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->claimButton, claim->getComponent<Button>());
  EXPECT_EQ(g_windowsMade, 1);

  // Nested item templates with their overrides.
  Node* item1 = w->find("list/Content/item1");
  // Finding it also shows that a lookup by path reaches a node that is switched off.
  ASSERT_NE(item1, nullptr);
  EXPECT_FALSE(item1->activeSelf());
  EXPECT_EQ(item1->localPosition().x, 180);
  EXPECT_EQ(item1->getComponent<Image>()->sprite(), "ui/item");
  EXPECT_EQ(item1->getComponent<Image>()->fillAmount(), 0.5f);
  EXPECT_EQ(item1->size(), (Vec2{100, 100}));  // the template's size wins over the sprite's
  EXPECT_EQ(w->find("list/Content/item0/num")->getComponent<Text>()->text(), "+1");
  // The template names the content by a path that starts at the scroll view's own node.
  EXPECT_EQ(w->find("list")->getComponent<ScrollView>()->content(), w->find("list/Content"));

  // The chest's idle clip starts by itself.
  engine_->step(0.3f);
  EXPECT_EQ(w->find("box")->getComponent<Animator>()->currentClip(), "idle");
  EXPECT_GT(w->find("box")->localScale().x, 1.0f);
}

TEST_F(TemplatesTest, ATemplateIsReadOnceAndAgainWhenItsTextOrANestedOneChanges) {
  Node* first = templates().instantiate("Prefabs/reward", canvas_);
  Node* second = templates().instantiate("Prefabs/reward", canvas_);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);  // each call is a fresh copy of the tree
  EXPECT_EQ(second->find("list/Content/item0/num")->getComponent<Text>()->text(), "+1");
  // A nested template replaced in memory shows in the next copy of its parent.
  engine_->resources().putText("Prefabs/rewardItem", R"({"children": [{"name": "num",
      "components": [{"type": "Text", "text": "+5"}]}]})");
  // The text of the parent has not changed, so this fails if the parent's earlier reading is
  // reused without a look at the templates nested in it.
  Node* third = templates().instantiate("Prefabs/reward", canvas_);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->find("list/Content/item0/num")->getComponent<Text>()->text(), "+5");
  // A tree that is already built keeps its nodes as they were.
  EXPECT_EQ(first->find("list/Content/item0/num")->getComponent<Text>()->text(), "+1");
}

TEST_F(TemplatesTest, UnknownAndMalformedTemplatesCreateNothingAndSaySo) {
  assets_.write("Prefabs/badField.json", R"({"name": "x", "children": [{"name": "y", "position": "left"}]})");
  assets_.write("Prefabs/badType.json", R"({"components": [{"type": "Sparkles"}]})");
  assets_.write("Prefabs/badSyntax.json", R"({"name": "x", )");
  assets_.write("Prefabs/loop.json", R"({"children": [{"template": "Prefabs/loop"}]})");
  assets_.write("Prefabs/typo.json", R"({"postion": [1, 2]})");
  test::LogCapture log{engine::LogLevel::Info};
  // Compared again at the end, because a template such as badField has a valid root above its
  // broken child, and that root must not be left behind.
  const size_t before = engine_->world().nodeCount();

  EXPECT_EQ(templates().instantiate("Prefabs/nowhere", canvas_), nullptr);
  // The second request for the same missing template returns null again but adds no second log
  // line.
  EXPECT_EQ(templates().instantiate("Prefabs/nowhere", canvas_), nullptr);
  EXPECT_EQ(log.countWith({"Prefabs/nowhere"}), 1);

  struct Case {
    const char* path;
    const char* problem;
  };
  // The loop template nests itself, so the depth limit is what ends it. The typo case shows that
  // an unknown key is an error, which keeps a misspelt setting from being silently ignored.
  const Case cases[] = {{"Prefabs/badField", "position"},
                        {"Prefabs/badType", "Sparkles"},
                        {"Prefabs/badSyntax", "parse error"},
                        {"Prefabs/loop", "nest too deep"},
                        {"Prefabs/typo", "postion"}};
  for (const auto& c : cases) {
    EXPECT_EQ(templates().instantiate(c.path, canvas_), nullptr) << c.path;
    EXPECT_EQ(log.countWith({std::string(c.path) + ".json", c.problem}), 1) << c.path;
  }
  EXPECT_EQ(engine_->world().nodeCount(), before);
}

TEST_F(TemplatesTest, TemplatesNestedThousandsDeepAreRefusedNamingTheFile) {
  // 30,000 children inside each other, the same depth as plain arrays and objects, and a
  // tree just past the node limit that is shallow enough as JSON.
  std::string deepChildren, deepArrays;
  for (int i = 0; i < 30000; ++i) deepChildren += R"({"children":[)";
  for (int i = 0; i < 30000; ++i) deepChildren += "]}";
  deepArrays = R"({"name":"x","_note":)" + std::string(30000, '[') + std::string(30000, ']') + "}";
  std::string tall = "{}";
  // Forty-nine wraps around the inner object make 50 nested nodes. As JSON that is 2 * 49 + 1 = 99
  // levels, below the limit of 128, so the node limit is the one that answers.
  for (int i = 0; i < 49; ++i) tall = R"({"children":[)" + tall + "]}";
  assets_.write("Prefabs/deepChildren.json", deepChildren);
  assets_.write("Prefabs/deepArrays.json", deepArrays);
  assets_.write("Prefabs/tall.json", tall);
  test::LogCapture log;
  const size_t before = engine_->world().nodeCount();
  struct Case {
    const char* path;
    const char* problem;
  };
  // The offsets count from 0 and point at the bracket that opens level 129. One wrap of children
  // is 13 bytes and two levels, so 64 wraps fill 128 levels and the next begins at 64 * 13 = 832.
  // In the array file 20 bytes precede the first bracket, which is level 2, so level 129 opens at
  // 20 + 127 = 147.
  const Case cases[] = {{"Prefabs/deepChildren", "nested deeper than 128 levels at byte 832"},
                        {"Prefabs/deepArrays", "nested deeper than 128 levels at byte 147"},
                        {"Prefabs/tall", "nodes nest deeper than 48 levels"}};
  for (const auto& c : cases) {
    EXPECT_EQ(templates().instantiate(c.path, canvas_), nullptr) << c.path;
    EXPECT_EQ(log.countWith({std::string(c.path) + ".json", c.problem}), 1) << c.path;
  }
  // A tree made in memory is held to the same node limit.
  EXPECT_EQ(templates().instantiateDescription(nlohmann::json::parse(tall), canvas_, "\"tall window\""), nullptr);
  // The label passed with the description takes the place of the file name in the message.
  EXPECT_EQ(log.countWith({"tall window", "nodes nest deeper than 48 levels"}), 1);
  // Checked before the tree below is built, since that one does add nodes.
  EXPECT_EQ(engine_->world().nodeCount(), before);
  // 48 levels still build.
  std::string fits = "{}";
  // Forty-seven wraps plus the innermost object make exactly 48 nodes.
  for (int i = 0; i < 47; ++i) fits = R"({"children":[)" + fits + "]}";
  EXPECT_NE(templates().instantiateDescription(nlohmann::json::parse(fits), canvas_, "\"fits\""), nullptr);
}

TEST_F(TemplatesTest, AGameComponentThatCannotBeMadeIsReportedAndTheWindowStillOpens) {
  test::LogCapture log{engine::LogLevel::Info};
  // The innermost braces are a key and its value, the next pair makes an object of them and the
  // third an array holding that object. The missing claim setting is what the factory refuses.
  const nlohmann::json description = {{"name", "w"}, {"components", {{{"type", "RewardWindow"}}}}};
  Node* w = templates().instantiateDescription(description, canvas_, "\"test window\"");
  ASSERT_NE(w, nullptr);
  // Unlike the unknown type Sparkles, which stops the whole template, a registered type whose
  // factory refuses costs the window just that component.
  EXPECT_EQ(w->getComponent<RewardWindow>(), nullptr);
  // The last word comes from the factory's own error text, so the reason reaches the log along
  // with the label and the type.
  EXPECT_EQ(log.countWith({"test window", "RewardWindow", "claim"}), 1);
}

TEST_F(TemplatesTest, ACopyOfALiveNodeKeepsItsCurrentLookAndTemplateComponents) {
  g_windowsMade = 0;
  Node* w = templates().instantiate("Prefabs/reward", canvas_);
  Node* item = w->find("list/Content/item0");
  // These changes are made on the live node after it was built, so a copy made from the template's
  // text alone would lack them.
  item->find("num")->getComponent<Text>()->setText("+500");
  item->getComponent<Image>()->setSprite("ui/btn");
  item->setColor({1, 0, 0, 0.5f});
  int clicks = 0;
  w->find("claimBtn")->getComponent<Button>()->addClick([&] { ++clicks; });

  Node* copy = templates().clone(*item, w->find("list/Content"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "item0");
  // The content already holds item0 and item1, so index 2 means the copy went to the end. It keeps
  // its name although a sibling has the same one.
  EXPECT_EQ(copy->siblingIndex(), 2);
  EXPECT_EQ(copy->find("num")->getComponent<Text>()->text(), "+500");
  EXPECT_EQ(copy->getComponent<Image>()->sprite(), "ui/btn");
  EXPECT_EQ(copy->color(), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(copy->size(), item->size());

  // The item copied above is now part of this window, so it is copied along with the rest.
  Node* windowCopy = templates().clone(*w, canvas_);
  ASSERT_NE(windowCopy, nullptr);
  EXPECT_EQ(g_windowsMade, 2);  // the controller was made again from its template settings
  auto* copiedController = windowCopy->getComponent<RewardWindow>();
  ASSERT_NE(copiedController, nullptr);
  // Compared with the button inside the copy: the new controller has to look its button up again
  // in its own tree, not keep a pointer into the original window.
  EXPECT_EQ(copiedController->claimButton, windowCopy->find("claimBtn")->getComponent<Button>());
  EXPECT_EQ(copiedController->claimButton->clickCount(), 0u);  // handlers are code, not copied
  // The same holds for the scroll view, whose content must be the copied node.
  EXPECT_EQ(windowCopy->find("list")->getComponent<ScrollView>()->content(), windowCopy->find("list/Content"));
  EXPECT_TRUE(windowCopy->find("box")->getComponent<Animator>()->hasClip("idle"));
  // Compares the two trees as a whole, which catches differences the single checks above do not
  // look for.
  EXPECT_EQ(templates().describe(*windowCopy), templates().describe(*w));
}
