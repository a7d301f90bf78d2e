#pragma once
// A subsystem of which one instance is current at a time, reachable through T::current(): it
// hooks into the engine's frame when made and unhooks when destroyed. The newest instance alive
// is current: when it goes, the one made before it (if that still lives) is current again, and
// once every instance is gone none is.
#include "engine/core/Subsystem.h"

namespace engine {

class Engine;

namespace detail {
// Hooks s into the frame; says so when another instance of the same kind is still current and
// the kind has a name for the message.
void hookSubsystem(Engine& engine, Subsystem* s, bool replacing, const char* kind);
void unhookSubsystem(Engine& engine, Subsystem* s);
} // namespace detail

template <class T>
class CurrentSubsystem : public Subsystem {
public:
    static T* current() { return static_cast<T*>(current_); }

    CurrentSubsystem(const CurrentSubsystem&) = delete;
    CurrentSubsystem& operator=(const CurrentSubsystem&) = delete;

protected:
    // order: its place in the frame's hooks. kind: named in the error line when a second one is
    // made while one is current (null: no line).
    CurrentSubsystem(Engine& engine, SubsystemOrder order, const char* kind = nullptr)
        : Subsystem(order), host_(engine), older_(current_) {
        detail::hookSubsystem(engine, this, current_ != nullptr, kind);
        current_ = this; // T is not built yet: the cast waits until current() is asked
    }
    ~CurrentSubsystem() override {
        detail::unhookSubsystem(host_, this);
        // Out of the chain of live instances, newest first, wherever this one stands in it.
        if (current_ == this) {
            current_ = older_;
            return;
        }
        for (CurrentSubsystem* s = current_; s; s = s->older_)
            if (s->older_ == this) {
                s->older_ = older_;
                return;
            }
    }

    // The instance that is current once this one is gone, when this one is current now.
    T* older() const { return static_cast<T*>(older_); }

private:
    Engine& host_;
    CurrentSubsystem* older_;   // the newest instance made before this one that still lives
    static inline CurrentSubsystem* current_ = nullptr;
};

} // namespace engine
