// The command line's mode and skin hold for one run: the configuration in
// memory shows them, the file keeps what was stored unless the player
// changed the setting in the menu.
#include "frontend/GameConfig.h"
#include "app/RunOverrides.h"
#include "tests/support/TestPaths.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <string>

namespace {
class RunOverridesTest : public testing::Test {
protected:
    void SetUp() override {
        path = testpaths::scratchDir("overrides") + "/Jelly.cfg";
        ASSERT_TRUE(testpaths::writeFile(path, "[GRAPHICS]\nskin = skins/Meadow.ini\n"
                                               "fullscreen = 0\nrefresh = 75\n"));
    }
    // What the file says now.
    std::string storedSkin() {
        set_config_file(path.c_str());
        return get_config_string("GRAPHICS", "skin", "");
    }
    int storedFullscreen() {
        set_config_file(path.c_str());
        return get_config_int("GRAPHICS", "fullscreen", -1);
    }
    std::string path;
};

TEST_F(RunOverridesTest, OverridesShowInMemoryAndStayOutOfTheFile) {
    GameConfig config(path.c_str());
    RunOverrides overrides(1, "/home/p/Custom.ini");
    overrides.apply(config);
    EXPECT_EQ(config.fullscreen, 1);
    EXPECT_STREQ(config.skin, "/home/p/Custom.ini");
    config.refresh = 85; // a setting the command line has no say in
    overrides.save(config);
    EXPECT_EQ(storedFullscreen(), 0);
    EXPECT_EQ(storedSkin(), "skins/Meadow.ini");
    set_config_file(path.c_str());
    EXPECT_EQ(get_config_int("GRAPHICS", "refresh", -1), 85);
    // The run goes on with the overrides.
    EXPECT_EQ(config.fullscreen, 1);
    EXPECT_STREQ(config.skin, "/home/p/Custom.ini");
    // The last save, when the configuration is destroyed.
    overrides.restore(config);
    EXPECT_EQ(config.fullscreen, 0);
    EXPECT_STREQ(config.skin, "skins/Meadow.ini");
}

TEST_F(RunOverridesTest, WhatThePlayerChangesInTheMenuIsStored) {
    GameConfig config(path.c_str());
    RunOverrides overrides(1, "/home/p/Custom.ini");
    overrides.apply(config);
    config.fullscreen = 0; // the graphics panel, after "Apply changes"
    std::snprintf(config.skin, sizeof config.skin, "%s", "skins/QNXAmiga.ini");
    overrides.save(config);
    EXPECT_EQ(storedFullscreen(), 0);
    EXPECT_EQ(storedSkin(), "skins/QNXAmiga.ini");
    overrides.restore(config);
    EXPECT_STREQ(config.skin, "skins/QNXAmiga.ini");
}

TEST_F(RunOverridesTest, TheSameSkinFileUnderAnotherNameIsNoChange) {
    std::string dir = testpaths::scratchDir("overrides-skin");
    ASSERT_TRUE(testpaths::writeFile(dir + "/Custom.ini", "[Skin]\n"));
    ASSERT_TRUE(testpaths::writeFile(dir + "/Other.ini", "[Skin]\n"));
    GameConfig config(path.c_str());
    RunOverrides overrides(-1, dir + "/Custom.ini");
    overrides.apply(config);
    // The graphics panel found the file in its list and wrote it back its way.
    std::snprintf(config.skin, sizeof config.skin, "%s", (dir + "/./Custom.ini").c_str());
    overrides.save(config);
    EXPECT_EQ(storedSkin(), "skins/Meadow.ini");
    // Another file is the player's choice.
    std::snprintf(config.skin, sizeof config.skin, "%s", (dir + "/Other.ini").c_str());
    overrides.save(config);
    EXPECT_EQ(storedSkin(), dir + "/Other.ini");
}

TEST_F(RunOverridesTest, WithoutOverridesTheConfigurationIsUntouched) {
    GameConfig config(path.c_str());
    RunOverrides overrides(-1, "");
    overrides.apply(config);
    EXPECT_EQ(config.fullscreen, 0);
    EXPECT_STREQ(config.skin, "skins/Meadow.ini");
    config.fullscreen = 1;
    overrides.save(config);
    EXPECT_EQ(storedFullscreen(), 1);
}

TEST_F(RunOverridesTest, AppliedAgainAfterAReloadTheyStillStayOutOfTheFile) {
    GameConfig config(path.c_str());
    RunOverrides overrides(1, "");
    overrides.apply(config);
    config.load(); // a refused mode change falls back to the file
    EXPECT_EQ(config.fullscreen, 0);
    overrides.apply(config);
    EXPECT_EQ(config.fullscreen, 1);
    overrides.save(config);
    EXPECT_EQ(storedFullscreen(), 0);
}
} // namespace
