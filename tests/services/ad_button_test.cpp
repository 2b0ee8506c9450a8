// The video button's art and pulse: the bonus look only above level 12 on a day whose
// bonus video is unused, switching to the plain look once the bonus is spent.
#include <nlohmann/json.hpp>

#include "ServicesFixture.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "game/records/TimeKeys.h"
#include "game/services/AdBtnCtrl.h"

namespace servicestest {
namespace {

constexpr const char* kBonusArt = "map/btn_video";
constexpr const char* kPlainArt = "ui/results/video_icon";

class AdButton : public Services {
 protected:
  // The button is built from a JSON description, so its component type is registered first for the
  // name "AdBtnCtrl" to resolve. The image starts with the bonus art and the plain art is handed
  // over as adSp2, so a plain result proves that the component swapped the sprite. The frame lets
  // it act before the art is read.
  engine::Node* openButton() {
    tarnvale::AdBtnCtrl::registerTemplateType();
    const auto description = nlohmann::json::parse(std::string(R"({"name": "videoBtn", "components": [
        {"type": "Image", "sprite": ")") + kBonusArt +
                                                   R"("}, {"type": "Button"},
        {"type": "AdBtnCtrl", "adSp2": ")" + kPlainArt +
                                                   R"("}]})");
    engine::Node* b = eng->templates().instantiateDescription(description, engine::Canvas::find(eng->world()));
    driver->frame();
    return b;
  }
  static std::string art(engine::Node* b) { return b->getComponent<engine::Image>()->sprite(); }
};

TEST_F(AdButton, BonusLookOnlyAboveLevelTwelveOnANewDay) {
  struct Case {
    int level;
    bool bonusUsedToday;
    const char* art;
  };
  // Level 12 with the bonus unused is the boundary: freePasterWatch is still expected true there,
  // yet the look is plain, so the flag alone doesn't decide the art.
  for (const Case c : {Case{12, false, kPlainArt}, Case{13, false, kBonusArt}, Case{13, true, kPlainArt}}) {
    SCOPED_TRACE(c.level);
    boot();
    tarnvale::DataManager::GetGameData().curlevel = c.level;
    // adsDay holds the day the bonus was used, so yesterday's key counts as unused. It must be set
    // before the button is built.
    tarnvale::TimeManger::GetTimeInfo().adsDay = c.bonusUsedToday ? tarnvale::dayKey() : tarnvale::dayKey() - 1;
    engine::Node* b = openButton();
    EXPECT_EQ(art(b), c.art);
    EXPECT_EQ(tarnvale::ConstValue::freePasterWatch, !c.bonusUsedToday);
  }
}

TEST_F(AdButton, SwitchesToThePlainLookWhenTheBonusIsSpentAndPulses) {
  boot();
  tarnvale::DataManager::GetGameData().curlevel = 20;
  tarnvale::TimeManger::GetTimeInfo().adsDay = 0;
  engine::Node* b = openButton();
  ASSERT_EQ(art(b), kBonusArt);
  ASSERT_TRUE(b->getComponent<tarnvale::AdBtnCtrl>()->isChange);

  driver->advance(0.8f);  // 0.2 s wait, then 0.6 s up to 1.05
  EXPECT_NEAR(b->localScale().x, 1.05f, 0.01f);
  // 1.4 s in all: the second 0.6 s brings the scale back down from 1.05 to 1.
  driver->advance(0.6f);
  EXPECT_NEAR(b->localScale().x, 1.0f, 0.01f);

  // The shop's bonus video was rewarded.
  tarnvale::ConstValue::freePasterWatch = false;
  // Nothing notifies the button; one frame is enough for it to see the cleared flag.
  driver->frame();
  EXPECT_EQ(art(b), kPlainArt);
  EXPECT_FALSE(b->getComponent<tarnvale::AdBtnCtrl>()->isChange);
}

}  // namespace
}  // namespace servicestest
