/*
 * The building blocks of the fault rows: they write a saved game into the data folder, damage or
 * replace files, fill or lock the folder, and drive the real game to see what it kept. Checks
 * report through Scenario::expect, which does not stop the run, so steps return early where a
 * missing menu, player or car would be dereferenced next. saveGame writes the values that
 * keepsTheSavedGame and keepsDefault compare with, so those numbers must change together. In
 * loadScene and activeBuildIndex, 1 is the menu and 2 the game scene.
 */
#include "tests/app/FaultSteps.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/achievements/AchievementSystem.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/Notice.h"
#include "game/persistence/SaveItemManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/localization/Localization.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "tests/support/UiLayoutCheck.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace store_faults {

// Gives an empty string when the file cannot be opened, the same as for an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    // Removing first makes a new file; opening the old path would follow a link, wait on a FIFO or
    // fail on a file without write permission.
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

constexpr const char* kCar = "1_j_car";

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

void saveGame(Scenario& s, const std::function<void(engine::SettingsStore&)>& more) {
    {
        engine::SettingsStore store(s.file("settings.db"));
        store.setString("PlayerPos", "0|1|0");
        store.setFloat("soundVolume", 0.5f);
        store.setFloat("odometr", 12.5f);
        // Runs after the base values and before the save, so a caller can overwrite one of them or
        // add keys.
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
    // The exact comparison works because 0.5 has an exact binary form, as has the odometer's 12.5
    // in keepsDefault.
    s.expect(s.menu()->soundSlider->value() == 0.5f, "the sound volume of 0.5 is kept");
    s.expect(platform::SecurePrefs::shared().hasKey(kAchievement), "the achievement is kept");
}

// Needs a started game. The 120 frames give a bad stored number time to spread into the player's
// transform or the odometer, where a NaN or an infinity is caught.
void playsWithFiniteTransforms(Scenario& s) {
    s.e().scenes().loadScene(2);
    s.e().stepFrames(120);
    GameModeManager* gm = GameModeManager::instance;
    if (!gm || !gm->player) return s.expect(false, "the game scene has a player");
    const engine::Transform& player = gm->player->transform();
    s.expect(finite(player.position()) && finite(player.eulerAngles()), "the player's place and turn stay finite");
    s.expect(std::isfinite(gm->odometr->rawValue), "the odometer stays finite");
}

void keepsDefault(Scenario& s, const std::function<bool(GameSettings&)>& showsDefault, const char* what) {
    if (!s.startToMenu()) return;
    s.expect(showsDefault(*s.menu()), what);
    // The odometer stands for the rest of the store: one bad value must not cost the good ones
    // beside it.
    s.expect(s.menu()->odometr->rawValue == 12.5f, "the other stored values are kept");
    playsWithFiniteTransforms(s);
}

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
    // The place is compared exactly with the one read before the call, and the car must still be
    // inactive 30 frames later: a refused text may neither move it nor switch it on.
    if (!accepted) s.expect(car->transform().position() == before && !car->activeSelf(), "a refused text moves nothing");
}

// Opening a FIFO for reading normally blocks until a writer comes, so a plain open of this path
// would hang. A failure here throws, which runCase records as a failure of the row.
void makeFifo(const std::string& path) {
    fs::remove(path);
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path + ": " + std::strerror(errno));
}

void startsAndSaves(Scenario& s) {
    if (!s.startToMenu()) return;
    s.menu()->muteToggle->setIsOn(true);
    engine::GameObject* any = s.e().find("ContinueButton") ? s.e().find("ContinueButton") : s.e().find("PlayButton");
    s.expect(any != nullptr, "the menu shows its start buttons");
    // Achievement 0 must be the one stored under kAchievement, since the check after the restart
    // looks for that key.
    AchievementSystem::instance->CompleteAchievement(0);
    // The restart drops the first run's shared stores, so the checks below read what reached the
    // disk.
    s.start();
    s.expect(engine::SettingsStore::shared().getInt("muteToggle", 0) == 1, "a setting saved in this run is kept");
    s.expect(platform::SecurePrefs::shared().hasKey(kAchievement), "an achievement saved in this run is kept");
}

void keepsTheOldStoreAside(Scenario& s) {
    // Read before the start, because the game is expected to move this file to the corrupt-1 name
    // and make its own.
    const std::string store = readFile(s.file("secure_prefs.db"));
    if (!s.startToMenu()) return;
    s.expect(readFile(s.file("secure_prefs.db.corrupt-1")) == store, "the old store is kept whole beside the game's");
    // symlink_status does not follow links, so a key file that is a dangling link still counts as
    // kept.
    s.expect(fs::exists(fs::symlink_status(s.file("secure_prefs.key.corrupt-1"))), "the old key file is kept beside it");
    s.expect(fs::file_size(s.file("secure_prefs.key")) == 32, "a new key file is made");
    s.expect(!platform::SecurePrefs::shared().hasKey(kAchievement), "the achievement signed with the lost key reads absent");
    s.menu()->StartNewGame();
    s.expect(readFile(s.file("secure_prefs.db.corrupt-1")) == store, "a new game does not wipe the old store");
}

// Counts the blocks open to users without root, times the fragment size: 10 blocks of 4096 give
// 40960. A failed query gives 0, which ends the first loop of fillTheDiskBut at once.
std::uint64_t freeBytes(const std::string& folder) {
    struct statvfs st {};
    return statvfs(folder.c_str(), &st) == 0 ? std::uint64_t{st.f_bavail} * st.f_frsize : 0;
}

void fillTheDiskBut(const std::string& folder, std::uint64_t left) {
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const std::string block(4096, 'f');
    // Stops while up to one block more than left is still free, so as not to go below it: with
    // left 8192 and 20480 free, two blocks go in and 12288 bytes stay. A failed open or write ends
    // the loop too.
    while (freeBytes(folder) > left + block.size() && ::write(fd, block.data(), block.size()) > 0) {}
    // For a completely full disk, single bytes use up what the whole blocks left, until a write
    // fails.
    while (left == 0 && ::write(fd, block.data(), 1) > 0) {}
    ::close(fd);
}

std::string folderReadOnly(const std::string& folder) {
    // The folder is bound onto itself so that read-only can be set on the new mount alone. Files
    // the game already holds open came through the old mount: they do not block the remount, and
    // they stay writable.
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0) {
        if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) return "";
        // Takes the half-made mount away again, so that the chmod below acts on the folder itself.
        umount(folder.c_str());
    }
    // Root ignores permission bits, so this way counts only for other users.
    if (geteuid() != 0 && chmod(folder.c_str(), 0500) == 0) return "";
    return std::string("cannot make the folder read-only: ") + std::strerror(errno);
}

void folderWritable(const std::string& folder) {
    // Undoes whichever way folderReadOnly took: where it made no mount, umount fails and the
    // permission bits are put back. Call it only after folderReadOnly has succeeded, or the umount
    // could take off the row's own tmpfs.
    if (umount(folder.c_str()) != 0) chmod(folder.c_str(), 0700);
}

bool inTheGameScene(Scenario& s) {
    if (!s.startToMenu()) return false;
    s.e().scenes().loadScene(2);
    // saveShowsTheNotice uses SaveItemManager::instance unchecked, so a row should go on to it
    // only when this wait succeeded.
    const bool ready = s.e().stepUntil(
        [] { return SaveItemManager::instance && SaveItemManager::instance->WorldSetUp(); }, 300);
    s.expect(ready, "the game scene's world is set up");
    return ready;
}

void saveShowsTheNotice(Scenario& s, engine::StoreFault fault, const char* what) {
    SaveItemManager::instance->SaveItems();
    s.e().stepFrames(1);
    // The expected line comes from the same term lookup in the current language, so no wording is
    // fixed here.
    const std::string line = platform::Localization::term(engine::StoreFaults::term(fault));
    s.expect(Notice::instance && Notice::instance->showing() && Notice::instance->text->text == line,
             std::string("the notice says \"") + line + "\" when " + what);
    // Gone again, a second failing save brings no second notice.
    s.expect(s.e().stepUntil([] { return !Notice::instance->showing(); }, 2000), "the notice fades out");
    // Saved only after the first notice has faded, so a notice showing 60 frames later would be a
    // new one.
    SaveItemManager::instance->SaveItems();
    s.e().stepFrames(60);
    s.expect(!Notice::instance->showing(), std::string("a second save says nothing more when ") + what);
    GameModeManager* gm = GameModeManager::instance;
    s.expect(gm && gm->player && finite(gm->player->transform().position()), "the game plays on");
}

void noticesLayOut(Scenario& s) {
    // Three screen shapes (20:9, 16:9 and 4:3), three languages and three faults make 27 layouts.
    // Only problems that name the Notice count; others in the scene are passed over.
    for (const glm::ivec2 size : {glm::ivec2(2400, 1080), glm::ivec2(1920, 1080), glm::ivec2(2048, 1536)}) {
        engine::Application::setScreenSize(size.x, size.y);
        for (const char* language : {"en", "ru", "zh"}) {
            platform::Localization::setLanguage(language);
            for (engine::StoreFault f : {engine::StoreFault::DiskFull, engine::StoreFault::ReadOnlyFolder,
                                         engine::StoreFault::StoreGone}) {
                Notice::show(platform::Localization::term(engine::StoreFaults::term(f)));
                s.e().stepFrames(2);
                for (const std::string& problem : testing_support::checkUiLayout(s.e()).problems)
                    if (problem.find("Notice") != std::string::npos)
                        s.expect(false, std::string(language) + " at " + std::to_string(size.x) + "x" +
                                            std::to_string(size.y) + ": " + problem);
            }
        }
    }
    // Language and screen size are set through static calls and outlast this step, so later steps
    // in the process get fixed values again.
    platform::Localization::setLanguage("en");
    engine::Application::setScreenSize(1280, 720);
}

} // namespace store_faults
