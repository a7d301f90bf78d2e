#pragma once
// The steps the store fault table's rows are made of: faults put into a data folder, and the
// game's runs that show what it kept (each records its failures in the row's Scenario).
#include "engine/storage/StoreFaults.h"
#include "tests/app/FaultScenario.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class SettingsStore;
}

namespace store_faults {

inline constexpr const char* kAchievement = "Achievement_1_j_car";

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
void makeFifo(const std::string& path);

// A saved game, written through the stores themselves: a player position, a sound volume of
// 0.5, an odometer and one completed achievement, with extra values from `more`.
void saveGame(Scenario& s, const std::function<void(engine::SettingsStore&)>& more = {});

// The menu offers Continue, with the saved volume and achievement.
void keepsTheSavedGame(Scenario& s);
// Plays the game scene for two seconds: nothing stored may turn the player or the car into NaN.
void playsWithFiniteTransforms(Scenario& s);
// The outcome of a hostile stored setting: the menu shows its default, the other stored values
// are kept, and the game plays on.
void keepsDefault(Scenario& s, const std::function<bool(GameSettings&)>& showsDefault, const char* what);
// Applies a placement text to the first car in the game scene and checks that nothing stored
// puts a NaN or an infinity into its transform or its body.
void placesTheCar(Scenario& s, const std::string& text, bool accepted);
// The game starts over the odd file, a setting and an achievement saved in this run read back
// in the next one.
void startsAndSaves(Scenario& s);
// A key file fault beside a saved achievement: the store goes aside with the key, whole.
void keepsTheOldStoreAside(Scenario& s);

std::uint64_t freeBytes(const std::string& folder);
// Adds to a file of its own on the folder's disk until only `left` bytes are free (0: the
// last byte).
void fillTheDiskBut(const std::string& folder, std::uint64_t left);
// The data folder read-only while the game holds its files open: a read-only bind mount over
// it (root), or no write permission (anyone else). Empty, or why not.
std::string folderReadOnly(const std::string& folder);
void folderWritable(const std::string& folder);

// Runs the game scene until its world is set up, so that a save is done at once.
bool inTheGameScene(Scenario& s);
// The world save with a fault in place: the notice for it shows once, and the game plays on.
void saveShowsTheNotice(Scenario& s, engine::StoreFault fault, const char* what);
// The notice of each store fault fits its bar beside everything else, in every language, at the
// phone and tablet shapes, in the scene running now.
void noticesLayOut(Scenario& s);

} // namespace store_faults
