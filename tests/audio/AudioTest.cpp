/*
 * Drives AudioSource and AudioSystem without a sound device and checks what would be heard. The
 * fixture puts a recording output into the world's AudioSystem; sources play through that system,
 * and the tests compare the source's own state with the calls that reached the output. Clips have
 * stated lengths, so running frames is enough to make a sound end. The last test measures a WAV
 * file that it writes itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace hh {
namespace {

// Counts what reaches the output, as a speaker would hear it.
class RecordingOutput final : public AudioOutput {
  public:
    // Accepts whatever it is given without reading the path, so the clips need no sound files.
    bool load(const std::string&, const std::filesystem::path&) override { return true; }
    uint64_t play(const std::string& clip, bool, float volume) override {
        played.push_back(clip);
        // Voice ids count up from 1, so next is also the id of the voice started last.
        volumes[++next] = volume;
        return next;
    }
    void stop(uint64_t voice) override { stopped.push_back(voice); }
    void setVolume(uint64_t voice, float v) override { volumes[voice] = v; }
    std::vector<std::string> played;
    std::vector<uint64_t> stopped;
    std::map<uint64_t, float> volumes;
    uint64_t next = 0;
};

class AudioTest : public ::testing::Test {
  protected:
    AudioTest() {
        world = std::make_unique<World>(WorldOptions::temporary());
        auto& audio = world->service<AudioSystem>();
        audio.addClip({"help", 0.5f, {}});
        audio.addClip({"walk", 0.3f, {}});
        auto out = std::make_unique<RecordingOutput>();
        // Taken before the move, since ownership passes to the audio system; the tests only look
        // through this pointer.
        output = out.get();
        audio.setOutput(std::move(out));
        source = &world->createObject("Character").addComponent<AudioSource>();
    }
    void seconds(float s) { world->runFrames(static_cast<int>(s * 50 + 0.5f), 0.02); }

    std::unique_ptr<World> world;
    RecordingOutput* output = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, OneShotsCountAsPlayingForTheirLength) {
    EXPECT_FALSE(source->isPlaying());
    source->playOneShot("help");
    // The cries last 0.5 s and start at 0 and 0.3 s. At 0.6 s only the second still sounds, until
    // 0.8 s; by 0.9 s both are over.
    seconds(0.3f);
    EXPECT_TRUE(source->isPlaying());
    source->playOneShot("help");  // overlapping cry
    seconds(0.3f);
    EXPECT_TRUE(source->isPlaying()) << "the second one still sounds";
    seconds(0.3f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(output->played.size(), 2u);
}

TEST_F(AudioTest, LoopsPlayUntilStoppedAndSlowMotionDoesNotStretchSound) {
    source->setClip("walk");
    source->setLoop(true);
    source->play();
    // Far longer than the 0.3 s clip, so only looping can keep it playing.
    seconds(5);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(output->stopped.size(), 1u);

    source->setLoop(false);
    world->time().setTimeScale(0.25f);
    source->play();
    // At a time scale of 0.25 just 0.0875 s of game time pass here, so a sound timed by the game
    // clock would still be playing.
    seconds(0.35f);  // real time passes at full rate
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, MuteAndVolumeReachTheOutputAndUnknownClipsAreQuiet) {
    source->setClip("walk");
    source->setLoop(true);
    source->setVolume(0.8f);
    source->play();
    uint64_t voice = output->next;
    EXPECT_FLOAT_EQ(output->volumes[voice], 0.8f);
    world->service<AudioSystem>().setMuted(true);
    // Muting sends volume 0 to the voice already playing, and the source's own 0.8 comes back
    // afterwards.
    EXPECT_FLOAT_EQ(output->volumes[voice], 0);
    EXPECT_TRUE(source->isPlaying()) << "muting does not stop sounds";
    world->service<AudioSystem>().setMuted(false);
    EXPECT_FLOAT_EQ(output->volumes[voice], 0.8f);
    source->playOneShot("no-such-clip");
    EXPECT_TRUE(world->log().contains("no-such-clip"));
}

TEST(WavLength, ReadsPcmHeadersAndRefusesOtherFiles) {
    auto file = std::filesystem::temp_directory_path() / "hh-audio-test.wav";
    {
        std::ofstream out(file, std::ios::binary);
        // Writes the number's bytes in the machine's order, which matches WAV's little-endian
        // fields on little-endian machines.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own 8 bytes: 36 more of header plus 4410 samples of 2
        // bytes.
        u32(36 + 4410 * 2);
        out.write("WAVEfmt ", 8);
        // PCM, one channel, 22050 samples a second at 16 bits, hence 44100 bytes a second. The
        // 4410 samples therefore last 4410 / 22050 = 0.2 s.
        u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
        out.write("data", 4);
        u32(4410 * 2);
        std::vector<char> silence(4410 * 2);
        out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    }
    EXPECT_NEAR(wavLength(file), 0.2f, 1e-4);
    { std::ofstream(file, std::ios::binary) << "not a wave"; }
    // A negative length marks a file that isn't a WAV, which no real length can be mistaken for.
    EXPECT_LT(wavLength(file), 0);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace hh
