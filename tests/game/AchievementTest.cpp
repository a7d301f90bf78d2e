/*
 * Checks that achievements are completed, stored, kept through a new game and listed on screen.
 * Completion goes through AchievementSystem, which marks the entry in its list and writes a key
 * made of "Achievement_" and the name to the secure store; ordinary progress and settings live in
 * the plain store. Stored keys are read back on the first frame, so tests either write them before
 * that frame or complete achievements after it. Resetting a shared store makes the next access
 * read what was really saved.
 */
#include "game/achievements/AchievementElement.h"
#include "game/achievements/AchievementSystem.h"
#include "game/achievements/AchievementUI.h"
#include "game/achievements/AchievementUIElement.h"
#include "game/ads/AnalyticsManager.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/StoreKeys.h"
#include "platform/hud_kit/Odometer.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/localization/Localization.h"
#include "tests/game/GameFixture.h"

class AchievementTest : public testing_support::GameFixture {
protected:
    AchievementSystem* system = nullptr;
    void SetUp() override {
        // Scene 0 is a stand-in loading scene, 1 the menu, 2 the game.
        for (const char* name : {"Loading", "Menu", "Game"}) e.scenes().addScene(name, [](engine::Engine&) {});
        // Two names differ only in case, which catches a lookup that ignores it. The null icons
        // matter to the list view test, where the template's tint must survive.
        system = e.createObject("achievements")->addComponent<AchievementSystem>();
        for (const char* n : {"Volga", "volga", "Niva"}) system->Achievemnts.emplace_back(n, nullptr, false);
    }
    // The reporter is shared by the whole process and one test opens its database in the fixture's
    // directory. TearDown runs before the fixture is destroyed, so the reporter is shut down while
    // the directory object still exists.
    void TearDown() override { platform::AnalyticsReporter::deactivate(); }
    void loadScene(int index) {
        e.scenes().loadScene(index);
        e.step();
    }
};

TEST_F(AchievementTest, CompletionIsStoredAndNamesMatchExactly) {
    e.step();
    system->CompleteAchievement("volga");
    EXPECT_FALSE(system->Achievemnts[0].isCompleted);
    EXPECT_TRUE(system->Achievemnts[1].isCompleted);
    EXPECT_TRUE(secure().hasKey("Achievement_volga"));
    EXPECT_FALSE(secure().hasKey("Achievement_Volga"));
    // Neither an unknown name nor an index past the three entries may do harm; both are ignored.
    // Index 2 is the last valid one, Niva.
    system->CompleteAchievement("Zil");
    system->CompleteAchievement(7);
    system->CompleteAchievement(2);
    EXPECT_TRUE(secure().hasKey("Achievement_Niva"));
    platform::SecurePrefs::resetShared();
    EXPECT_TRUE(secure().hasKey("Achievement_Niva")) << "saved at once";
}

TEST_F(AchievementTest, StoredCompletionsAreLoadedOnTheFirstFrame) {
    secure().setBool("Achievement_Niva", true);
    // A key left behind by an achievement that is no longer in the list has to be passed over
    // without disturbing the others.
    secure().setBool("Achievement_Gone", true);
    e.step();
    EXPECT_TRUE(system->Achievemnts[2].isCompleted);
    EXPECT_FALSE(system->Achievemnts[0].isCompleted);
}

TEST_F(AchievementTest, MarkerOnACarCompletesItsAchievement) {
    e.step();
    // The marker is given nothing but a name: it has to find the system by itself, and it does so
    // without a frame having run since it was created.
    auto* marker = e.createObject("1_j_car")->addComponent<AchievementElement>();
    marker->nameAchievement = "Niva";
    marker->CompleteAchievement();
    EXPECT_TRUE(system->Achievemnts[2].isCompleted);
}

TEST_F(AchievementTest, NewGameFromTheMenuKeepsListedAchievementsTheStoredOdometerAndTheSettingsOnly) {
    platform::AnalyticsReporter::activate("key", dir.file("outbox.db"));
    e.createObject("analytics")->addComponent<AnalyticsManager>();
    loadScene(1);
    system->CompleteAchievement("Volga");
    system->CompleteAchievement("Niva");
    // Written straight to the store under the same prefix, so a reset that kept whatever starts
    // with "Achievement_" would be caught.
    secure().setBool("Achievement_Unlisted", true);
    secure().save();
    for (const char* k : {"PlayerPos", "ExitFirstCar", "FirstCarHint", "Car0", "itemID_0_index_1"}) store().setString(k, "x");
    store().setFloat("odometr", 12.5f);
    store().setFloat("soundVolume", 0.3f);
    store().setFloat("SensitivitySetting", 0.8f);
    store().setInt("qualityLevel", 0);
    store().setInt("muteToggle", 1);
    store().setInt("resolution100Toggle", 0);
    store().setInt("resolution75Toggle", 1);
    store().setInt("resolution50Toggle", 0);
    store().setString("touchLayoutOnFoot", "20x9:JumpButton=0.5|0.5|1");
    store().setString("touchLayoutAtTheWheel", "4x3:Throttle=0.8|0.2|1.2");
    store().save();

    system->ClearAllSaves();

    // Read back from disk, as the next run would.
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();
    EXPECT_TRUE(secure().hasKey("Achievement_Volga"));
    EXPECT_TRUE(secure().hasKey("Achievement_Niva"));
    EXPECT_FALSE(secure().hasKey("Achievement_Unlisted")) << "only listed achievements are kept";
    EXPECT_FLOAT_EQ(store().getFloat("odometr"), 12.5f);
    for (const char* k : {"PlayerPos", "ExitFirstCar", "FirstCarHint", "Car0", "itemID_0_index_1"})
        EXPECT_FALSE(store().hasKey(k)) << k;
    // The player's volume, mute, quality, resolution, sensitivity and touch layouts come through as they were.
    EXPECT_FLOAT_EQ(store().getFloat("soundVolume", -1.0f), 0.3f);
    EXPECT_FLOAT_EQ(store().getFloat("SensitivitySetting", -1.0f), 0.8f);
    // The fallback of -1 in the checks tells a stored 0 from a missing key. With a fallback of 0,
    // a wiped quality level or toggle would pass as kept.
    const std::pair<const char*, int> ints[] = {{"qualityLevel", 0}, {"muteToggle", 1}, {"resolution100Toggle", 0},
                                                {"resolution75Toggle", 1}, {"resolution50Toggle", 0}};
    for (const auto& [key, value] : ints) EXPECT_EQ(store().getInt(key, -1), value) << key;
    EXPECT_EQ(store().getString("touchLayoutOnFoot"), "20x9:JumpButton=0.5|0.5|1");
    EXPECT_EQ(store().getString("touchLayoutAtTheWheel"), "4x3:Throttle=0.8|0.2|1.2");
    // One event in total: loading the menu and completing two achievements add none of their own.
    auto rows = platform::AnalyticsReporter::instance()->pending();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "StartedNewGame");
}

TEST_F(AchievementTest, NewGameFromTheGameSceneKeepsTheLiveOdometer) {
    loadScene(2);
    store().setFloat("odometr", 3.0f);
    auto* manager = e.createObject("GamesManagers")->addComponent<GameModeManager>();
    manager->odometr = e.createObject("odometer")->addComponent<platform::Odometer>();
    e.step();
    // Set after the frame, so nothing that runs in it can overwrite the value. The store holds 3
    // and the live odometer 7.5, so the result shows which of them was written; in the menu test
    // above there is no live one and the stored 12.5 stays.
    manager->odometr->rawValue = 7.5f;
    system->ClearAllSaves();
    EXPECT_FLOAT_EQ(store().getFloat("odometr"), 7.5f);
}

TEST_F(AchievementTest, ListViewBuildsOneRowPerAchievementInOrder) {
    platform::Localization::setLanguage("en");
    e.step();
    // Completed before the view exists, because the view builds its rows, labels included, in the
    // frame run further down.
    system->CompleteAchievement("Niva");
    engine::Template rowTemplate{"row", [](engine::Engine& en) {
                                     engine::GameObject* row = en.createObject("row");
                                     auto* el = row->addComponent<AchievementUIElement>();
                                     el->iconAchievement = en.createObject("icon", row)->addComponent<engine::Image>();
                                     el->iconAchievement->color = {0.5f, 0.5f, 0.5f, 1};
                                     el->labelText = en.createObject("label", row)->addComponent<engine::Text>();
                                     el->nameText = en.createObject("name", row)->addComponent<engine::Text>();
                                     return row;
                                 }};
    engine::GameObject* list = e.createObject("list");
    engine::GameObject* prefab = e.instantiate(rowTemplate, &list->transform());
    // The inactive template stays in the list as child 0, so the built rows are children 1 to 3
    // and the total is four. The view is handed only this object, and its rows end up beside it
    // under the same parent.
    prefab->setActive(false);
    auto* view = e.createObject("view")->addComponent<AchievementUI>();
    view->prefabUIElement = prefab;
    e.step();
    ASSERT_EQ(list->transform().childCount(), 4) << "the template and three rows";
    std::vector<std::string> labels, names;
    for (int i = 1; i < 4; ++i) {
        auto* el = list->transform().child(i)->gameObject().getComponent<AchievementUIElement>();
        labels.push_back(el->labelText->text);
        names.push_back(el->nameText->text);
        EXPECT_EQ(el->iconAchievement->color, glm::vec4(0.5f, 0.5f, 0.5f, 1)) << "no icon: the template's tint stays";
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Not found yet", "Not found yet", "Found"}));
    EXPECT_EQ(names, (std::vector<std::string>{"Volga", "volga", "Niva"})) << "names the table lacks stay as they are";
    // Child 3 is Niva, the completed one, so its label must have taken the view's colour for
    // finished achievements.
    auto* done = list->transform().child(3)->gameObject().getComponent<AchievementUIElement>();
    EXPECT_EQ(done->labelText->color, view->completedColorText);
}
