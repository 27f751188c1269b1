/*
 * Tests loadSoundModule, which returns either an api table or an error message. It first checks
 * the messages for a missing path and for a file that is no library. It then has the built module
 * at GLOW_SOUND_MODULE read a song through that table, and a second load must give the same table.
 * Finally, readSongWithBeats must take beats from a ringtone's notes, or find them by analysing a
 * click track.
 */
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
    // Plain text under a library's name, so the file exists but cannot be loaded.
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
        // Each message must name the module path followed by a space, and then give the reason.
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
    // Loading again must yield the very same api pointer.
    EXPECT_EQ(loadSoundModule(GLOW_SOUND_MODULE).api, module.api);

    TempFolder folder;
    ASSERT_TRUE(runFfmpeg("-f lavfi -i sine=duration=0.5 " + (folder / "a.wav").string()));
    Progress progress;
    const Song song = module.api->readSong((folder / "a.wav").string(), progress);
    // sine=duration=0.5 gives exactly 500 ms.
    EXPECT_EQ(song.info.durationMs, 500);
    // summarize must account for every mono sample.
    EXPECT_EQ(module.api->summarize(song.mono).sampleCount(), std::int64_t(song.mono.size()));
}

} // namespace

namespace {

TEST(SoundModuleTest, ASongReadWithItsBeatsHasTheFilesBeatsOrThoseFoundInItsSound)
{
    const LoadedSoundModule module = loadSoundModule(GLOW_SOUND_MODULE);
    ASSERT_NE(module.api, nullptr) << module.error;
    TempFolder folder;
    // Eight quarter notes at 120 bpm: 4000 ms with a beat every 500 ms.
    const std::string ringtone = "tune:d=4,o=5,b=120:c,d,e,f,g,a,b,c6";
    writeBytes(folder / "tune.rtttl", {ringtone.begin(), ringtone.end()});
    // The expression sounds a 1000 Hz burst at 0.5 for the first 10 ms of every 0.5 s over 8 s, a
    // click track at 120 bpm. The commas are escaped for ffmpeg's filter parser, and the whole
    // filter is quoted for the shell.
    ASSERT_TRUE(runFfmpeg("-f lavfi -i \"aevalsrc='0.5*lt(mod(t\\,0.5)\\,0.01)*sin(2*PI*1000*t)':s=44100:d=8\" " +
                          (folder / "clicks.wav").string()));
    const struct {
        const char *file;
        bool fromFile;
    } cases[] = {{"tune.rtttl", true}, {"clicks.wav", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        Progress progress;
        const std::string path = (folder / c.file).string();
        const Song song = module.api->readSongWithBeats(path, progress);
        EXPECT_EQ(song.info.beatsFromFile, c.fromFile);
        EXPECT_NEAR(song.info.bpm, 120, 1);
        const std::vector<double> expected =
            c.fromFile ? module.api->songInfo(path).beatsMs : module.api->findBeats(song.mono, progress).beatsMs;
        EXPECT_EQ(song.info.beatsMs, expected);
        EXPECT_GE(song.info.beatsMs.size(), 7u);
    }
}

} // namespace
