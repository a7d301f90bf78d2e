#pragma once
// A subsystem of which one instance is current at a time, reachable through T::current(): it
// hooks into the engine's frame when made and unhooks when destroyed. The newest one is current.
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
    // kind: named in the error line when a second one is made while one is current (null: no line).
    explicit CurrentSubsystem(Engine& engine, const char* kind = nullptr) : host_(engine) {
        detail::hookSubsystem(engine, this, current_ != nullptr, kind);
        current_ = this; // T is not built yet: the cast waits until current() is asked
    }
    ~CurrentSubsystem() override {
        detail::unhookSubsystem(host_, this);
        if (current_ == this) current_ = nullptr;
    }

private:
    Engine& host_;
    static inline CurrentSubsystem* current_ = nullptr;
};

} // namespace engine
