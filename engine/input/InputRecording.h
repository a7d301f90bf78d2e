#pragma once
// Recording and replay of everything the game reads from its devices. InputRecorder hears the
// events Input and the current Gamepad take at each frame's start (keys, mouse, fingers, sensor
// readings, game controllers) and writes
// them with the frame's length and the screen size to a file as the game runs; InputReplay
// reads such a file back frame by frame, and replayFrame runs one recorded frame. The file
// starts with what the run started from (the game's version, the seed, the screen, whether
// there was an accelerometer, the scene it started in, and the stores' values), so a replay can start the same way.
//
// The file is compact binary: a header, then chunks of one tag byte each: 'T' a new frame
// length (nanoseconds), 'S' a new screen size, 'F' a run of frames without events, 'E' one
// frame's events (Input's, then the pads'), 'Z' the end. Numbers are LEB128 varints (zigzag when signed), floats their
// four bytes, so a replay sees the exact values the game saw.
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Engine;

// A stored value at the start of a recording; store is the caller's own numbering.
struct RecordedValue {
    int store = 0;
    std::string key;
    std::variant<std::int32_t, float, std::string, bool> value;
};

struct RecordingHeader {
    std::string version;
    std::uint64_t seed = 1;
    int screenWidth = 0;
    int screenHeight = 0;
    bool accelerometer = false;
    int scene = -1; // a build index loaded before the first frame (-1: the game's own start)
    std::vector<RecordedValue> stored;
};

struct RecordedFrame {
    std::int64_t ns = 0; // the frame's real length as the engine took it
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<Input::Event> events;
    std::vector<Gamepad::Event> padEvents;
};

class InputRecorder {
public:
    // Starts the file at path with the header; from the next frame on every frame is written.
    InputRecorder(Engine& engine, Input& input, const std::string& path, const RecordingHeader& header);
    // Ends the file and stops listening.
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The file could be opened and every write so far went through.
    bool ok() const { return static_cast<bool>(out_); }
    std::int64_t frames() const { return frames_; }

private:
    void frame(const std::vector<Input::Event>& events);
    void flushIdle();

    Engine& engine_;
    Input& input_;
    std::ofstream out_;
    std::int64_t lastUnscaledNs_ = 0;
    std::int64_t ns_ = -1;
    int width_ = -1, height_ = -1;
    std::int64_t idle_ = 0; // frames without events not yet written
    std::int64_t frames_ = 0;
};

class InputReplay {
public:
    // Opens a recording and reads its header; false with a one-line reason when it is not one
    // or is damaged.
    bool open(const std::string& path, std::string& error);
    const RecordingHeader& header() const { return header_; }
    // The next frame; false at the end, with error() set when the file is damaged there.
    bool next(RecordedFrame& frame);
    const std::string& error() const { return error_; }

private:
    bool chunk();

    std::ifstream in_;
    RecordingHeader header_;
    std::string error_;
    std::int64_t ns_ = 0;
    int width_ = 0, height_ = 0;
    std::int64_t idle_ = 0; // frames without events still to give out
    std::vector<Input::Event> events_;
    std::vector<Gamepad::Event> padEvents_;
    bool haveEvents_ = false;
    bool ended_ = false;
};

// Runs one recorded frame: its screen size, its events into input and the current Gamepad,
// then the engine's frame.
void replayFrame(Engine& engine, Input& input, const RecordedFrame& frame);

} // namespace engine
