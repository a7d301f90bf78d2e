/*
 * Builds the table of storage faults that the game is put through. A row joins a fault with the
 * kind of disk it needs, an optional step that prepares the data folder, message texts and a step
 * that runs the game and checks the outcome. Faults that exist before the start are made in the
 * preparing step; those that strike a running game are made inside the checking step, after the
 * scene is up. Seven functions return a group each, and faultCases joins them once into a single
 * list.
 */
#include "tests/app/StoreFaultCases.h"

#include "engine/storage/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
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
#include "tests/app/FaultSteps.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace store_faults {
namespace {

// Infinity is a valid float, so it goes in through the store's own setFloat and has to be turned
// away when it is read.
constexpr float kInf = std::numeric_limits<float>::infinity();

// A saved game whose two stores are then removed, their last good copies left.
void savedGameWithoutItsStores(Scenario& s) {
    // The save comes first, since it leaves the copies that the game must fall back on. Only the
    // two main files are removed afterwards.
    saveGame(s);
    fs::remove(s.file("settings.db"));
    fs::remove(s.file("secure_prefs.db"));
}

// A saved game, then the volume saved by a later run (whose open keeps the saved game as the
// settings file's last good copy).
void savedGameThenVolume(Scenario& s, float volume) {
    // Two separate opens are needed: the copy is made when the second one finds the saved game,
    // before the new volume is written. The store is a local object, so it is gone before a caller
    // goes on to cut the file.
    saveGame(s);
    engine::SettingsStore st(s.file("settings.db"));
    st.setFloat("soundVolume", volume);
    st.save();
}

// A saved game, then a statement run on its settings file behind the store's back.
void savedGameThenSql(Scenario& s, const char* statement) {
    // Plain SQLite is used for content that the store's setters do not offer, such as a row of
    // type 9 or another schema version. The connection is closed before the game opens the file.
    saveGame(s);
    sqlite3* db = nullptr;
    sqlite3_open(s.file("settings.db").c_str(), &db);
    sqlite3_exec(db, statement, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Stored values out of their range or beyond a float: the default shown, the rest kept.
std::vector<FaultCase> hostileValues() {
    // The last three rows prepare nothing and hand their placement text straight to placesTheCar.
    // The largest float is about 3.4028e38, so 1e39 has no finite float value, while 3.4E+38 still
    // fits and can overflow only in later arithmetic.
    return {
        {"SensitivityInfinity", "a stored sensitivity of infinity", Disk::Plain,
         [](Scenario& s) { saveGame(s, [](engine::SettingsStore& st) { st.setFloat("SensitivitySetting", kInf); }); },
         {{"\"SensitivitySetting\" holds inf, outside 0 to 25; using 8"}},
         [](Scenario& s) {
             // The slider is read, not the store, so the check covers what the player sees.
             // Comparing with == works because 8 is exact in a float.
             keepsDefault(s, [](GameSettings& m) { return m.sensitivitySlider->value() == 8.0f; },
                          "the sensitivity slider shows 8");
         }},
        {"SensitivityOutOfRange", "a stored sensitivity of 1000", Disk::Plain,
         [](Scenario& s) { saveGame(s, [](engine::SettingsStore& st) { st.setFloat("SensitivitySetting", 1000.0f); }); },
         {{"\"SensitivitySetting\" holds 1000, outside 0 to 25; using 8"}},
         [](Scenario& s) {
             // A finite number beyond the range has to end at the same default as infinity, so a
             // test for finite values would not be enough to pass both cases.
             keepsDefault(s, [](GameSettings& m) { return m.sensitivitySlider->value() == 8.0f; },
                          "the sensitivity slider shows 8");
         }},
        {"VolumeOutOfRange", "a stored volume of 7", Disk::Plain,
         [](Scenario& s) { savedGameThenVolume(s, 7.0f); },
         {{"\"soundVolume\" holds 7, outside 0 to 1; using 1"}},
         [](Scenario& s) {
             // Here 1 is both the default and the top of the range, so a clamped 7 would look the
             // same. The sensitivity cases tell the two apart: their 8 lies inside 0 to 25.
             keepsDefault(s, [](GameSettings& m) { return m.soundSlider->value() == 1.0f; }, "the volume slider shows 1");
         }},
        {"QualityOutOfRange", "a stored quality level of 5", Disk::Plain,
         [](Scenario& s) { saveGame(s, [](engine::SettingsStore& st) { st.setInt("qualityLevel", 5); }); },
         {{"\"qualityLevel\" holds 5, outside 0 to 2; using 2"}},
         [](Scenario& s) {
             // Both toggles are read, since they are separate widgets: the default level 2 means
             // high on and low off.
             keepsDefault(s, [](GameSettings& m) { return m.highQualityToggle->isOn() && !m.lowQualityToggle->isOn(); },
                          "the high quality toggle is on");
         }},
        {"ToggleOutOfRange", "a stored mute toggle of 3", Disk::Plain,
         [](Scenario& s) { saveGame(s, [](engine::SettingsStore& st) { st.setInt("muteToggle", 3); }); },
         {{"\"muteToggle\" holds 3, outside 0 to 1; using 0"}},
         [](Scenario& s) {
             // Any number but 0 converts to true, so a bare conversion of the stored 3 would show
             // the toggle on; off proves that the default was used.
             keepsDefault(s, [](GameSettings& m) { return !m.muteToggle->isOn(); }, "the mute toggle is off");
         }},
        {"OdometerInfinity", "a stored odometer of infinity", Disk::Plain,
         [](Scenario& s) { saveGame(s, [](engine::SettingsStore& st) { st.setFloat("odometr", kInf); }); },
         {{"\"odometr\" holds inf"}},
         [](Scenario& s) {
             // Without a menu there is no odometer to read, so the case ends here.
             if (!s.startToMenu()) return;
             s.expect(s.menu()->odometr->rawValue == 0.0f, "the menu's odometer reads 0");
             playsWithFiniteTransforms(s);
             // Below 1 instead of exactly 0, because the game scene has already run and the
             // reading may have moved a little.
             s.expect(GameModeManager::instance && GameModeManager::instance->odometr->rawValue < 1.0f,
                      "the game's odometer starts from 0");
         }},
        {"PlacementRotationBeyondFloat", "a placement text 0|0|0#1e39|0|0", Disk::Plain, nullptr, {},
         [](Scenario& s) { placesTheCar(s, "0|0|0#1e39|0|0", false); }},
        {"PlacementPositionBeyondFloat", "a placement text 1e39|0|0#0|0|0", Disk::Plain, nullptr, {},
         [](Scenario& s) { placesTheCar(s, "1e39|0|0#0|0|0", false); }},
        {"PlacementNearTheFloatLimit", "a placement text 3.4E+38|0|0#0|0|3.4E+38", Disk::Plain, nullptr, {},
         [](Scenario& s) { placesTheCar(s, "3.4E+38|0|0#0|0|3.4E+38", false); }}
    };
}

// The tamper-resistant store's key file damaged or not a file.
std::vector<FaultCase> keyFileFaults() {
    // A game is saved with a good key before each fault, so there is an old store to set aside
    // when the key can no longer be used.
    return {
        {"KeyCutInHalf", "the key file cut in half", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             // Half of the 32 bytes is 16, the number the message has to name.
             writeFile(s.file("secure_prefs.key"), readFile(s.file("secure_prefs.key")).substr(0, 16));
         },
         {{"SecurePrefs: the key file"}, {"is damaged (16 bytes, not 32)"}}, keepsTheOldStoreAside},
        {"KeyZeros", "the key file all zeros", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             // The length is the right 32 bytes, so a check of the size alone would accept this
             // file.
             writeFile(s.file("secure_prefs.key"), std::string(32, '\0'));
         },
         {{"is damaged (all zeros)"}}, keepsTheOldStoreAside},
        {"KeyFolder", "a folder named like the key file", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             // The key file has to go first: create_directory does not replace a regular file.
             fs::remove(s.file("secure_prefs.key"));
             fs::create_directory(s.file("secure_prefs.key"));
         },
         {{"is damaged (not a regular file)"}}, keepsTheOldStoreAside},
        {"KeyLinkToDevNull", "the key file a link to /dev/null", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             fs::remove(s.file("secure_prefs.key"));
             // The link's target is a character device that reads as empty and swallows what is
             // written, so a key stored through it would be lost without an error.
             fs::create_symlink("/dev/null", s.file("secure_prefs.key"));
         },
         {{"is damaged (not a regular file)"}}, keepsTheOldStoreAside}
    };
}

// A FIFO named like each file: nothing blocks, the game starts and saves.
std::vector<FaultCase> fifosNamedLikeItsFiles() {
    // Opening a FIFO for reading normally waits until someone opens the other end for writing, and
    // here nobody does. The game has to see the file type before a plain open, or its start would
    // hang.
    return {
        {"FifoSettingsStore", "a FIFO named settings.db", Disk::Plain,
         [](Scenario& s) { makeFifo(s.file("settings.db")); },
         {{"settings.db is not a regular file"}}, startsAndSaves},
        {"FifoSettingsWal", "a FIFO named settings.db-wal", Disk::Plain,
         [](Scenario& s) {
             // Unlike the other rows of this group, this one needs a saved game: the FIFO stands
             // beside a real settings.db, whose content must still be read.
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
             // A start and a save would also succeed with analytics off, so the reporter is
             // checked separately.
             s.expect(platform::AnalyticsReporter::instance() != nullptr, "analytics runs on a fresh outbox");
         },
         true}
    };
}

// A read-only data folder with a saved game, and a small disk filled to the last byte.
std::vector<FaultCase> readOnlyAndFullDisks() {
    return {
        {"ReadOnlyFolder", "a read-only data folder with a saved game", Disk::ReadOnly,
         [](Scenario& s) { saveGame(s); },
         {{"nothing will be saved"}},
         [](Scenario& s) {
             keepsTheSavedGame(s);
             // The check before may end without a running game, and then there is no notice or
             // menu to look at.
             if (!s.runtime) return;
             // The text is compared with the localized term, so the check holds in whatever
             // language is active.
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
         savedGameWithoutItsStores,
         {{"settings.db is missing; reading its last good copy"}, {"secure_prefs.db is missing; reading its last good copy"}},
         keepsTheSavedGame},

        // A small disk filled to the last byte.
        {"FullSmallDisk", "a 1 MiB disk that the analytics outbox fills while the game runs", Disk::Small, nullptr,
         {{"Analytics: the disk is full; dropped the", false}},
         [](Scenario& s) {
             if (!s.startToMenu()) return;
             // The stores must have opened with room to spare, or the later lines could come from
             // a failed start instead of the full disk.
             s.expect(s.linesWith("could not") == 0, "the game's stores open first");
             platform::AnalyticsReporter* reporter = platform::AnalyticsReporter::instance();
             if (!reporter) return s.expect(false, "analytics runs");
             // Less room than the outbox's bound: its events take what is left, and the last
             // bytes go to something else.
             fillTheDiskBut(s.dir, 160 * 1024);
             // Events go in until less than 16 KiB is free. The cap of 3000 ends the loop if the
             // outbox stops growing; it is ample, as 3000 texts of 100 characters make 300,000
             // bytes against the 163,840 left free.
             for (int i = 0; i < 3000 && freeBytes(s.dir) >= 16384; ++i) reporter->reportEvent("e", std::string(100, 'x'));
             fillTheDiskBut(s.dir, 0);
             // With too few events waiting, the outbox would have nothing to give up and the next
             // check would mean little.
             s.expect(reporter->pending().size() > 100, "the outbox holds events when the disk is full");
             // Counted beforehand because events may already have been dropped while the disk
             // filled; only the one new line matters.
             const int dropped = s.linesWith("dropped the");
             s.menu()->muteToggle->setIsOn(true);
             s.expect(s.linesWith("dropped the") == dropped + 1, "the outbox's events go first for a setting");
             // A second save on the full disk, this time for the other store.
             AchievementSystem::instance->CompleteAchievement(0);
             // The next start on the disk that is still full.
             s.start();
             // The fallback is 0 and the saved value 1, so a lost row cannot pass for a kept one.
             s.expect(engine::SettingsStore::shared().getInt("muteToggle", 0) == 1,
                      "the setting saved on the full disk is kept");
             s.expect(platform::SecurePrefs::shared().hasKey(kAchievement), "the achievement saved on the full disk is kept");
         },
         true}
    };
}

// Faults while the game scene runs: said once on screen and in the log, said again only when the
// fault has cleared and comes back.
std::vector<FaultCase> faultsInTheGame() {
    // These cases make their fault only once the scene is running, so the stores have already
    // opened normally.
    return {
        {"DiskFillsInTheGame", "the disk filling while the game scene runs", Disk::Small, nullptr, {},
         [](Scenario& s) {
             if (!inTheGameScene(s)) return;
             fillTheDiskBut(s.dir, 0);
             saveShowsTheNotice(s, engine::StoreFault::DiskFull, "the disk is full");
             s.expect(s.linesWith("the disk is full") == 1, "one line for the full disk");
             // Removing the filler file gives the disk its room back.
             fs::remove(s.file("filler"));
             SaveItemManager::instance->SaveItems(); // room again: saved, the fault is over
             s.e().stepFrames(1);
             fillTheDiskBut(s.dir, 0);
             saveShowsTheNotice(s, engine::StoreFault::DiskFull, "the disk is full again");
             // The count covers the whole run: one line from the first time and one from the
             // second. A third would mean that the same fault was repeated.
             s.expect(s.linesWith("the disk is full") == 2, "a second line once it came back");
             noticesLayOut(s);
             // The menu's bar, right of the start panel with its Continue button, below the others.
             s.e().scenes().loadScene(1);
             // The scene change takes effect over the following frames, so the layout is checked
             // only after a few of them.
             s.e().stepFrames(3);
             noticesLayOut(s);
         }},
        {"CopyOnAFullDiskLeavingTheScene", "the last good copies made on a full disk as the game scene is left",
         Disk::Small, nullptr, {},
         [](Scenario& s) {
             if (!inTheGameScene(s)) return;
             // The first save of a new world makes the copy; the next one's waits for the way out.
             SaveItemManager::instance->SaveItems();
             SaveItemManager::instance->SaveItems();
             // Filled after both saves, so it is the waiting copy that finds no room, not the
             // saves themselves.
             fillTheDiskBut(s.dir, 0);
             // The copy asks for room, and the outbox that gives it closes and opens its file.
             s.e().scenes().loadScene(1);
             // Gives up after 300 frames, so a scene change that gets stuck fails the case instead
             // of hanging it.
             s.expect(s.e().stepUntil([&] { return s.e().scenes().activeBuildIndex() == 1; }, 300), "the menu loads");
             // The outbox closes and reopens its file to free the room; the reporter must still be
             // there afterwards.
             s.expect(platform::AnalyticsReporter::instance() != nullptr, "analytics runs on");
             s.expect(s.linesWith("the disk is full; dropped the") >= 1, "the outbox gave way for the copy");
         },
         true},
        {"FolderBecomesReadOnlyInTheGame", "the data folder made read-only while the game scene runs", Disk::Tmpfs,
         nullptr, {{"became read-only; nothing is saved while it stays so", false}},
         [](Scenario& s) {
             if (!inTheGameScene(s)) return;
             // An empty text means that the folder was switched; otherwise the reason becomes the
             // failure message, as the case cannot go on.
             if (const std::string why = folderReadOnly(s.dir); !why.empty()) return s.expect(false, why);
             saveShowsTheNotice(s, engine::StoreFault::ReadOnlyFolder, "the folder is read-only");
             s.expect(s.linesWith("became read-only") == 1, "one line for the read-only folder");
             folderWritable(s.dir);
             // Moved only after the folder is writable again, so this position can come from no
             // earlier save.
             GameModeManager::instance->player->transform().setPosition(glm::vec3(3, 1, 4));
             SaveItemManager::instance->SaveItems();
             s.e().stepFrames(1);
             s.start();
             // The exact text can be expected because the save follows the move with no frame in
             // between, so physics has no chance to shift the player.
             s.expect(engine::SettingsStore::shared().getString("PlayerPos") == "3|1|4",
                      "the save after the folder is writable again is kept");
         }},
        {"StoreRemovedInTheGame", "settings.db, its WAL and the found cars' store removed while the game runs",
         Disk::Plain, [](Scenario& s) { saveGame(s); },
         {{"settings.db went away while the game ran (it was removed)"},
          {"secure_prefs.db went away while the game ran (it was removed)", false}},
         [](Scenario& s) {
             if (!inTheGameScene(s)) return;
             // The WAL and shared memory files go too, as SQLite can hold its newest commits in
             // the WAL. On Linux an open file lives on after its name is removed: writes to it
             // still succeed but are lost once it is closed, so the game has to notice that the
             // name is gone.
             for (const char* f : {"settings.db", "settings.db-wal", "settings.db-shm", "secure_prefs.db"})
                 fs::remove(s.file(f));
             GameModeManager::instance->player->transform().setPosition(glm::vec3(5, 1, 6));
             saveShowsTheNotice(s, engine::StoreFault::StoreGone, "the store went away");
             // Another key is set so that the second store has something to write and meets its
             // own missing file.
             platform::SecurePrefs::shared().setBool("Achievement_other", true);
             platform::SecurePrefs::shared().save();
             s.start();
             // Across the ground: the player may have dropped onto it since.
             const glm::vec3 at = SaveItemManager::StringToVec3(engine::SettingsStore::shared().getString("PlayerPos"));
             s.expect(std::abs(at.x - 5.0f) < 0.5f && std::abs(at.z - 6.0f) < 0.5f, "the world saved after is kept");
             // Nothing in this run sets the volume, so finding it shows that the rows from before
             // the removal were written again, not just the new position.
             s.expect(engine::SettingsStore::shared().getFloat("soundVolume") == 0.5f, "and what was saved before it");
             s.expect(platform::SecurePrefs::shared().hasKey(kAchievement), "the found car is kept");
         }}
    };
}

// The stores removed or emptied between runs: their last good copies restored.
std::vector<FaultCase> storesGoneBetweenRuns() {
    return {
        {"StoresRemovedBetweenRuns", "settings.db and secure_prefs.db removed between runs", Disk::Plain,
         savedGameWithoutItsStores,
         {{"settings.db is missing; restored its last good copy"}, {"secure_prefs.db is missing; restored its last good copy"}},
         keepsTheSavedGame},
        {"StoresEmptiedBetweenRuns", "settings.db and secure_prefs.db cut to 0 bytes between runs", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             // SQLite takes a file of 0 bytes for a new, empty database and opens it without an
             // error. Unless the size is noticed, the saved game would simply seem never to have
             // existed.
             fs::resize_file(s.file("settings.db"), 0);
             fs::resize_file(s.file("secure_prefs.db"), 0);
         },
         {{"settings.db is empty; restored its last good copy"}, {"secure_prefs.db is empty; restored its last good copy"}},
         keepsTheSavedGame}
    };
}

// Damage: an odd row, a newer schema, a cut file, a file and its copy both damaged.
std::vector<FaultCase> damagedFiles() {
    // The rows go from mild to severe: one odd row is skipped, a newer file is left alone, a cut
    // file gives way to its copy, and with the copy damaged as well the game starts anew.
    return {
        {"UnknownTypeRow", "a settings row of an unknown type", Disk::Plain,
         [](Scenario& s) { savedGameThenSql(s, "INSERT INTO settings VALUES ('odd', 9, 1)"); },
         {{"skipped 1 row of an unknown type or value"}}, keepsTheSavedGame},
        {"NewerSchemaVersion", "a settings file of a newer schema version", Disk::Plain,
         [](Scenario& s) { savedGameThenSql(s, "PRAGMA user_version = 7"); },
         {{"was written by a newer version of the game"}},
         [](Scenario& s) {
             // All the bytes are taken before the game first opens the file, so a write at any
             // point of the run shows.
             const std::string before = readFile(s.file("settings.db"));
             keepsTheSavedGame(s);
             if (!s.runtime) return;
             // Changing a setting gives the game a reason to save, which it must not do into this
             // file.
             s.menu()->muteToggle->setIsOn(true);
             // The game is stopped before comparing, so writes made on closing are caught too.
             s.stop();
             s.expect(readFile(s.file("settings.db")) == before, "the newer game's file is left as it was");
         }},
        {"StoreCutInHalf", "the settings file cut in half after a later save", Disk::Plain,
         [](Scenario& s) {
             // The saved game is the last good copy; the volume saved after it is lost.
             savedGameThenVolume(s, 0.25f);
             // Cut in the middle, the file keeps the SQLite header at its start, so it still looks
             // like a database and the damage lies further in.
             fs::resize_file(s.file("settings.db"), fs::file_size(s.file("settings.db")) / 2);
         },
         {{"restored its last good copy"}}, keepsTheSavedGame},
        {"StoreAndCopyDamaged", "the settings file and its last good copy both damaged", Disk::Plain,
         [](Scenario& s) {
             saveGame(s);
             writeFile(s.file("settings.db"), std::string(8192, '\x44'));
             // The copy gets a different byte from the file, so the checks below can tell which of
             // the two ended up under which name.
             writeFile(s.file("settings.db.backup"), std::string(8192, '\x45'));
         },
         {{"moved it to"}},
         [](Scenario& s) {
             if (!s.startToMenu()) return;
             s.expect(s.e().find("PlayButton") != nullptr, "the game starts as new");
             s.expect(readFile(s.file("settings.db.corrupt-1")) == std::string(8192, '\x44'), "the damaged file is kept aside");
             // The copy moves under the same number as its file, which keeps the pair together and
             // frees both names for the new store.
             s.expect(readFile(s.file("settings.db.corrupt-1.backup")) == std::string(8192, '\x45'),
                      "and its damaged copy with it");
             // Damage to one store must not make the game reset the other.
             s.expect(platform::SecurePrefs::shared().hasKey(kAchievement), "the other store is untouched");
         }}
    };
}

} // namespace

// The list is built on the first call and kept until the program ends, so the reference and the
// cases in it stay valid for callers. The order of the groups is the order of the cases.
const std::vector<FaultCase>& faultCases() {
    static const std::vector<FaultCase> cases = [] {
        std::vector<FaultCase> all;
        // The braces hold plain function pointers. The vector that group() returns lives until its
        // inner loop ends, so its cases can be moved out instead of copied.
        for (auto group : {hostileValues, keyFileFaults, fifosNamedLikeItsFiles, readOnlyAndFullDisks, faultsInTheGame,
                           storesGoneBetweenRuns, damagedFiles})
            for (FaultCase& c : group()) all.push_back(std::move(c));
        return all;
    }();
    return cases;
}

} // namespace store_faults
