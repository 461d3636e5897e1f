/*
 * Writes a saved game by hand into a temporary cloud folder, then opens and reads it through
 * LocalGameServices with the game's own magic. Each request is followed by Update before its
 * result is checked, and the read needs the game that the open handed back.
 */
#include "app/GameIdentity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/LocalGameServices.h"
#include "tests/support/TempFolder.h"

// Players' clouds hold saved games headed by the game's magic as earlier builds wrote it: they must
// still open, whole.
TEST(GameIdentityTest, CloudSavedGamesOfEarlierBuildsStillOpen)
{
    TempFolder cloud("identity-cloud");
    std::filesystem::create_directories(cloud.Path() / "saves");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the services look. The header line carries the version, 7; the rest is the data.
    std::ofstream(cloud.Path() / "saves" / "quarrion_saved_game.json.save", std::ios::binary)
        << "quarrion-saved-game 7\n{\"level\": 3}";
    LocalGameServices services(cloud.Path(), GameIdentity::SavedGameMagic);
    services.Initialize();
    services.Update();
    ASSERT_TRUE(services.IsInitialized());

    GameServices::SavedGame opened;
    // A marker that tells a callback never called from one that brought empty data.
    std::string data = "(not read)";
    services.OpenWithAutomaticConflictResolution("quarrion_saved_game.json",
                                                 [&](const GameServices::SavedGame& game, const std::string& error) {
                                                     EXPECT_EQ(error, "");
                                                     opened = game;
                                                 });
    services.Update();
    EXPECT_EQ(opened.version, 7u);
    services.ReadBinaryData(opened,
                            [&](const GameServices::SavedGame&, const std::string& bytes, const std::string& error) {
                                EXPECT_EQ(error, "");
                                data = bytes;
                            });
    services.Update();
    EXPECT_EQ(data, "{\"level\": 3}");
}
