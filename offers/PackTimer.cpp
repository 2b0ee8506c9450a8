/*
 * Counts down the running home offer, both on the home screen's button and inside an offer window.
 * The instances share no state except the saved TimeInfo: its start stamp and kind decide what is
 * shown, and a start of -1 means no offer runs. show checks that record and starts a one-second
 * tick; the tick recomputes the remainder from the clock, so missed ticks cause no drift. Whoever
 * ends the offer writes -1, and the other countdowns stop at their next tick.
 */
#include "offers/PackTimer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/map/MainScene.h"
#include "game/records/TimeKeys.h"
#include "game/records/TimeManger.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"

namespace tarnvale {
namespace {

std::string twoFields(const char* format, int64_t a, int64_t b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

}  // namespace

// Lengths in seconds, so welcome runs 15 minutes and limited an hour. Zero marks an unknown kind,
// which show treats as a reason to end the offer.
int PackTimer::countTime(int packId) {
  switch (packId) {
    case WELCOME_PACK: return 900;
    case LIMITED_PACK: return 3600;
    case REMOVEAD_PACK: return 1800;
    case LUXURY_PACK: return 3600;
    default: return 0;
  }
}

const char* PackTimer::windowOf(int packId) {
  switch (packId) {
    case WELCOME_PACK: return "Prefabs/welcomepack";
    case LIMITED_PACK: return "Prefabs/limitedpack";
    case REMOVEAD_PACK: return "Prefabs/removead";
    case LUXURY_PACK: return "package/luxury";
    default: return nullptr;
  }
}

// Minutes are not wrapped into hours: 3600 gives "60:00" and 125 gives "02:05". Negative input
// shows as "00:00".
std::string PackTimer::iconText(int64_t s) {
  s = std::max<int64_t>(s, 0);
  return twoFields("%02" PRId64 ":%02" PRId64, s / 60, s % 60);
}

std::string PackTimer::windowText(int64_t s) {
  s = std::max<int64_t>(s, 0);
  return twoFields("Expires in: %02" PRId64 "m %02" PRId64 "s", s / 60, s % 60);
}

void PackTimer::awake() {
  if (engine::Node* t = node().find("timeTxt")) timeTxt = t->getComponent<engine::Text>();
  if (!timeTxt) engine::logWarn("offer countdown: \"" + node().name() + "\" has no \"timeTxt\"");
  defineMethod("show", [this] { show(); });
  // cancelInvoke and invokeRepeating find the tick by this string, so it must match theirs.
  defineMethod("Timer", [this] { Timer(); });
  defineMethod("refresh", [this] { refresh(); });
  defineMethod("OnClick", [this] { OnClick(); });
}

void PackTimer::start() {
  // Inside a window the countdown runs from the moment the window opens; the button's is
  // started by the home screen.
  if (!isIcon) show();
}

void PackTimer::onDestroy() {
  // The pulse loops without end on this node, so it has to be stopped before the node goes.
  if (isIcon) engine().tweens().kill(&node(), kPulse);
}

void PackTimer::show() {
  // Called again whenever an offer starts: one tick at a time, one pulse at a time.
  cancelInvoke("Timer");
  if (isIcon) {
    engine().tweens().kill(&node(), kPulse);
    // A pulse killed midway leaves the scale somewhere between 1 and 1.04; the next one must start
    // from 1.
    node().setLocalScale({1, 1, node().localScale().z});
  }
  TimeInfo& info = TimeManger::GetTimeInfo();
  if (info.packTime1 == -1) {
    node().setActive(false);
    return;
  }
  const int length = countTime(info.packId);
  if (length == 0) {
    endOffer("its kind " + std::to_string(info.packId) + " is no offer of the game");
    return;
  }
  // Timer computes from this value, so it must be set before the first tick below.
  COUNT_TIME = length;
  if (isIcon) {
    // Luxury has no art of its own and falls through to the limited sprite. An empty path keeps
    // the image the node already has.
    const std::string& art = info.packId == WELCOME_PACK    ? welcomeSp
                             : info.packId == REMOVEAD_PACK ? removeadSp
                                                            : limitedSp;
    if (auto* image = node().getComponent<engine::Image>(); image && !art.empty()) {
      image->setSprite(art);
      image->setNativeSize();
    }
  }
  // For a limited offer started at 1000, a clock of 1600 gives 600 elapsed and 3000 s left.
  const int64_t elapsed = secondStamp() - info.packTime1;
  if (elapsed < 0) {
    endOffer("it starts " + std::to_string(-elapsed) + " s from now (the clock was set back before its start)");
    return;
  }
  if (elapsed >= COUNT_TIME) {
    endOffer("its time is up");
    return;
  }
  totalTime = static_cast<int>(COUNT_TIME - elapsed);
  node().setActive(true);
  // The repeating call first fires a second from now; this direct call fills in the text at once.
  Timer();
  invokeRepeating("Timer", 1, 1);
  if (isIcon) {
    engine::TweenManager& tw = engine().tweens();
    tw.sequence(&node())
        .append(tw.scale(&node(), 1.04f, 0.6f))
        .append(tw.scale(&node(), 1.0f, 0.6f))
        .setLoops(-1)
        .setId(kPulse);
  }
}

void PackTimer::Timer() {
  TimeInfo& info = TimeManger::GetTimeInfo();
  if (info.packTime1 == -1) {
    // Ended elsewhere (bought, or a new offer's button took over): only this is left to stop.
    cancelInvoke("Timer");
    node().setActive(false);
    return;
  }
  const int64_t now = secondStamp();
  if (now < info.packTime1) {
    endOffer("the clock was set back before its start");
    return;
  }
  // Welcome started at 1000, read at 1100: 900 + 1000 - 1100 leaves 800 s.
  const int64_t s = COUNT_TIME + info.packTime1 - now;
  // A clock moved far ahead makes `s` hugely negative, so it is clamped before narrowing to int.
  totalTime = static_cast<int>(std::clamp<int64_t>(s, std::numeric_limits<int>::min(), COUNT_TIME));
  showText(s);
  if (s <= 0) endOffer("its time is up");
}

void PackTimer::showText(int64_t s) {
  if (timeTxt) timeTxt->setText(isIcon ? iconText(s) : windowText(s));
}

void PackTimer::endOffer(const std::string& why) {
  engine::logInfo("offer: the running offer ends, " + why);
  cancelInvoke("Timer");
  if (isIcon) engine().tweens().kill(&node(), kPulse);
  TimeInfo& info = TimeManger::GetTimeInfo();
  // This is saved as well as set, so the ended offer does not come back at the next start.
  info.packTime1 = -1;
  TimeManger::SetTimeInfo();
  node().setActive(false);
}

void PackTimer::OnClick() {
  AudioManger::getInstance().PlaySound("showpack", 0);
  MainScene* home = ConstValue::main.get();
  // The kind is read at the press, so the window matches the offer running now; an unknown kind
  // gives null and opens nothing.
  const char* window = windowOf(TimeManger::GetTimeInfo().packId);
  if (!home || !window) return;
  home->openWindow(window);
}

void PackTimer::registerTemplateType() {
  engine::Templates::registerComponent(
      "PackTimer", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        // Parameters are checked before the component is added, so a wrong type leaves the node
        // without a half-configured countdown. A missing key keeps its default.
        PackTimer::Settings t;
        if (const auto it = params.find("isIcon"); it != params.end()) {
          if (!it->is_boolean()) {
            error = "\"isIcon\": expected true or false";
            return nullptr;
          }
          t.isIcon = it->get<bool>();
        }
        // Pairs each key with the field it fills, so the three sprites share one check and one
        // error message.
        for (auto [key, field] : {std::pair{"welcomeSp", &t.welcomeSp}, std::pair{"limitedSp", &t.limitedSp},
                                  std::pair{"removeadSp", &t.removeadSp}}) {
          const auto it = params.find(key);
          if (it == params.end()) continue;
          if (!it->is_string()) {
            error = std::string("\"") + key + "\": expected a sprite path";
            return nullptr;
          }
          *field = it->get<std::string>();
        }
        return node.addComponent<PackTimer>(std::move(t));
      });
}

}  // namespace tarnvale
