#pragma once
// A typical play of the game through injected touches only, the same for every run: from the
// loading screen to the menu's Play; on foot to a jerry can, carried round the first car to its
// filler; an engine into the open bay and a wheel onto the bare hub; in through the driver's
// seat, the engine started, 2 km down the lane and on to water by the road; out, a drink, back
// to the car; back to
// the menu, Continue, and on down the road in the same car. It reads the game to aim and steer
// as a player looks at the screen, but everything it does goes through Input, so a recording
// of it replays.
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Engine;
class GameObject;
class Input;
} // namespace engine
namespace platform {
class VehicleController;
}
class CarDetail;
class InterectableObjects;

namespace app {
class GameRuntime;
}

namespace testing_support {

class TypicalPlay {
public:
    // frame runs one frame of the game (empty: Engine::step, at 1/60 s).
    explicit TypicalPlay(app::GameRuntime& runtime, std::function<void()> frame = {});
    // Plays it all; false with failure() saying where it went wrong.
    bool run();
    // Its first steps on their own: from the loading screen through the menu's Play into the
    // game, and the jerry can carried to the first car's filler.
    bool toTheGame();
    bool fillUp();
    const std::string& failure() const { return failure_; }
    // Metres driven before getting out, and after Continue.
    float firstDrive() const { return firstDrive_; }
    float secondDrive() const { return secondDrive_; }

private:
    engine::Engine& e();
    bool fail(const std::string& why);
    void frame();
    void frames(int n);
    bool until(const std::function<bool()>& done, int maxFrames);
    glm::vec2 centreOf(const engine::GameObject* o) const;
    void tap(int finger, glm::vec2 p);
    bool tap(engine::GameObject* button);
    glm::vec3 position() const;
    glm::vec3 eye() const;
    void drag(glm::vec2 pixels);
    void aimAt(glm::vec3 p);
    void walk(glm::vec2 stick, const std::function<bool()>& stop, int maxFrames);
    bool goTo(glm::vec3 point, float within);
    bool pickUp(CarDetail* part);
    bool offerTo(InterectableObjects* slot, glm::vec3 standAt);
    bool route(std::initializer_list<glm::vec3> points);
    glm::vec3 onCar(glm::vec3 local) const;
    InterectableObjects* slot(const char* name) const;
    template <class Pred>
    CarDetail* nearestPart(Pred pred);
    bool inGame();
    bool fitEngineAndWheel();
    bool getIn();
    // metres down the lane, and with toWater on until water lies by the road.
    bool drive(float metres, bool toWater, float& driven);
    engine::GameObject* nearestWater(glm::vec3 from);
    bool getOut();
    bool drink();
    bool backToMenuAndContinue();

    app::GameRuntime& runtime_;
    std::function<void()> frame_;
    engine::Input& input_;
    platform::VehicleController* car_ = nullptr;
    std::string failure_;
    float firstDrive_ = 0.0f, secondDrive_ = 0.0f;
};

} // namespace testing_support
