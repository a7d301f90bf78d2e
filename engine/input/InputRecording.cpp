/*
 * Writes each frame's input to a file and plays it back. InputRecorder writes the header when
 * built and then works as Input's frame observer, folding runs of equal, eventless frames into one
 * count. InputReplay checks the header in open, after which next reads chunks until one yields a
 * frame, and replayFrame injects that frame's events before running the engine. Frame length and
 * screen size carry over from chunk to chunk, so chunks only make sense in file order. The put
 * functions and Reader mirror each other and must change together.
 */
#include "engine/input/InputRecording.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// The last byte is the format number. open compares it apart from the other seven, to tell a
// foreign file from a recording in another format.
constexpr char kMagic[8] = {'R', 'S', 'I', 'N', 'P', 'U', 'T', 2};
// Bounds a damaged file cannot push a reader past.
constexpr std::uint64_t kMaxText = 1 << 20;
constexpr std::uint64_t kMaxCount = 1 << 20;
constexpr std::int64_t kMaxScreen = 1 << 16;

// Follows the order of the alternatives in RecordedValue::value: the recorder writes the variant's
// index() and open switches on these names. Reordering one without the other would misread stored
// values.
enum ValueType : std::uint8_t { kInt, kFloat, kText, kBool };

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC 0x02.
// The loop tests at its end so that 0 still writes one byte.
void putVarint(std::ostream& out, std::uint64_t v) {
    do {
        auto byte = static_cast<std::uint8_t>(v & 0x7f);
        v >>= 7;
        if (v) byte |= 0x80;
        out.put(static_cast<char>(byte));
    } while (v);
}
// Folds the sign into the lowest bit so small negatives stay short: 0, -1, 1, -2 become 0, 1, 2,
// 3.
void putSigned(std::ostream& out, std::int64_t v) {
    putVarint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}
void putFloat(std::ostream& out, float f) {
    std::array<char, 4> b;
    std::memcpy(b.data(), &f, 4);
    out.write(b.data(), 4);
}
// Only the values an event has are written: a mask with a bit for each, then those values.
void putValues(std::ostream& out, std::array<float, 3> values) {
    int mask = 0;
    // -0.0 equals 0.0, so only the sign bit shows that it must be written to come back exactly.
    // {0, 1.5, 0} gives mask 2 and one float.
    for (int i = 0; i < 3; ++i)
        if (values[i] != 0.0f || std::signbit(values[i])) mask |= 1 << i;
    out.put(static_cast<char>(mask));
    for (int i = 0; i < 3; ++i)
        if (mask & (1 << i)) putFloat(out, values[i]);
}

void putText(std::ostream& out, const std::string& s) {
    putVarint(out, s.size());
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

// Reads with every bound checked; the first failure sticks.
struct Reader {
    std::istream& in;
    bool failed = false;

    // After a failure it answers 0, which has no continuation bit, so varint stops as well.
    int byte() {
        const int c = in.get();
        if (c == std::char_traits<char>::eof()) failed = true;
        return failed ? 0 : c;
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // Ten bytes at most, with shifts 0 to 63; a tenth byte that still asks for more is a
        // failure.
        for (int shift = 0; shift < 64 && !failed; shift += 7) {
            const int b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        failed = true;
        return 0;
    }
    std::int64_t signedVarint() {
        const std::uint64_t z = varint();
        // Undoes putSigned: the right-hand term is 0 for even z and all ones for odd, so 3 gives 1
        // with every bit flipped, which is -2.
        return static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1));
    }
    float real() {
        std::array<char, 4> b{};
        if (!in.read(b.data(), 4)) failed = true;
        float f;
        std::memcpy(&f, b.data(), 4);
        return f;
    }
    std::string text() {
        const std::uint64_t n = varint();
        // Checked before the string is made, so a damaged length cannot demand a huge allocation.
        if (n > kMaxText) failed = true;
        if (failed) return {};
        std::string s(n, '\0');
        if (!in.read(s.data(), static_cast<std::streamsize>(n))) failed = true;
        return s;
    }
    int integer() {
        const std::int64_t v = signedVarint();
        // The value returned below means something only while failed is unset.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) failed = true;
        return static_cast<int>(v);
    }
    std::array<float, 3> values() {
        std::array<float, 3> v{};
        const int mask = byte();
        for (int i = 0; i < 3; ++i)
            if (mask & (1 << i)) v[static_cast<std::size_t>(i)] = real();
        return v;
    }
    // Refuses 0 and anything above 65536, so the narrowing to int keeps every accepted size.
    int screen() {
        const std::uint64_t v = varint();
        if (v == 0 || v > kMaxScreen) failed = true;
        return static_cast<int>(v);
    }
};

} // namespace

// The header fields go out in the order open reads them. Both references must outlive the
// recorder, as its destructor still calls input_. The first frame's length is counted from the
// clock's value here.
InputRecorder::InputRecorder(Engine& engine, Input& input, const std::string& path, const RecordingHeader& h)
    : engine_(engine), input_(input), out_(path, std::ios::binary | std::ios::trunc),
      lastUnscaledNs_(engine.time().unscaledNs) {
    out_.write(kMagic, sizeof kMagic);
    putText(out_, h.version);
    putVarint(out_, h.seed);
    putVarint(out_, static_cast<std::uint64_t>(h.screenWidth));
    putVarint(out_, static_cast<std::uint64_t>(h.screenHeight));
    out_.put(h.accelerometer ? 1 : 0);
    putSigned(out_, h.scene);
    putVarint(out_, h.stored.size());
    for (const RecordedValue& v : h.stored) {
        putVarint(out_, static_cast<std::uint64_t>(v.store));
        putText(out_, v.key);
        out_.put(static_cast<char>(v.value.index()));
        if (auto* i = std::get_if<std::int32_t>(&v.value)) putSigned(out_, *i);
        else if (auto* f = std::get_if<float>(&v.value)) putFloat(out_, *f);
        else if (auto* s = std::get_if<std::string>(&v.value)) putText(out_, *s);
        else out_.put(std::get<bool>(v.value) ? 1 : 0);
    }
    // The callback holds this, which is why the recorder cannot be copied and why the destructor
    // removes it. Input keeps one observer, so this replaces an earlier one.
    input_.setFrameObserver([this](const std::vector<Input::Event>& events) { frame(events); });
}

InputRecorder::~InputRecorder() {
    // Listening stops first; then the pending idle frames must go out ahead of 'Z', because a
    // replay reads nothing after it.
    input_.setFrameObserver({});
    flushIdle();
    out_.put('Z');
    out_.flush();
}

void InputRecorder::flushIdle() {
    if (idle_ == 0) return;
    out_.put('F');
    putVarint(out_, static_cast<std::uint64_t>(idle_));
    idle_ = 0;
}

// Called from Input::frameBegin before the events apply. ns_, width_ and height_ hold what the
// file last stated and start at -1, so the first frame writes its length and size.
void InputRecorder::frame(const std::vector<Input::Event>& events) {
    const std::int64_t now = engine_.time().unscaledNs;
    const std::int64_t ns = now - lastUnscaledNs_;
    lastUnscaledNs_ = now;
    ++frames_;
    const int w = Application::screenWidth(), h = Application::screenHeight();
    // Idle frames counted so far had the old length and size, so they must be written before
    // either changes. Three idle frames of 16 ms and then one of 17 ms give 'F' 3, 'T' 17000000
    // and a new count of 1.
    if (ns != ns_ || w != width_ || h != height_) flushIdle();
    if (ns != ns_) {
        out_.put('T');
        putVarint(out_, static_cast<std::uint64_t>(ns));
        ns_ = ns;
    }
    if (w != width_ || h != height_) {
        out_.put('S');
        putVarint(out_, static_cast<std::uint64_t>(w));
        putVarint(out_, static_cast<std::uint64_t>(h));
        width_ = w;
        height_ = h;
    }
    const Gamepad* pad = Gamepad::current();
    static const std::vector<Gamepad::Event> kNoPad;
    // Read from within Input's observer, so the pad's queue must still hold this frame's events
    // when Input begins its frame.
    const std::vector<Gamepad::Event>& padEvents = pad ? pad->queued() : kNoPad;
    if (events.empty() && padEvents.empty()) {
        ++idle_;
        return;
    }
    // The idle frames came before this one and must stand before it in the file.
    flushIdle();
    out_.put('E');
    putVarint(out_, events.size());
    for (const Input::Event& e : events) {
        out_.put(static_cast<char>(e.kind));
        putSigned(out_, e.code);
        putValues(out_, {e.pos.x, e.pos.y, e.z});
    }
    putVarint(out_, padEvents.size());
    for (const Gamepad::Event& e : padEvents) {
        out_.put(static_cast<char>(e.kind));
        putSigned(out_, e.device);
        putSigned(out_, e.code);
        // A pad event has one value; the zeros fit it to the shared layout and cost no bytes
        // beyond the mask.
        putValues(out_, {e.value, 0.0f, 0.0f});
    }
}

bool InputReplay::open(const std::string& path, std::string& error) {
    in_.open(path, std::ios::binary);
    if (!in_) {
        error = path + " cannot be read";
        return false;
    }
    char magic[sizeof kMagic] = {};
    in_.read(magic, sizeof magic);
    // A file shorter than the mark fails the read and gets the same answer as a foreign one.
    if (!in_ || std::memcmp(magic, kMagic, sizeof magic - 1) != 0) {
        error = path + " is not an input recording";
        return false;
    }
    if (magic[sizeof magic - 1] != kMagic[sizeof magic - 1]) {
        error = path + " is an input recording of another format";
        return false;
    }
    Reader r{in_};
    header_.version = r.text();
    header_.seed = r.varint();
    header_.screenWidth = r.screen();
    header_.screenHeight = r.screen();
    header_.accelerometer = r.byte() != 0;
    // Clamped rather than refused: -7 becomes -1, the game's own start.
    header_.scene = static_cast<int>(std::clamp<std::int64_t>(r.signedVarint(), -1, 1 << 16));
    const std::uint64_t n = r.varint();
    if (n > kMaxCount) r.failed = true;
    for (std::uint64_t i = 0; i < n && !r.failed; ++i) {
        RecordedValue v;
        v.store = static_cast<int>(r.varint() & 0xff);
        v.key = r.text();
        switch (r.byte()) {
        case kInt: v.value = static_cast<std::int32_t>(r.signedVarint()); break;
        case kFloat: v.value = r.real(); break;
        case kText: v.value = r.text(); break;
        case kBool: v.value = r.byte() != 0; break;
        // How many bytes an unknown type takes cannot be known, so nothing after it could be read.
        default: r.failed = true;
        }
        header_.stored.push_back(std::move(v));
    }
    // The size that holds until the first 'S' chunk.
    width_ = header_.screenWidth;
    height_ = header_.screenHeight;
    // Since a failure sticks, this one test covers all the reads above.
    if (r.failed) {
        error = path + " is damaged: its header is cut short or out of bounds";
        return false;
    }
    return true;
}

// Takes in one chunk. 'T' and 'S' only change the running length and size, while 'F' and 'E' leave
// frames for next to hand out. False means that playing ends here.
bool InputReplay::chunk() {
    Reader r{in_};
    // Read without Reader, because the file ending between chunks is no damage, while ending
    // inside one is.
    const int tag = in_.get();
    if (tag == std::char_traits<char>::eof()) {
        // A game that stopped without closing its recording leaves it without its end mark:
        // what was written plays.
        ended_ = true;
        return false;
    }
    switch (tag) {
    case 'T': {
        const std::uint64_t ns = r.varint();
        // Also catches a negative length, which is huge when read as unsigned.
        if (ns > static_cast<std::uint64_t>(TimeState::kMaxDeltaNs)) r.failed = true;
        ns_ = static_cast<std::int64_t>(ns);
        break;
    }
    case 'S':
        width_ = r.screen();
        height_ = r.screen();
        break;
    // The mask keeps the count from turning negative as a signed number. A count of 0 yields no
    // frame, and next reads on.
    case 'F': idle_ = static_cast<std::int64_t>(r.varint() & 0x7fffffffffffull); break;
    case 'E': {
        const std::uint64_t n = r.varint();
        if (n > kMaxCount) r.failed = true;
        events_.clear();
        for (std::uint64_t i = 0; i < n && !r.failed; ++i) {
            Input::Event e{};
            const int kind = r.byte();
            // Unknown kinds become KindCount, so the enum holds no stray number and the test below
            // can refuse them.
            e.kind = kind < Input::Event::KindCount ? static_cast<Input::Event::Kind>(kind) : Input::Event::KindCount;
            e.code = r.integer();
            const std::array<float, 3> v = r.values();
            e.pos = {v[0], v[1]};
            e.z = v[2];
            // The same key rule as Input::inject, but here a bad code marks the recording as
            // damaged instead of being skipped.
            const bool key = e.kind == Input::Event::KeyDown || e.kind == Input::Event::KeyUp;
            if (e.kind == Input::Event::KindCount || (key && (e.code < 0 || e.code >= static_cast<int>(KeyCode::Count))))
                r.failed = true;
            events_.push_back(e);
        }
        const std::uint64_t pads = r.varint();
        if (pads > kMaxCount) r.failed = true;
        padEvents_.clear();
        for (std::uint64_t i = 0; i < pads && !r.failed; ++i) {
            Gamepad::Event e{};
            const int kind = r.byte();
            e.kind = kind < Gamepad::Event::KindCount ? static_cast<Gamepad::Event::Kind>(kind) : Gamepad::Event::KindCount;
            e.device = r.integer();
            e.code = r.integer();
            e.value = r.values()[0];
            const bool button = e.kind == Gamepad::Event::ButtonDown || e.kind == Gamepad::Event::ButtonUp;
            const bool axis = e.kind == Gamepad::Event::Axis;
            // The negated comparison refuses NaN too, since NaN <= 1 is false.
            if (e.kind == Gamepad::Event::KindCount ||
                (button && (e.code < 0 || e.code >= static_cast<int>(PadButton::Count))) ||
                (axis && (e.code < 0 || e.code >= static_cast<int>(PadAxis::Count) || !(std::abs(e.value) <= 1.0f))))
                r.failed = true;
            padEvents_.push_back(e);
        }
        haveEvents_ = true;
        break;
    }
    case 'Z': ended_ = true; return false;
    default: r.failed = true;
    }
    if (r.failed) {
        // Nothing of a damaged chunk plays.
        error_ = "the recording is damaged after its header";
        ended_ = true;
        haveEvents_ = false;
        events_.clear();
        padEvents_.clear();
        idle_ = 0;
        return false;
    }
    return true;
}

// 'F' 2 followed by 'E' gives two frames without events and then one with them. No chunk is read
// while a frame is waiting, so idle_ and haveEvents_ are not pending together.
bool InputReplay::next(RecordedFrame& frame) {
    while (!ended_ && idle_ == 0 && !haveEvents_) chunk();
    if (idle_ == 0 && !haveEvents_) return false;
    frame.ns = ns_;
    frame.screenWidth = width_;
    frame.screenHeight = height_;
    // The caller may pass the same frame again, so old events must go, above all for an idle
    // frame, which fills in none.
    frame.events.clear();
    frame.padEvents.clear();
    if (idle_ > 0) {
        --idle_;
    } else {
        // Swapping hands the events over without copying them.
        frame.events.swap(events_);
        frame.padEvents.swap(padEvents_);
        haveEvents_ = false;
    }
    return true;
}

// The order matters: injected events wait in the queue until the engine's frame begins, so they
// must be in before it runs. Pad events are dropped when there is no current Gamepad.
void replayFrame(Engine& engine, Input& input, const RecordedFrame& frame) {
    if (frame.screenWidth != Application::screenWidth() || frame.screenHeight != Application::screenHeight())
        Application::setScreenSize(frame.screenWidth, frame.screenHeight);
    for (const Input::Event& e : frame.events) input.inject(e);
    if (Gamepad* pad = Gamepad::current())
        for (const Gamepad::Event& e : frame.padEvents) pad->inject(e);
    // Nanoseconds to seconds: 16000000 becomes 0.016.
    engine.frame(static_cast<double>(frame.ns) * 1e-9);
}

} // namespace engine
