/*
 * Points the shared stores at a temporary folder for the length of one test and drops them on both
 * sides of it, so no saved value passes from one case to the next.
 */
#pragma once
// A headless engine with input, a fresh data folder and fresh stores, for game component tests.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "platform/virtual_input/VirtualInput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        engine::Log::setStderrEnabled(false);
        engine::Application::setDataPath(dir.path());
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
    }
    ~GameFixture() override {
        // The destructor body runs before the members are destroyed, so the stores are dropped
        // while their folder still exists.
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
        engine::Log::setStderrEnabled(true);
    }
    engine::SettingsStore& store() { return engine::SettingsStore::shared(); }
    platform::SecurePrefs& secure() { return platform::SecurePrefs::shared(); }

    TempDir dir;
    // Must stay above input and virtualInput, which are built on it and have to be destroyed
    // before it.
    engine::Engine e;
    engine::Input input{e};
    platform::VirtualInput virtualInput{e};
};

} // namespace testing_support
