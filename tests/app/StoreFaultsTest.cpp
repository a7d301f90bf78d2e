// The real game, headless, started over a data folder with one fault in it: hostile stored
// values, damaged and odd files, a read-only folder, a full small disk. Each row says what the
// fault is, what the game must say about it (each text in exactly one log line, unless marked
// "at least once") and what it must keep. Every row runs in a child process of its own, with a
// deadline (a file that blocks the game fails the row instead of hanging the run) and, where it
// needs one, a private tmpfs mounted for it.
#include "app/GameRuntime.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/StoreFaults.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/achievements/AchievementSystem.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/Notice.h"
#include "game/persistence/SaveItemManager.h"
#include "platform/analytics/AnalyticsReporter.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/localization/Localization.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiLayoutCheck.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr const char* kCar = "1_j_car";
constexpr const char* kAchievement = "Achievement_1_j_car";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One row's run: the data folder, the game started over it, every log line since the fault
// was made, and the failures found (empty when the row holds).
class Scenario {
public:
    Scenario(std::string dataDir, std::string buildSettings) : dir(std::move(dataDir)), settings(std::move(buildSettings)) {}
    ~Scenario() { stop(); }

    std::string file(const std::string& name) const { return dir + "/" + name; }

    void start() {
        stop();
        app::RuntimeOptions o;
        o.dataDir = dir;
        o.buildSettingsPath = settings;
        runtime = std::make_unique<app::GameRuntime>(o, nullptr);
    }
    // Starts the game and runs it to the menu; false (and a failure) when it does not get there.
    bool startToMenu() {
        start();
        const bool there = e().stepUntil([&] { return e().scenes().activeBuildIndex() == 1; }, 300);
        expect(there, "the menu loads");
        if (there) e().stepFrames(2);
        return there;
    }
    void stop() {
        runtime.reset();
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
    }
    engine::Engine& e() { return runtime->engine; }
    GameSettings* menu() { return e().findObjectOfType<GameSettings>(); }

    int linesWith(const std::string& text) const {
        int n = 0;
        for (const auto& line : log.lines())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }
    void expect(bool ok, const std::string& what) {
        if (!ok) failures += "  expected: " + what + "\n";
    }

    std::string dir;
    std::string settings;
    engine::LogCapture log;
    std::string failures;
    std::unique_ptr<app::GameRuntime> runtime;
};

// A saved game, written through the stores themselves: a player position, a sound volume of
// 0.5, an odometer and one completed achievement, with extra values from `more`.
void saveGame(Scenario& s, const std::function<void(engine::SettingsStore&)>& more = {}) {
    {
        engine::SettingsStore store(s.file("settings.db"));
        store.setString("PlayerPos", "0|1|0");
        store.setFloat("soundVolume", 0.5f);
        store.setFloat("odometr", 12.5f);
        if (more) more(store);
        store.save();
    }
    platform::SecurePrefs prefs(s.dir);
    prefs.setBool(kAchievement, true);
    prefs.save();
}

void keepsTheSavedGame(Scenario& s) {
    if (!s.startToMenu()) return;
    s.expect(s.e().find("ContinueButton") != nullptr, "the menu offers Continue");
    s.expect(s.menu()->soundSlider->value() == 0.5f, "the sound volume of 0.5 is kept");
    s.expect(platform::SecurePrefs::shared().hasKey(kAchievement), "the achievement is kept");
}

// Plays the game scene for two seconds: nothing stored may turn the player or the car into NaN.
void playsWithFiniteTransforms(Scenario& s) {
    s.e().scenes().loadScene(2);
    s.e().stepFrames(120);
    GameModeManager* gm = GameModeManager::instance;
    if (!gm || !gm->player) return s.expect(false, "the game scene has a player");
    const engine::Transform& player = gm->player->transform();
    s.expect(finite(player.position()) && finite(player.eulerAngles()), "the player's place and turn stay finite");
    s.expect(std::isfinite(gm->odometr->rawValue), "the odometer stays finite");
}

// The outcome of a hostile stored setting: the menu shows its default, the other stored values
// are kept, and the game plays on.
void keepsDefault(Scenario& s, const std::function<bool(GameSettings&)>& showsDefault, const char* what) {
    if (!s.startToMenu()) return;
    s.expect(showsDefault(*s.menu()), what);
    s.expect(s.menu()->odometr->rawValue == 12.5f, "the other stored values are kept");
    playsWithFiniteTransforms(s);
}

// Applies a placement text to the first car in the game scene and checks that nothing stored
// puts a NaN or an infinity into its transform or its body.
void placesTheCar(Scenario& s, const std::string& text, bool accepted) {
    if (!s.startToMenu()) return;
    s.e().scenes().loadScene(2);
    s.e().stepFrames(10);
    engine::GameObject* car = s.e().find(kCar);
    if (!car) return s.expect(false, "the first car is in the game scene");
    const glm::vec3 before = car->transform().position();
    s.expect(SaveItemManager::StringToSetTransform(car->transform(), text) == accepted,
             accepted ? "the placement text is accepted" : "the placement text is refused as malformed");
    s.e().stepFrames(30);
    s.expect(finite(car->transform().position()) && finite(car->transform().eulerAngles()), "the car's transform stays finite");
    if (auto* body = car->getComponent<engine::Rigidbody>())
        s.expect(finite(body->velocity()) && finite(body->angularVelocity()), "the car's body stays finite");
    if (!accepted) s.expect(car->transform().position() == before && !car->activeSelf(), "a refused text moves nothing");
}

void makeFifo(const std::string& path) {
    fs::remove(path);
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path + ": " + std::strerror(errno));
}

// The game starts over the odd file, a setting and an achievement saved in this run read back
// in the next one.
void startsAndSaves(Scenario& s) {
    if (!s.startToMenu()) return;
    s.menu()->muteToggle->setIsOn(true);
    engine::GameObject* any = s.e().find("ContinueButton") ? s.e().find("ContinueButton") : s.e().find("PlayButton");
    s.expect(any != nullptr, "the menu shows its start buttons");
    AchievementSystem::instance->CompleteAchievement(0);
    s.start();
    s.expect(engine::SettingsStore::shared().getInt("muteToggle", 0) == 1, "a setting saved in this run is kept");
    s.expect(platform::SecurePrefs::shared().hasKey(kAchievement), "an achievement saved in this run is kept");
}

// A key file fault beside a saved achievement: the store goes aside with the key, whole.
void keepsTheOldStoreAside(Scenario& s) {
    const std::string store = readFile(s.file("secure_prefs.db"));
    if (!s.startToMenu()) return;
    s.expect(readFile(s.file("secure_prefs.db.corrupt-1")) == store, "the old store is kept whole beside the game's");
    s.expect(fs::exists(fs::symlink_status(s.file("secure_prefs.key.corrupt-1"))), "the old key file is kept beside it");
    s.expect(fs::file_size(s.file("secure_prefs.key")) == 32, "a new key file is made");
    s.expect(!platform::SecurePrefs::shared().hasKey(kAchievement), "the achievement signed with the lost key reads absent");
    s.menu()->StartNewGame();
    s.expect(readFile(s.file("secure_prefs.db.corrupt-1")) == store, "a new game does not wipe the old store");
}

std::uint64_t freeBytes(const std::string& folder) {
    struct statvfs st {};
    return statvfs(folder.c_str(), &st) == 0 ? std::uint64_t{st.f_bavail} * st.f_frsize : 0;
}

// Adds to a file of its own on the folder's disk until only `left` bytes are free (0: the
// last byte).
void fillTheDiskBut(const std::string& folder, std::uint64_t left) {
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const std::string block(4096, 'f');
    while (freeBytes(folder) > left + block.size() && ::write(fd, block.data(), block.size()) > 0) {}
    while (left == 0 && ::write(fd, block.data(), 1) > 0) {}
    ::close(fd);
}

// Plain: the test's own folder. ReadOnly: a tmpfs made read-only before the game starts.
// Small: a 1 MiB tmpfs. Tmpfs: a tmpfs that a row makes read-only while the game runs.
// The data folder read-only while the game holds its files open: a read-only bind mount over
// it (root), or no write permission (anyone else). Empty, or why not.
std::string folderReadOnly(const std::string& folder) {
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0) {
        if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) return "";
        umount(folder.c_str());
    }
    if (geteuid() != 0 && chmod(folder.c_str(), 0500) == 0) return "";
    return std::string("cannot make the folder read-only: ") + std::strerror(errno);
}

void folderWritable(const std::string& folder) {
    if (umount(folder.c_str()) != 0) chmod(folder.c_str(), 0700);
}

// Runs the game scene until its world is set up, so that a save is done at once.
bool inTheGameScene(Scenario& s) {
    if (!s.startToMenu()) return false;
    s.e().scenes().loadScene(2);
    const bool ready = s.e().stepUntil(
        [] { return SaveItemManager::instance && SaveItemManager::instance->WorldSetUp(); }, 300);
    s.expect(ready, "the game scene's world is set up");
    return ready;
}

// The world save with a fault in place: the notice for it shows once, and the game plays on.
void saveShowsTheNotice(Scenario& s, engine::StoreFault fault, const char* what) {
    SaveItemManager::instance->SaveItems();
    s.e().stepFrames(1);
    const std::string line = platform::Localization::term(engine::StoreFaults::term(fault));
    s.expect(Notice::instance && Notice::instance->showing() && Notice::instance->text->text == line,
             std::string("the notice says \"") + line + "\" when " + what);
    // Gone again, a second failing save brings no second notice.
    s.expect(s.e().stepUntil([] { return !Notice::instance->showing(); }, 2000), "the notice fades out");
    SaveItemManager::instance->SaveItems();
    s.e().stepFrames(60);
    s.expect(!Notice::instance->showing(), std::string("a second save says nothing more when ") + what);
    GameModeManager* gm = GameModeManager::instance;
    s.expect(gm && gm->player && finite(gm->player->transform().position()), "the game plays on");
}

// The notice of each store fault fits its bar beside everything else, in every language, at the
// phone and tablet shapes, in the scene running now (fitOnly: only that the text fits its bar).
void noticesLayOut(Scenario& s, bool fitOnly = false) {
    for (const glm::ivec2 size : {glm::ivec2(2400, 1080), glm::ivec2(1920, 1080), glm::ivec2(2048, 1536)}) {
        engine::Application::setScreenSize(size.x, size.y);
        for (const char* language : {"en", "ru", "zh"}) {
            platform::Localization::setLanguage(language);
            for (engine::StoreFault f : {engine::StoreFault::DiskFull, engine::StoreFault::ReadOnlyFolder,
                                         engine::StoreFault::StoreGone}) {
                Notice::show(platform::Localization::term(engine::StoreFaults::term(f)));
                s.e().stepFrames(2);
                for (const std::string& problem : testing_support::checkUiLayout(s.e()).problems)
                    if (problem.find(fitOnly ? "NoticeCanvas/Notice/Text: " : "Notice") != std::string::npos)
                        s.expect(false, std::string(language) + " at " + std::to_string(size.x) + "x" +
                                            std::to_string(size.y) + ": " + problem);
            }
        }
    }
    platform::Localization::setLanguage("en");
    engine::Application::setScreenSize(1280, 720);
}

enum class Disk { Plain, ReadOnly, Small, Tmpfs };

struct Say {
    const char* text;
    bool exactlyOnce = true;
};

struct FaultCase {
    const char* name;
    const char* fault;
    Disk disk;
    std::function<void(Scenario&)> prepare;
    std::vector<Say> says;
    std::function<void(Scenario&)> keeps;
    bool analytics = false;
};

// In this (child) process: a private mount namespace and a tmpfs at folder. Empty or why not.
std::string mountTmpfs(const std::string& folder, const char* options) {
    if (unshare(CLONE_NEWNS) != 0) return std::string("cannot make a mount namespace: ") + std::strerror(errno);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return "";
}

// Runs one row; returns its failures, "skip: why", or "" when it holds.
std::string runCase(const FaultCase& c, const std::string& dataDir, const std::string& buildSettings) {
    if (c.disk != Disk::Plain) {
        const std::string why = mountTmpfs(dataDir, c.disk == Disk::Small ? "size=1m,mode=0700" : "size=16m,mode=0700");
        // Without root a read-only folder is still a folder without write permission.
        const bool chmodWillDo = (c.disk == Disk::ReadOnly || c.disk == Disk::Tmpfs) && geteuid() != 0;
        if (!why.empty() && !chmodWillDo) return "skip: " + why;
    }
    Scenario s(dataDir, buildSettings);
    try {
        if (c.prepare) c.prepare(s);
        if (c.disk == Disk::ReadOnly) {
            s.stop();
            if (mount(nullptr, dataDir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0 &&
                chmod(dataDir.c_str(), 0500) != 0)
                return std::string("skip: cannot make the folder read-only: ") + std::strerror(errno);
        }
        s.log.clear();
        c.keeps(s);
    } catch (const std::exception& e) {
        s.expect(false, std::string("no exception, got: ") + e.what());
    }
    for (const Say& say : c.says) {
        const int n = s.linesWith(say.text);
        if (say.exactlyOnce ? n != 1 : n < 1)
            s.failures += "  expected the game to say \"" + std::string(say.text) + "\" " +
                          (say.exactlyOnce ? "exactly once" : "at least once") + ", it did " + std::to_string(n) +
                          " times\n";
    }
    s.stop();
    if (!s.failures.empty()) {
        s.failures += "  the log (the first lines):\n";
        for (std::size_t i = 0; i < std::min<std::size_t>(s.log.lines().size(), 30); ++i)
            s.failures += "    " + s.log.lines()[i].text + "\n";
    }
    return s.failures;
}

const std::vector<FaultCase>& faultCases() {
    static const std::vector<FaultCase> cases = {
        // Hostile stored values.
        {"SensitivityInfinity", "a stored sensitivity of infinity", Disk::Plain,
         [](Scenario& s) { saveGame(s, [](engine::SettingsStore& st) { st.setFloat("SensitivitySetting", kInf); }); },
         {{"\"SensitivitySetting\" holds inf, outside 0 to 25; using 8"}},
         [](Scenario& s) {
             keepsDefault(s, [](GameSettings& m) { return m.sensitivitySlider->value() == 8.0f; },
                          "the sensitivity slider shows 8");
         }},
        {"SensitivityOutOfRange", "a stored sensitivity of 1000", Disk::Plain,
         [](Scenario& s) { saveGame(s, [](engine::SettingsStore& st) { st.setFloat("SensitivitySetting", 1000.0f); }); },
         {{"\"SensitivitySetting\" holds 1000, outside 0 to 25; using 8"}},
         [](Scenario& s) {
             keepsDefault(s, [](GameSettings& m) { return m.sensitivitySlider->value() == 8.0f; },
                          "the sensitivity slider shows 8");
         }},
        {"VolumeOutOfRange", "a stored volume of 7", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             engine::SettingsStore st(s.file("settings.db"));
             st.setFloat("soundVolume", 7.0f);
             st.save();
         },
         {{"\"soundVolume\" holds 7, outside 0 to 1; using 1"}},
         [](Scenario& s) {
             keepsDefault(s, [](GameSettings& m) { return m.soundSlider->value() == 1.0f; }, "the volume slider shows 1");
         }},
        {"QualityOutOfRange", "a stored quality level of 5", Disk::Plain,
         [](Scenario& s) { saveGame(s, [](engine::SettingsStore& st) { st.setInt("qualityLevel", 5); }); },
         {{"\"qualityLevel\" holds 5, outside 0 to 2; using 2"}},
         [](Scenario& s) {
             keepsDefault(s, [](GameSettings& m) { return m.highQualityToggle->isOn() && !m.lowQualityToggle->isOn(); },
                          "the high quality toggle is on");
         }},
        {"ToggleOutOfRange", "a stored mute toggle of 3", Disk::Plain,
         [](Scenario& s) { saveGame(s, [](engine::SettingsStore& st) { st.setInt("muteToggle", 3); }); },
         {{"\"muteToggle\" holds 3, outside 0 to 1; using 0"}},
         [](Scenario& s) {
             keepsDefault(s, [](GameSettings& m) { return !m.muteToggle->isOn(); }, "the mute toggle is off");
         }},
        {"OdometerInfinity", "a stored odometer of infinity", Disk::Plain,
         [](Scenario& s) { saveGame(s, [](engine::SettingsStore& st) { st.setFloat("odometr", kInf); }); },
         {{"\"odometr\" holds inf"}},
         [](Scenario& s) {
             if (!s.startToMenu()) return;
             s.expect(s.menu()->odometr->rawValue == 0.0f, "the menu's odometer reads 0");
             playsWithFiniteTransforms(s);
             s.expect(GameModeManager::instance && GameModeManager::instance->odometr->rawValue < 1.0f,
                      "the game's odometer starts from 0");
         }},
        {"PlacementRotationBeyondFloat", "a placement text 0|0|0#1e39|0|0", Disk::Plain, nullptr, {},
         [](Scenario& s) { placesTheCar(s, "0|0|0#1e39|0|0", false); }},
        {"PlacementPositionBeyondFloat", "a placement text 1e39|0|0#0|0|0", Disk::Plain, nullptr, {},
         [](Scenario& s) { placesTheCar(s, "1e39|0|0#0|0|0", false); }},
        {"PlacementNearTheFloatLimit", "a placement text 3.4E+38|0|0#0|0|3.4E+38", Disk::Plain, nullptr, {},
         [](Scenario& s) { placesTheCar(s, "3.4E+38|0|0#0|0|3.4E+38", false); }},

        // The tamper-resistant store's key file.
        {"KeyCutInHalf", "the key file cut in half", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             writeFile(s.file("secure_prefs.key"), readFile(s.file("secure_prefs.key")).substr(0, 16));
         },
         {{"SecurePrefs: the key file"}, {"is damaged (16 bytes, not 32)"}}, keepsTheOldStoreAside},
        {"KeyZeros", "the key file all zeros", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             writeFile(s.file("secure_prefs.key"), std::string(32, '\0'));
         },
         {{"is damaged (all zeros)"}}, keepsTheOldStoreAside},
        {"KeyFolder", "a folder named like the key file", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             fs::remove(s.file("secure_prefs.key"));
             fs::create_directory(s.file("secure_prefs.key"));
         },
         {{"is damaged (not a regular file)"}}, keepsTheOldStoreAside},
        {"KeyLinkToDevNull", "the key file a link to /dev/null", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             fs::remove(s.file("secure_prefs.key"));
             fs::create_symlink("/dev/null", s.file("secure_prefs.key"));
         },
         {{"is damaged (not a regular file)"}}, keepsTheOldStoreAside},

        // A FIFO named like each file: nothing blocks, the game starts and saves.
        {"FifoSettingsStore", "a FIFO named settings.db", Disk::Plain,
         [](Scenario& s) { makeFifo(s.file("settings.db")); },
         {{"settings.db is not a regular file"}}, startsAndSaves},
        {"FifoSettingsWal", "a FIFO named settings.db-wal", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             makeFifo(s.file("settings.db-wal"));
         },
         {{"settings.db-wal is not a regular file"}}, keepsTheSavedGame},
        {"FifoSecureStore", "a FIFO named secure_prefs.db", Disk::Plain,
         [](Scenario& s) { makeFifo(s.file("secure_prefs.db")); },
         {{"secure_prefs.db is not a regular file"}}, startsAndSaves},
        {"FifoKeyFile", "a FIFO named secure_prefs.key", Disk::Plain,
         [](Scenario& s) { makeFifo(s.file("secure_prefs.key")); },
         {{"is damaged (not a regular file)"}}, startsAndSaves},
        {"FifoLog", "a FIFO named roadside.log", Disk::Plain,
         [](Scenario& s) { makeFifo(s.file("roadside.log")); },
         {{"Cannot open the log file"}}, startsAndSaves},
        {"FifoOutbox", "a FIFO named analytics.db", Disk::Plain,
         [](Scenario& s) { makeFifo(s.file("analytics.db")); },
         {{"analytics.db is not a regular file"}},
         [](Scenario& s) {
             startsAndSaves(s);
             s.expect(platform::AnalyticsReporter::instance() != nullptr, "analytics runs on a fresh outbox");
         },
         true},

        // A read-only data folder with a saved game.
        {"ReadOnlyFolder", "a read-only data folder with a saved game", Disk::ReadOnly,
         [](Scenario& s) { saveGame(s); },
         {{"nothing will be saved"}},
         [](Scenario& s) {
             keepsTheSavedGame(s);
             if (!s.runtime) return;
             s.expect(Notice::instance && Notice::instance->showing() &&
                          Notice::instance->text->text == platform::Localization::term("SaveFailedReadOnly"),
                      "the menu says that progress cannot be saved");
             s.menu()->muteToggle->setIsOn(true); // saved nowhere, and said no more
             playsWithFiniteTransforms(s);
             s.expect(platform::AnalyticsReporter::instance() == nullptr, "analytics stays off");
         },
         true},

        {"ReadOnlyFolderStoresMissing", "a read-only data folder whose stores are gone beside their copies",
         Disk::ReadOnly,
         [](Scenario& s) {
             saveGame(s);
             fs::remove(s.file("settings.db"));
             fs::remove(s.file("secure_prefs.db"));
         },
         {{"settings.db is missing; reading its last good copy"}, {"secure_prefs.db is missing; reading its last good copy"}},
         keepsTheSavedGame},

        // A small disk filled to the last byte.
        {"FullSmallDisk", "a 1 MiB disk that the analytics outbox fills while the game runs", Disk::Small, nullptr,
         {{"Analytics: the disk is full; dropped the", false}},
         [](Scenario& s) {
             if (!s.startToMenu()) return;
             s.expect(s.linesWith("could not") == 0, "the game's stores open first");
             platform::AnalyticsReporter* reporter = platform::AnalyticsReporter::instance();
             if (!reporter) return s.expect(false, "analytics runs");
             // Less room than the outbox's bound: its events take what is left, and the last
             // bytes go to something else.
             fillTheDiskBut(s.dir, 160 * 1024);
             for (int i = 0; i < 3000 && freeBytes(s.dir) >= 16384; ++i) reporter->reportEvent("e", std::string(100, 'x'));
             fillTheDiskBut(s.dir, 0);
             s.expect(reporter->pending().size() > 100, "the outbox holds events when the disk is full");
             const int dropped = s.linesWith("dropped the");
             s.menu()->muteToggle->setIsOn(true);
             s.expect(s.linesWith("dropped the") == dropped + 1, "the outbox's events go first for a setting");
             AchievementSystem::instance->CompleteAchievement(0);
             // The next start on the disk that is still full.
             s.start();
             s.expect(engine::SettingsStore::shared().getInt("muteToggle", 0) == 1,
                      "the setting saved on the full disk is kept");
             s.expect(platform::SecurePrefs::shared().hasKey(kAchievement), "the achievement saved on the full disk is kept");
         },
         true},

        // Faults while the game scene runs: said once on screen and in the log, said again only
        // when the fault has cleared and comes back.
        {"DiskFillsInTheGame", "the disk filling while the game scene runs", Disk::Small, nullptr, {},
         [](Scenario& s) {
             if (!inTheGameScene(s)) return;
             fillTheDiskBut(s.dir, 0);
             saveShowsTheNotice(s, engine::StoreFault::DiskFull, "the disk is full");
             s.expect(s.linesWith("the disk is full") == 1, "one line for the full disk");
             fs::remove(s.file("filler"));
             SaveItemManager::instance->SaveItems(); // room again: saved, the fault is over
             s.e().stepFrames(1);
             fillTheDiskBut(s.dir, 0);
             saveShowsTheNotice(s, engine::StoreFault::DiskFull, "the disk is full again");
             s.expect(s.linesWith("the disk is full") == 2, "a second line once it came back");
             noticesLayOut(s);
             // The menu's bar is wide: each text fits it on one line.
             s.e().scenes().loadScene(1);
             s.e().stepFrames(3);
             noticesLayOut(s, true);
         }},
        {"CopyOnAFullDiskLeavingTheScene", "the last good copies made on a full disk as the game scene is left",
         Disk::Small, nullptr, {},
         [](Scenario& s) {
             if (!inTheGameScene(s)) return;
             // The first save of a new world makes the copy; the next one's waits for the way out.
             SaveItemManager::instance->SaveItems();
             SaveItemManager::instance->SaveItems();
             fillTheDiskBut(s.dir, 0);
             // The copy asks for room, and the outbox that gives it closes and opens its file.
             s.e().scenes().loadScene(1);
             s.expect(s.e().stepUntil([&] { return s.e().scenes().activeBuildIndex() == 1; }, 300), "the menu loads");
             s.expect(platform::AnalyticsReporter::instance() != nullptr, "analytics runs on");
             s.expect(s.linesWith("the disk is full; dropped the") >= 1, "the outbox gave way for the copy");
         },
         true},
        {"FolderBecomesReadOnlyInTheGame", "the data folder made read-only while the game scene runs", Disk::Tmpfs,
         nullptr, {{"became read-only; nothing is saved while it stays so", false}},
         [](Scenario& s) {
             if (!inTheGameScene(s)) return;
             if (const std::string why = folderReadOnly(s.dir); !why.empty()) return s.expect(false, why);
             saveShowsTheNotice(s, engine::StoreFault::ReadOnlyFolder, "the folder is read-only");
             s.expect(s.linesWith("became read-only") == 1, "one line for the read-only folder");
             folderWritable(s.dir);
             GameModeManager::instance->player->transform().setPosition(glm::vec3(3, 1, 4));
             SaveItemManager::instance->SaveItems();
             s.e().stepFrames(1);
             s.start();
             s.expect(engine::SettingsStore::shared().getString("PlayerPos") == "3|1|4",
                      "the save after the folder is writable again is kept");
         }},
        {"StoreRemovedInTheGame", "settings.db, its WAL and the found cars' store removed while the game runs",
         Disk::Plain, [](Scenario& s) { saveGame(s); },
         {{"settings.db went away while the game ran (it was removed)"},
          {"secure_prefs.db went away while the game ran (it was removed)", false}},
         [](Scenario& s) {
             if (!inTheGameScene(s)) return;
             for (const char* f : {"settings.db", "settings.db-wal", "settings.db-shm", "secure_prefs.db"})
                 fs::remove(s.file(f));
             GameModeManager::instance->player->transform().setPosition(glm::vec3(5, 1, 6));
             saveShowsTheNotice(s, engine::StoreFault::StoreGone, "the store went away");
             platform::SecurePrefs::shared().setBool("Achievement_other", true);
             platform::SecurePrefs::shared().save();
             s.start();
             // Across the ground: the player may have dropped onto it since.
             const glm::vec3 at = SaveItemManager::StringToVec3(engine::SettingsStore::shared().getString("PlayerPos"));
             s.expect(std::abs(at.x - 5.0f) < 0.5f && std::abs(at.z - 6.0f) < 0.5f, "the world saved after is kept");
             s.expect(engine::SettingsStore::shared().getFloat("soundVolume") == 0.5f, "and what was saved before it");
             s.expect(platform::SecurePrefs::shared().hasKey(kAchievement), "the found car is kept");
         }},
        {"StoresRemovedBetweenRuns", "settings.db and secure_prefs.db removed between runs", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             fs::remove(s.file("settings.db"));
             fs::remove(s.file("secure_prefs.db"));
         },
         {{"settings.db is missing; restored its last good copy"}, {"secure_prefs.db is missing; restored its last good copy"}},
         keepsTheSavedGame},
        {"StoresEmptiedBetweenRuns", "settings.db and secure_prefs.db cut to 0 bytes between runs", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             fs::resize_file(s.file("settings.db"), 0);
             fs::resize_file(s.file("secure_prefs.db"), 0);
         },
         {{"settings.db is empty; restored its last good copy"}, {"secure_prefs.db is empty; restored its last good copy"}},
         keepsTheSavedGame},

        // Damage.
        {"UnknownTypeRow", "a settings row of an unknown type", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             sqlite3* db = nullptr;
             sqlite3_open(s.file("settings.db").c_str(), &db);
             sqlite3_exec(db, "INSERT INTO settings VALUES ('odd', 9, 1)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         {{"skipped 1 row of an unknown type or value"}}, keepsTheSavedGame},
        {"NewerSchemaVersion", "a settings file of a newer schema version", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             sqlite3* db = nullptr;
             sqlite3_open(s.file("settings.db").c_str(), &db);
             sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         {{"was written by a newer version of the game"}},
         [](Scenario& s) {
             const std::string before = readFile(s.file("settings.db"));
             keepsTheSavedGame(s);
             if (!s.runtime) return;
             s.menu()->muteToggle->setIsOn(true);
             s.stop();
             s.expect(readFile(s.file("settings.db")) == before, "the newer game's file is left as it was");
         }},
        {"StoreCutInHalf", "the settings file cut in half after a later save", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             {
                 // This open keeps the saved game as the last good copy; the volume after it is lost.
                 engine::SettingsStore st(s.file("settings.db"));
                 st.setFloat("soundVolume", 0.25f);
                 st.save();
             }
             fs::resize_file(s.file("settings.db"), fs::file_size(s.file("settings.db")) / 2);
         },
         {{"restored its last good copy"}}, keepsTheSavedGame},
        {"StoreAndCopyDamaged", "the settings file and its last good copy both damaged", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             writeFile(s.file("settings.db"), std::string(8192, '\x44'));
             writeFile(s.file("settings.db.backup"), std::string(8192, '\x45'));
         },
         {{"moved it to"}},
         [](Scenario& s) {
             if (!s.startToMenu()) return;
             s.expect(s.e().find("PlayButton") != nullptr, "the game starts as new");
             s.expect(readFile(s.file("settings.db.corrupt-1")) == std::string(8192, '\x44'), "the damaged file is kept aside");
             s.expect(readFile(s.file("settings.db.corrupt-1.backup")) == std::string(8192, '\x45'),
                      "and its damaged copy with it");
             s.expect(platform::SecurePrefs::shared().hasKey(kAchievement), "the other store is untouched");
         }},
    };
    return cases;
}

class StoreFaultsTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(StoreFaultsTest, SaysWhatIsWrongAndKeepsWhatItCan) {
    const FaultCase& c = faultCases()[GetParam()];
    SCOPED_TRACE(c.fault);
    testing_support::TempDir dataDir, buildDir;
    const std::string buildSettings = buildDir.file("build_settings.toml");
    std::ofstream(buildSettings) << (c.analytics ? "analytics_key = \"test-key\"\n" : "");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        engine::Log::setStderrEnabled(false);
        const std::string result = runCase(c, dataDir.path(), buildSettings);
        const ssize_t written = write(fds[1], result.data(), result.size());
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    close(fds[1]);
    // A file that blocks the game would hang the row: it fails at the deadline instead.
    std::string result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool finished = false;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) {
            finished = true;
            break;
        }
        result.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (!finished) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(finished) << "the game hung with " << c.fault;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game crashed with " << c.fault << ": " << result;
    if (result.starts_with("skip: ")) GTEST_SKIP() << result.substr(6);
    EXPECT_EQ(result, "") << c.fault;
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultsTest, ::testing::Range<std::size_t>(0, faultCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& p) { return std::string(faultCases()[p.param].name); });

} // namespace

// Every file the running game holds open in its data folder (stores, key, log, outbox) is
// close-on-exec, so none of them passes to a program it starts.
TEST(StoreFiles, EveryFileTheGameOpensIsCloseOnExec) {
    testing_support::TempDir dataDir, buildDir;
    const std::string buildSettings = buildDir.file("build_settings.toml");
    std::ofstream(buildSettings) << "analytics_key = \"test-key\"\n";
    engine::Log::setStderrEnabled(false);
    {
        Scenario s(dataDir.path(), buildSettings);
        ASSERT_TRUE(s.startToMenu());
        s.e().scenes().loadScene(2);
        s.e().stepFrames(5);
        int inFolder = 0;
        for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const std::string target = fs::read_symlink(fd.path(), ec).string();
            if (ec || !target.starts_with(dataDir.path())) continue;
            ++inFolder;
            const int flags = fcntl(std::stoi(fd.path().filename().string()), F_GETFD);
            EXPECT_TRUE(flags >= 0 && (flags & FD_CLOEXEC)) << target;
        }
        EXPECT_GE(inFolder, 4) << "the stores, the log and the outbox are open";
    }
    engine::Log::setStderrEnabled(true);
}
