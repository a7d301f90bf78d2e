// An input recording: whatever the file holds, reading it never crashes, never reads past its
// end and never gives a frame the engine could not take (an unknown event, a frame longer than
// the engine's cap, a screen beyond any display).
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecording.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A real recording to start from: a header with stores, a run of quiet frames, events.
    const std::string path = fuzz::scratch() + "/seed.rsinput";
    {
        engine::Engine e;
        engine::Input in(e);
        engine::Gamepad pad(e);
        engine::RecordingHeader h;
        h.version = "0.1.0";
        h.stored = {{0, "odometr", 3.5f}, {0, "PlayerPos", std::string("1|2|3")}, {1, "Achievement_x", true}};
        engine::InputRecorder recorder(e, in, path, h);
        in.touchDown(1, {10, 20});
        e.step();
        e.stepFrames(3);
        in.accelerometer({1, -9, 2});
        in.keyDown(engine::KeyCode::W);
        pad.connect(2);
        pad.axisMotion(2, engine::PadAxis::LeftX, -0.5f);
        e.frame(0.031);
    }
    fuzz::seedCorpus(*argc, *argv, {fuzz::readFile(path)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratch() + "/input.rsinput";
    fuzz::writeFile(path, data, size);
    engine::InputReplay replay;
    std::string error;
    if (!replay.open(path, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) fuzz::fail("a refusal without its one line");
        return 0;
    }
    engine::RecordedFrame f;
    // A long run of quiet frames is a valid recording; a few thousand frames show the reading.
    for (int i = 0; i < 5000 && replay.next(f); ++i) {
        if (f.ns < 0 || f.ns > engine::TimeState::kMaxDeltaNs) fuzz::fail("a frame longer than the engine takes");
        if (f.screenWidth < 1 || f.screenHeight < 1 || f.screenWidth > 65536 || f.screenHeight > 65536)
            fuzz::fail("a screen beyond any display");
        for (const engine::Input::Event& e : f.events) {
            if (e.kind < 0 || e.kind >= engine::Input::Event::KindCount) fuzz::fail("an unknown event");
            if ((e.kind == engine::Input::Event::KeyDown || e.kind == engine::Input::Event::KeyUp) &&
                (e.code < 0 || e.code >= static_cast<int>(engine::KeyCode::Count)))
                fuzz::fail("a key past the keyboard");
        }
        for (const engine::Gamepad::Event& e : f.padEvents) {
            if (e.kind < 0 || e.kind >= engine::Gamepad::Event::KindCount) fuzz::fail("an unknown pad event");
            const bool button = e.kind == engine::Gamepad::Event::ButtonDown || e.kind == engine::Gamepad::Event::ButtonUp;
            if (button && (e.code < 0 || e.code >= static_cast<int>(engine::PadButton::Count))) fuzz::fail("a pad button past the pad's");
            if (e.kind == engine::Gamepad::Event::Axis &&
                (e.code < 0 || e.code >= static_cast<int>(engine::PadAxis::Count) || !(std::abs(e.value) <= 1.0f)))
                fuzz::fail("a pad axis past the pad's");
        }
    }
    return 0;
}
