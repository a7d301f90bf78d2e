#pragma once
// A random-input player for soaks: from the menu (Continue, Play or New game) into the game
// scene, where it picks one action after another at random, each played through injected input
// for a while: walking and running, looking about, jumping and crouching, walking up to a loose
// thing and grabbing it (Q), throwing it (a fast look and Q), drinking or eating what it holds
// (G), carrying it to the first car's engine bay, filler or a hub (a part fits, a can pours),
// getting into a car (E at its seat), starting the engine (I), driving with the keyboard and
// getting out (F), saving (O), going back to the menu through the pause panel, and dying of
// thirst (the meters run down at once), after which it revives through the rewarded video or
// goes back to the menu. Full-screen ads are closed as a player would close them. The same seed
// gives the same play: it draws only from its own generator.
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "engine/core/Weak.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace app {

class GameRuntime;

class BotPlay {
public:
    BotPlay(GameRuntime& runtime, std::uint64_t seed);

    // Injects this frame's input and runs the frame.
    void step();
    // How often each action was started, and how often it got what it went for ("grab",
    // "seated", "fitted", ...), by name.
    const std::map<std::string, int>& counts() const { return counts_; }

private:
    enum class Action { None, Walk, Look, Jump, Crouch, Seek, Throw, Eat, Carry, Drive, Save, Menu, Die, GameOver };

    void menu();
    void game();
    void choose();
    void play();
    void release();
    // Turns the view towards a point with the right-button drag; true when it looks at it.
    bool aimAt(glm::vec3 target);
    bool tap(const char* name);
    void count(const std::string& what) { ++counts_[what]; }
    engine::GameObject* nearestLoose(float within) const;
    engine::GameObject* carPart(const char* name) const;

    GameRuntime& runtime_;
    std::mt19937 random_;
    std::map<std::string, int> counts_;
    Action action_ = Action::None;
    int frames_ = 0;     // frames the action still runs
    int age_ = 0;        // frames it has run
    engine::Weak<engine::GameObject> target_;
    int lookDx_ = 0, lookDy_ = 0;
    bool rightHeld_ = false;
    int menuFrames_ = 0; // frames spent in the menu this time
    int adFrames_ = 0;   // frames the full-screen ad on show has been up
};

} // namespace app
