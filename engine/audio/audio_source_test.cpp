/*
 * Tests playback timing, clip headers, missing and disabled sounds, the mixer device and the
 * separation of worlds. Each test gets a fresh world, a half-second silent WAV written to a
 * temporary folder and one source, then steps the world and compares isPlaying and time with the
 * clip's length. Until a test opens a device, sources play on the null device, so timings come
 * from the world's clock and not from a sound card. Sound files are generated here, so no assets
 * are needed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TestWorld;

// Writes a mono 16-bit PCM WAV of silence.
void WriteWav(const fs::path& path, int rate, float seconds) {
    // For 8000 Hz and 0.5 s this gives 4000 frames and 8000 data bytes, two bytes to a mono 16-bit
    // frame.
    auto frames = static_cast<uint32_t>(rate * seconds);
    uint32_t data = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 header bytes plus the samples, 8036 for the
    // half-second clip.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame and bits per sample; at 8000 Hz the rate is 16000.
    // The fields must agree with each other for a reader to derive the length from them.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    std::string zeros(data, '\0');
    out.write(zeros.data(), data);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from deleting each other's
        // files in TearDown.
        dir = fs::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        WriteWav(dir / "half.wav", 8000, 0.5f);
        clip = AudioClip::LoadFile((dir / "half.wav").string());
        source = tw.MakeWith<AudioSource>("Speaker");
    }
    void TearDown() override { fs::remove_all(dir); }

    TestWorld tw{0.02};
    fs::path dir;
    std::shared_ptr<AudioClip> clip;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipLengthComesFromTheFile) {
    // 4000 frames at 8000 Hz make 0.5 s. The samples are all zero, yet isSilent is false: it tells
    // of a clip without usable sound data, not of quiet samples.
    EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_FALSE(clip->isSilent());
    EXPECT_STREQ(Audio::device().name(), "null");
}

TEST_F(AudioSourceTest, OggLengthFromItsFirstAndLastPages) {
    // Two Ogg pages: the Vorbis identification header (stereo, 22050 Hz), then a last page whose
    // granule position says 33075 samples.
    auto page = [](uint8_t type, uint64_t granule, const std::string& packet) {
        std::string p = "OggS";
        p += '\0';
        p += static_cast<char>(type);
        // The granule position is written low byte first in eight bytes, as Ogg stores it.
        for (int i = 0; i < 8; ++i) p += static_cast<char>((granule >> (8 * i)) & 0xFF);
        p += std::string(12, '\0');  // serial, sequence, checksum
        // One segment, whose length is the next byte. A single segment holds at most 254 bytes, so
        // packets passed here must stay shorter than 255.
        p += '\1';
        p += static_cast<char>(packet.size());
        return p + packet;
    };
    // The packet is the type byte and "vorbis", four version bytes, the channel count, then the
    // rate low byte first, padded with zeros to the 30 bytes of an identification header.
    std::string id = "\1vorbis";
    id += std::string(4, '\0');
    id += '\2';
    for (int i = 0; i < 4; ++i) id += static_cast<char>((22050u >> (8 * i)) & 0xFF);
    id += std::string(30 - id.size(), '\0');
    // Page type 2 begins the stream and 4 ends it. The last granule over the rate gives the
    // length: 33075 / 22050 = 1.5 s, though no audio data is present.
    std::ofstream(dir / "tune.ogg", std::ios::binary) << page(2, 0, id) << page(4, 33075, "x");
    auto ogg = AudioClip::LoadFile((dir / "tune.ogg").string());
    EXPECT_NEAR(ogg->length(), 1.5f, 1e-5f);
    EXPECT_EQ(ogg->channels(), 2);
    EXPECT_EQ(ogg->frequency(), 22050);

    // Anything else is a silent clip, with a line in the log.
    std::ofstream(dir / "junk.ogg", std::ios::binary) << "not a sound";
    engine::testing::ExpectError expected("can't read");
    auto junk = AudioClip::LoadFile((dir / "junk.ogg").string());
    EXPECT_TRUE(junk->isSilent());
    EXPECT_EQ(junk->length(), 0.f);
    EXPECT_TRUE(tw.log().Contains("can't read"));
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOverPitch) {
    struct Case {
        float pitch;
        bool loop;
        double stillPlayingAt, stoppedAt;  // seconds after Play
    };
    // The times lie just either side of 0.5 s / pitch: 0.5, 0.25 and 1 s. The looping case runs
    // for six clip lengths and has no stop time, so its -1 is not read.
    const Case cases[] = {
        {1.f, false, 0.46, 0.54},
        {2.f, false, 0.22, 0.28},
        {0.5f, false, 0.96, 1.04},
        {1.f, true, 3.0, -1},
    };
    for (const Case& c : cases) {
        source->set_clip(clip.get());
        source->set_pitch(c.pitch);
        source->set_loop(c.loop);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        double start = tw.world().time().unscaledTime;
        tw.StepSeconds(c.stillPlayingAt);
        EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch;
        if (c.loop) {
            EXPECT_LT(source->time(), clip->length());
        } else {
            // Steps what is left until stoppedAt, measured on the world's clock, so that rounding
            // of the first step to whole frames does not carry over.
            tw.StepSeconds(c.stoppedAt - (tw.world().time().unscaledTime - start));
            EXPECT_FALSE(source->isPlaying()) << "pitch " << c.pitch;
            EXPECT_EQ(source->time(), 0.f);
        }
        source->Stop();
    }
}

TEST_F(AudioSourceTest, TimePausesOneShotsAndTheFrozenGame) {
    source->set_clip(clip.get());
    source->Play();
    tw.StepSeconds(0.2);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // A full second is twice the clip's length: if the pause did not hold the time, the clip would
    // have ended.
    tw.StepSeconds(1.0);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    // Sounds play on while the game's time stands still.
    Time::set_timeScale(0.f);
    tw.StepSeconds(0.2);
    EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // A one-shot keeps the source playing until it ends, the main clip untouched.
    source->PlayOneShot(clip.get(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // time() reports the main clip alone, and that was stopped, so it reads 0 while the one-shot
    // plays. Time scale is still 0 here, so the one-shot too must run on unscaled time.
    EXPECT_EQ(source->time(), 0.f);
    tw.StepSeconds(0.54);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MissingClipsPlaySilenceAndDisabledSourcesDoNotPlay) {
    engine::testing::ExpectError expected("AudioClip 'no_such_sound' not found");
    AudioClip* missing = AudioClip::Load("no_such_sound");
    EXPECT_TRUE(tw.log().Contains("AudioClip 'no_such_sound' not found"));
    EXPECT_EQ(missing->length(), 0.f);
    // A failed load is remembered: the second call returns the same empty clip and logs nothing
    // more.
    EXPECT_EQ(AudioClip::Load("no_such_sound"), missing);
    EXPECT_EQ(tw.log().Count("no_such_sound"), 1);
    source->set_clip(missing);
    source->Play();
    EXPECT_FALSE(source->isPlaying());

    source->set_clip(clip.get());
    source->set_enabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(tw.log().Contains("Can not play a disabled audio source"));
    // Enabling with playOnAwake plays; deactivating the object stops.
    source->set_enabled(true);
    // playOnAwake is on by default, so enabling is enough to start the clip without a call to
    // Play.
    EXPECT_TRUE(source->isPlaying());
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SoundCardThroughTheMixer) {
    // The dummy driver takes the samples without a sound card.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::OpenDevice());
    EXPECT_STREQ(Audio::device().name(), "sdl-mixer");
    source->set_clip(clip.get());
    source->Play();
    source->PlayOneShot(clip.get());
    tw.StepSeconds(0.3);
    // Both sounds are 0.3 s in. Moving the main clip back to 0.1 leaves it 0.4 s and the one-shot
    // 0.2 s, so both are over after the next 0.5 s.
    source->set_time(0.1f);
    source->set_volume(0.3f);
    EXPECT_TRUE(source->isPlaying());
    tw.StepSeconds(0.5);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    Audio::CloseDevice();
    // Closing the device moves the sound to the null device without ending it.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_STREQ(Audio::device().name(), "null");
}

TEST_F(AudioSourceTest, EachWorldHasItsOwnDeviceAndListener) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::OpenDevice());
    AudioListener::set_volume(0.25f);
    source->set_clip(clip.get());
    source->Play();
    {
        // Constructing a world makes it the current one, so the static Audio and AudioListener
        // calls below reach its own state until MakeCurrent switches back.
        World other;
        // A world of its own starts silent and unpaused, at full volume.
        EXPECT_STREQ(Audio::device().name(), "null");
        EXPECT_EQ(AudioListener::volume(), 1.f);
        AudioListener::set_pause(true);
        // Closes the other world's device; the checks after MakeCurrent show that the first
        // world's mixer stays open.
        Audio::CloseDevice();
        tw.world().MakeCurrent();
        EXPECT_STREQ(Audio::device().name(), "sdl-mixer");
        EXPECT_EQ(AudioListener::volume(), 0.25f);
        EXPECT_FALSE(AudioListener::pause());
    }
    // The other world's pause never stopped this world's sound.
    tw.StepSeconds(0.2);
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
    Audio::CloseDevice();
}

}  // namespace
}  // namespace engine
