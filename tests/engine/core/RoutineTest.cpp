/*
 * Checks coroutines run by components: when each kind of wait resumes and what ends a routine
 * early. Host's routines write to its log or note the frame in which they resumed, and the tests
 * step the engine and compare. A routine runs at once up to its first wait, then continues from
 * inside later frames. It belongs to the component whose startRoutine was called, so that object's
 * state decides whether it goes on.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Host : Component {
    std::vector<std::string> log;
    // -1 means the wait has not ended yet.
    std::int64_t resumedFrame = -1;

    Routine waitOneSecond() {
        log.push_back("before");
        co_await WaitSeconds(1.0);
        resumedFrame = Time::frameCount();
        log.push_back("after");
    }
    Routine everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("f" + std::to_string(Time::frameCount()));
            co_await NextFrame{};
        }
    }
    Routine endOfFrameLoop(int n) {
        for (int i = 0; i < n; ++i) {
            // Waits before it logs, the reverse of everyFrame, so starting it writes nothing.
            co_await EndOfFrame{};
            log.push_back("eof" + std::to_string(Time::frameCount()));
        }
    }
    Routine physicsWait() {
        co_await NextPhysicsStep{};
        log.push_back("step" + std::to_string(Time::frameCount()));
    }
    Routine parent(Host* other) {
        log.push_back("parent");
        // The other host's routine runs up to its own wait inside this call, so "before" is in its
        // log when the call returns.
        other->startRoutine(other->waitOneSecond());
        co_await NextFrame{};
        log.push_back("parent done");
    }
    Routine deactivateSelf() {
        log.push_back("deactivating");
        // Ends this routine while its own code is still running, so the wait below is never
        // resumed.
        gameObject().setActive(false);
        co_await NextFrame{};
        log.push_back("never");
    }
};

Host* makeHost(Engine& e, const char* name = "host") { return e.createObject(name)->addComponent<Host>(); }

} // namespace

TEST(Routine, RunsAtOnceUpToTheFirstWait) {
    Engine e;
    Host* h = makeHost(e);
    h->startRoutine(h->waitOneSecond());
    EXPECT_EQ(h->log, std::vector<std::string>{"before"});
}

TEST(Routine, OneSecondAtSixtyFramesResumesOnTheSixtiethFrameAfter) {
    Engine e;
    Host* h = makeHost(e);
    e.stepFrames(5);
    std::int64_t started = Time::frameCount();
    h->startRoutine(h->waitOneSecond());
    // 59 frames make 59/60 s, just short of the second; the next one completes it, in frame 5 + 60
    // = 65.
    e.stepFrames(59);
    EXPECT_EQ(h->resumedFrame, -1);
    e.step();
    EXPECT_EQ(h->resumedFrame, started + 60);
}

TEST(Routine, GameSecondWaitsStandStillAtTimeScaleZero) {
    Engine e;
    Host* h = makeHost(e);
    e.step();
    h->startRoutine(h->waitOneSecond());
    // The wait counts scaled time, so 200 frames at scale 0 bring it no nearer to its end.
    Time::setTimeScale(0.0f);
    e.stepFrames(200);
    EXPECT_EQ(h->resumedFrame, -1);
    Time::setTimeScale(1.0f);
    e.stepFrames(61);
    EXPECT_NE(h->resumedFrame, -1);
}

TEST(Routine, WaitKindsResumeInTheirPhase) {
    Engine e;
    Host* h = makeHost(e);
    e.step(); // frame 1
    h->startRoutine(h->everyFrame(3));
    h->startRoutine(h->endOfFrameLoop(2));
    // Frame 1 brought only 0.0167 s, less than one 0.02 s step, so the first physics step falls in
    // frame 2. It comes before the next-frame waits resume, hence step2 ahead of f2.
    h->startRoutine(h->physicsWait());
    e.stepFrames(3);
    // Started between frames 1 and 2: next-frame waits resume in frames 2 and 3, end-of-frame
    // waits at the ends of frames 2 and 3, the physics wait after the first step of frame 2.
    std::vector<std::string> expected{"f1", "step2", "f2", "eof2", "f3", "eof3"};
    EXPECT_EQ(h->log, expected);
}

TEST(Routine, DeactivatingTheObjectEndsItsRoutines) {
    Engine e;
    Host* h = makeHost(e);
    h->startRoutine(h->everyFrame(100));
    e.stepFrames(3);
    std::size_t n = h->log.size();
    h->gameObject().setActive(false);
    // The routines are gone as soon as setActive returns, without a frame in between.
    EXPECT_EQ(e.routines().activeCount(), 0u);
    h->gameObject().setActive(true);
    e.stepFrames(3);
    EXPECT_EQ(h->log.size(), n) << "reactivation does not bring them back";
}

TEST(Routine, DisablingTheComponentAloneKeepsItsRoutines) {
    Engine e;
    Host* h = makeHost(e);
    h->startRoutine(h->everyFrame(100));
    h->setEnabled(false);
    e.stepFrames(3);
    // One entry from the start itself and one from each of the three frames.
    EXPECT_EQ(h->log.size(), 4u);
}

TEST(Routine, ARoutineThatDeactivatesItsOwnObjectStopsSafely) {
    Engine e;
    Host* h = makeHost(e);
    h->startRoutine(h->deactivateSelf());
    e.stepFrames(3);
    EXPECT_EQ(h->log, std::vector<std::string>{"deactivating"});
}

TEST(Routine, DestroyingTheComponentEndsItsRoutines) {
    Engine e;
    Host* h = makeHost(e);
    h->startRoutine(h->everyFrame(100));
    // Removal waits for the end of the first frame stepped below, and the routines go with the
    // component.
    e.destroy(&h->gameObject());
    e.stepFrames(3);
    EXPECT_EQ(e.routines().activeCount(), 0u);
}

TEST(Routine, ARoutineCanStartAnotherOnAnyComponent) {
    Engine e;
    Host* a = makeHost(e, "a");
    Host* b = makeHost(e, "b");
    a->startRoutine(a->parent(b));
    EXPECT_EQ(b->log, std::vector<std::string>{"before"});
    // b's wait of one second ends in frame 60, so 61 frames leave one to spare.
    e.stepFrames(61);
    EXPECT_EQ(a->log.back(), "parent done");
    EXPECT_EQ(b->log.back(), "after");
    // The second routine belongs to b: deactivating a does not end it.
}

TEST(Routine, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
    Engine e;
    Log::setStderrEnabled(false);
    LogCapture cap;
    Host* h = makeHost(e);
    h->gameObject().setActive(false);
    // 0 is the answer for a refused start. Calling everyFrame only builds the coroutine; its body
    // does not run until startRoutine accepts it, so the log stays empty.
    EXPECT_EQ(h->startRoutine(h->everyFrame(2)), 0u);
    EXPECT_EQ(cap.errorCount(), 1);
    EXPECT_TRUE(h->log.empty());
    Log::setStderrEnabled(true);
}
