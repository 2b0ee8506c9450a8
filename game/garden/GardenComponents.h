// Makes the golden garden's components known to templates: "HarvestLayer" (the garden
// window) and "HarvestTimer" (the home screen's garden button). Depends on the templates.
#pragma once

namespace engine {
class Templates;
}

namespace tarnvale {

void registerGardenComponents(engine::Templates& templates);

}  // namespace tarnvale
