#include "services/ServiceComponents.h"

#include "services/AdBtnCtrl.h"
#include "services/CloudSdk.h"

namespace tarnvale {

void registerServiceComponents() { AdBtnCtrl::registerTemplateType(); }

void startAppServices(engine::Engine& engine) { CloudSdk::startWithApp(engine); }

}  // namespace tarnvale
