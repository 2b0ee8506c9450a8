// The renderer's visual test, shown with --demo instead of the game: a backdrop, cards
// turned and faded, a bar filled to 60 %, text, particles and a few tweens that play for
// a few seconds and then rest (so the idle loop can be seen to sleep). Tapping the star
// plays the rising match sounds, tapping a card the refusal.
#pragma once

namespace engine {
class Engine;
}

namespace frontend {

void buildDemoScene(engine::Engine& engine);

}  // namespace frontend
