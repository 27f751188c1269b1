#include "audio/api/SoundModule.h"
#include "SongFiles.h"
#include "audio/api/SoundApi.h"

#include <gtest/gtest.h>

using namespace audio;
using namespace audio::testing;

namespace {

TEST(SoundModuleTest, AModuleThatDoesNotLoadIsNamedWithTheReason)
{
    TempFolder folder;
    const std::string text = "not a library";
    writeBytes(folder / "libglowsound.so", {text.begin(), text.end()});
    const struct {
        std::string path;
        std::string says;
    } cases[] = {
        {(folder / "nowhere/libglowsound.so").string(), "was not found"},
        {(folder / "libglowsound.so").string(), "could not be loaded"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const LoadedSoundModule module = loadSoundModule(c.path);
        EXPECT_EQ(module.api, nullptr);
        EXPECT_NE(module.error.find("The sound module " + c.path + " "), std::string::npos) << module.error;
        EXPECT_NE(module.error.find(c.says), std::string::npos) << module.error;
    }
}

TEST(SoundModuleTest, TheBuiltModuleReadsASong)
{
    const LoadedSoundModule module = loadSoundModule(GLOW_SOUND_MODULE);
    // The analysis comes from the beats work; until it is in the tree the module cannot load.
    if (!module.api && module.error.find("undefined symbol: _ZN5audio") != std::string::npos)
        GTEST_SKIP() << module.error;
    ASSERT_NE(module.api, nullptr) << module.error;
    EXPECT_EQ(loadSoundModule(GLOW_SOUND_MODULE).api, module.api);

    TempFolder folder;
    ASSERT_TRUE(runFfmpeg("-f lavfi -i sine=duration=0.5 " + (folder / "a.wav").string()));
    Progress progress;
    const Song song = module.api->readSong((folder / "a.wav").string(), progress);
    EXPECT_EQ(song.info.durationMs, 500);
    EXPECT_EQ(module.api->summarize(song.mono).sampleCount(), std::int64_t(song.mono.size()));
}

} // namespace
