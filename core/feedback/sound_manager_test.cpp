/*
 * Drives the sound manager through its static calls on a simulated clock and checks which pooled
 * source was used, what it holds and how often the audio device was asked to start a clip. The
 * fixture builds a pool of two sources, small enough that a third sound has to displace another.
 * Most tests run a table of cases against that one manager, so each case ends by silencing the
 * pool and, where a sequence may still be waiting, stepping the clock until it has ended.
 */
#include "core/feedback/sound_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/testing/scripted_random.h"
#include "engine/audio/audio.h"
#include "engine/testing/test_world.h"

namespace {

using engine::AudioClip;

// Keeps every voice the engine starts: one start is one play of a sound.
class RecordingAudioDevice final : public engine::AudioDevice {
public:
    std::vector<std::string> starts;
    const char* name() const override { return "recording"; }
    // Handles count up from 1. The remaining overrides do nothing, because the tests read playing
    // state, volume and pitch from the engine's sources instead of the device.
    int Start(const AudioClip& clip, float, bool, float, int) override {
        starts.push_back(clip.name());
        return static_cast<int>(starts.size());
    }
    void Stop(int) override {}
    void SetPaused(int, bool) override {}
    void SetVolume(int, float) override {}
    int Count(const std::string& clip) const {
        int n = 0;
        for (auto& s : starts) n += s == clip;
        return n;
    }
};

constexpr SoundTypes A = SoundTypes::PopIt;
constexpr SoundTypes B = SoundTypes::PopSoap;
constexpr SoundTypes C = SoundTypes::Slice;
constexpr SoundTypes Short = SoundTypes::Squish;

// Saved progress, sound switched on in the configuration, and a pool of two sources with 2 s
// clips (and one of 0.3 s), on a 10 ms clock.
class SoundTest : public ::testing::Test {
protected:
    // One frame is 0.01 s, so volumes checked during a fade need a tolerance of a frame or so.
    engine::testing::TestWorld world{0.01};
    bool builtInUseSound = true;
    RecordingAudioDevice* device = nullptr;
    Managers::GameDataManager* data = nullptr;
    SoundManager* sound = nullptr;
    std::vector<std::shared_ptr<AudioClip>> clips;

    void SetUp() override {
        // Read before the override on the next line, so a test can still check the built-in value.
        builtInUseSound = GameConfig::UseSound();
        GameConfig::SetUseSound(true);
        auto recording = std::make_unique<RecordingAudioDevice>();
        // Ownership moves to the engine below; this plain pointer is kept to read the recorded
        // starts.
        device = recording.get();
        engine::Audio::SetDevice(std::move(recording));
        data = world.MakeWith<Managers::GameDataManager>("GameDataManager");
        data->Initialize();

        sound = world.MakeWith<SoundManager>("SoundManager");
        // Pool size and master volume have to be set before Initialize, which reads both while
        // building the sources.
        sound->maxSoundPlaySimultaneously = 2;
        sound->_defaultMasterVolume = 0.8f;
        sound->Initialize(SoundManagerSoundsList{});
        Give(A, "A", 2.f);
        Give(B, "B", 2.f);
        Give(C, "C", 2.f);
        Give(Short, "Short", 0.3f);
    }
    void TearDown() override { engine::Audio::SetDevice(nullptr); }

    void Give(SoundTypes kind, const std::string& name, float seconds) {
        // The manager's map holds plain pointers, so the fixture keeps the clips alive.
        clips.push_back(AudioClip::CreateSilent(name, seconds));
        sound->AudioClips[kind] = clips.back().get();
    }
    SoundManager::_AudioSource& Src(int i) { return sound->sourceList[static_cast<size_t>(i)]; }
    engine::AudioSource& Engine(int i) { return *Src(i).source; }
    bool Playing(int i) { return Engine(i).isPlaying(); }
    std::string Holding(int i) {
        AudioClip* clip = Engine(i).clip();
        return clip ? clip->name() : "-";
    }
    // The distance from the front of the pool is the source's index. It has meaning only after a
    // first pick, since _tempSource starts out null.
    int LastPick() { return static_cast<int>(sound->_tempSource - &sound->sourceList.front()); }
    // Goes through each of the four play calls, so a gate missing from one of them would show up
    // as a recorded start.
    void PlayAll() {
        SoundManager::PlayOneShot(A);
        SoundManager::PlayOneShotWithRandomPitch(B, 0.9f, 1.1f, true, false, 1.f);
        SoundManager::PlayWithFadeIn(C, 1.f, true, false, 0.2f, 1.f);
        SoundManager::PlayForAWhile(Short, 1.f, 0.25f, true, false);
    }
};

TEST_F(SoundTest, EverythingWaitsForBothSwitches) {
    EXPECT_FALSE(builtInUseSound) << "the built-in configuration has sound off";
    struct Case {
        const char* name;
        bool useSound;
        bool playerSwitch;
        bool plays;
    };
    const Case cases[] = {
        {"built-in configuration", false, true, false},
        {"configuration on, player off", true, false, false},
        {"both on", true, true, true},
    };
    for (const Case& c : cases) {
        GameConfig::SetUseSound(c.useSound);
        Managers::GameDataManager::set_IsSoundEnabled(c.playerSwitch);
        device->starts.clear();
        PlayAll();
        // Long enough for the one-second sequence to finish: its five steps of 0.25 s take about
        // 1.3 s with the extra frames.
        world.StepSeconds(1.5);
        EXPECT_EQ(!device->starts.empty(), c.plays) << c.name;
        EXPECT_EQ(sound->soundEnabled(), c.plays) << c.name;
        // Works whatever the switches say, so it clears the pool for the next case even when the
        // gate is closed.
        SoundManager::ActivateSound(false);
        world.StepSeconds(1.5);
    }

    // Stops and changes are gated too; switching on changes nothing by itself.
    SoundManager::PlayOneShot(A, 1.f, true, false, 0.5f);
    ASSERT_TRUE(Playing(0));
    // With the gate closed, the next three calls must leave the source as it was: still playing,
    // at 0.8 times 0.5, which is 0.4, and at pitch 1.
    GameConfig::SetUseSound(false);
    SoundManager::StopAll(false, 0.f);
    SoundManager::StopSound(A, false, 0.f);
    SoundManager::UpdateContinuousSoundPitchAndVolume(A, 2.f, 0.5f);
    SoundManager::ActivateSound(true);
    EXPECT_TRUE(Playing(0));
    EXPECT_FLOAT_EQ(Engine(0).volume(), 0.4f);
    EXPECT_FLOAT_EQ(Engine(0).pitch(), 1.f);

    // The player's switch going off silences everything at once, whatever the configuration.
    data->OnSoundButtonClicked(false);
    EXPECT_FALSE(Playing(0));
}

TEST_F(SoundTest, PicksAnIdleSourceThenOneHoldingTheKindThenOneOutsideTheSequence) {
    struct Play {
        SoundTypes kind;
        bool simultaneously = true;
        bool sequence = false;
        // The gap gives the sounds different playback positions, which the check for a restarted
        // source depends on.
        double waitAfter = 0.05;
    };
    struct Case {
        const char* name;
        std::vector<Play> plays;
        int lastPick;
        std::vector<std::string> holding;  // per source, "-" for none
        std::vector<bool> playing;
    };
    // Sources are numbered from 0. In the third case A fills source 0 and B source 1; C finds
    // neither an idle source nor one of its own kind, so it takes source 0. In the last case
    // source 0 belongs to the sequence, so C displaces B on source 1 instead.
    const Case cases[] = {
        {"idle sources first", {{A}, {B}}, 1, {"A", "B"}, {true, true}},
        {"a full pool takes the source already holding the kind", {{A}, {B}, {B}}, 1, {"A", "B"},
         {true, true}},
        {"else the first source outside a sequence, cutting it short", {{A}, {B}, {C}}, 0,
         {"C", "B"}, {true, true}},
        {"a sound that ended frees its source", {{Short, true, false, 0.4}, {B}}, 0, {"B", "-"},
         {true, false}},
        {"not simultaneously stops every other sound first", {{A}, {B}, {C, false}}, 0,
         {"C", "-"}, {true, false}},
        {"the sequence's source is passed over", {{A, true, true}, {B}, {C}}, 1, {"A", "C"},
         {true, true}},
    };
    for (const Case& c : cases) {
        for (const Play& p : c.plays) {
            if (p.sequence) {
                SoundManager::PlayForAWhile(p.kind, 5.f, 1.f, p.simultaneously, false);
            } else {
                SoundManager::PlayOneShot(p.kind, 1.f, p.simultaneously);
            }
            world.StepSeconds(p.waitAfter);
        }
        EXPECT_EQ(LastPick(), c.lastPick) << c.name;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Holding(i), c.holding[static_cast<size_t>(i)]) << c.name << ", source " << i;
            EXPECT_EQ(Playing(i), c.playing[static_cast<size_t>(i)]) << c.name << ", source " << i;
        }
        // A reused source starts its sound over.
        if (c.plays.size() == 3 && c.playing[0] && c.playing[1]) {
            EXPECT_LT(Engine(c.lastPick).time(), Engine(1 - c.lastPick).time()) << c.name;
        }
        SoundManager::ActivateSound(false);
        // Longer than the sequence's one-second interval, so the routine wakes, sees its cleared
        // flag and ends. Otherwise the next sequence would be dropped.
        world.StepSeconds(1.2);
    }
}

TEST_F(SoundTest, VolumePitchLoopAndFades) {
    SoundManager::PlayOneShot(A, 1.5f, true, true, 0.5f);
    EXPECT_FLOAT_EQ(Engine(0).volume(), 0.4f);
    EXPECT_FLOAT_EQ(Engine(0).pitch(), 1.5f);
    EXPECT_TRUE(Engine(0).loop());
    // The volume goes from 0.4 to 0.2 to 0.1 over the two calls, while the pitch is simply set to
    // 0.7 twice.
    SoundManager::UpdateContinuousSoundPitchAndVolume(A, 0.7f, 0.5f);
    SoundManager::UpdateContinuousSoundPitchAndVolume(A, 0.7f, 0.5f);
    EXPECT_FLOAT_EQ(Engine(0).volume(), 0.1f);
    EXPECT_FLOAT_EQ(Engine(0).pitch(), 0.7f);

    // Both ends of the pitch range can come out.
    auto& random = core::testing::InstallScriptedRandom();
    // The scripted 0 and 1 select the low and high end of the range. A is still looping on source
    // 0, so the second B reuses source 1 because it already holds that kind.
    random.values = {0.f, 1.f};
    SoundManager::PlayOneShotWithRandomPitch(B, 0.5f, 2.f, true, false, 1.f);
    EXPECT_FLOAT_EQ(Engine(1).pitch(), 0.5f);
    SoundManager::PlayOneShotWithRandomPitch(B, 0.5f, 2.f, true, false, 1.f);
    EXPECT_FLOAT_EQ(Engine(1).pitch(), 2.f);

    // A fade-in goes from silence to an absolute volume.
    SoundManager::StopAll(false, 0.f);
    SoundManager::PlayWithFadeIn(C, 1.f, true, false, 0.5f, 0.7f);
    EXPECT_FLOAT_EQ(Engine(0).volume(), 0.f);
    EXPECT_TRUE(Playing(0));
    // Halfway through the 0.5 s fade the volume should be half of 0.7.
    world.StepSeconds(0.25);
    EXPECT_NEAR(Engine(0).volume(), 0.35f, 0.03f);
    world.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Engine(0).volume(), 0.7f);

    // A fading stop starts at 0.6 however quiet the sound was, then clears the source.
    SoundManager::StopAll(false, 0.f);
    // Starts at 0.8 times 0.25, which is 0.2, so the fade's first value is audibly higher than the
    // sound was.
    SoundManager::PlayOneShot(A, 1.f, true, false, 0.25f);
    ASSERT_FLOAT_EQ(Engine(0).volume(), 0.2f);
    SoundManager::StopSound(A, true, 0.5f);
    world.StepFrame();
    // One frame into a 0.5 s fade lowers 0.6 by only about 0.012, inside the tolerance.
    EXPECT_NEAR(Engine(0).volume(), 0.6f, 0.02f);
    EXPECT_TRUE(Playing(0));
    world.StepSeconds(0.55);
    EXPECT_FALSE(Playing(0));
    EXPECT_EQ(Holding(0), "-");
    EXPECT_FLOAT_EQ(Engine(0).pitch(), 1.f);
}

TEST_F(SoundTest, ASequencePlaysOnceAndOncePerIntervalThenLetsTheLastOneSoundOut) {
    struct Case {
        float duration, frequency;
        int plays;
    };
    // The count stops once the summed intervals exceed the duration: 0.2, 0.4, 0.6 passes 0.5
    // after three plays, and a single 0.25 already passes 0.1.
    const Case cases[] = {{1.f, 0.25f, 5}, {0.5f, 0.2f, 3}, {0.1f, 0.25f, 1}};
    for (const Case& c : cases) {
        device->starts.clear();
        SoundManager::PlayForAWhile(Short, c.duration, c.frequency, true, false);
        EXPECT_TRUE(sound->_sequenceStarts);
        // One at a time: this one is dropped.
        SoundManager::PlayForAWhile(A, 1.f, 0.1f, true, false);
        // The sequence can outlast its duration by an interval and a few extra frames, so the wait
        // leaves room for both.
        world.StepSeconds(c.duration + 2 * c.frequency + 0.1);
        EXPECT_EQ(device->Count("Short"), c.plays) << c.duration << " / " << c.frequency;
        EXPECT_EQ(device->Count("A"), 0);
        EXPECT_FALSE(sound->_sequenceStarts);
        EXPECT_FALSE(Src(0).IsPlayingSequence);
        // Lets the last 0.3 s clip run out, so the next sequence finds source 0 idle again.
        world.StepSeconds(0.5);
    }

    // Each repetition draws its own pitch.
    auto& random = core::testing::InstallScriptedRandom();
    // Over the range 0.8 to 1.2 these values give 0.8, 1.2 and 1.
    random.values = {0.f, 1.f, 0.5f};
    std::vector<float> pitches;
    SoundManager::PlayForAWhile(Short, 0.5f, 0.25f, true, true);
    for (int i = 0; i < 3; ++i) {
        // The first play happens inside the call itself, so its pitch can be read before any step.
        // Stepping 0.3 s then brings each reading just after the next repetition.
        pitches.push_back(Engine(0).pitch());
        world.StepSeconds(0.3);
    }
    ASSERT_EQ(pitches.size(), 3u);
    EXPECT_NEAR(pitches[0], 0.8f, 1e-5f);
    EXPECT_NEAR(pitches[1], 1.2f, 1e-5f);
    EXPECT_NEAR(pitches[2], 1.f, 1e-5f);
}

TEST_F(SoundTest, ASequenceEndsAtItsNextStepWhenStoppedOrInterrupted) {
    struct Case {
        const char* name;
        int how;  // 0: condition, 1: a play that stops everything, 2: the player's switch
        bool sourceStopped;
    };
    const Case cases[] = {
        {"its condition turned true", 0, true},
        {"a play that stops every other sound", 1, false},
        {"sound switched off", 2, true},
    };
    for (const Case& c : cases) {
        bool stop = false;
        device->starts.clear();
        // The condition refers to a local of this loop, so the sequence has to end before the
        // iteration does.
        SoundManager::PlayForAWhile(A, 5.f, 0.25f, true, false, [&stop] { return stop; });
        world.StepSeconds(0.1);
        if (c.how == 0) stop = true;
        // This play clears the pool and lands on source 0 itself, which is why that source is
        // expected to be playing afterwards although the sequence has ended.
        if (c.how == 1) SoundManager::PlayOneShot(B, 1.f, false);
        if (c.how == 2) data->OnSoundButtonClicked(false);
        world.StepSeconds(0.5);
        EXPECT_FALSE(sound->_sequenceStarts) << c.name;
        // Only the immediate first play is counted, because the step at about 0.25 s ends the
        // sequence before it plays again.
        EXPECT_EQ(device->Count("A"), 1) << c.name;
        EXPECT_EQ(Playing(0), !c.sourceStopped) << c.name;
        // The switch goes back on first: with sound off, StopAll would be dropped, and so would
        // the next case's sequence.
        data->OnSoundButtonClicked(true);
        SoundManager::StopAll(false, 0.f);
    }
}

// A sequence that ends hands its source over untouched when a newer sound has taken it.
TEST_F(SoundTest, ADyingSequenceLeavesANewerSoundOnItsSourceAlone) {
    struct Case {
        const char* name;
        SoundTypes newer;
        bool simultaneously;
        bool fillPoolFirst;
    };
    const Case cases[] = {
        {"a play that stopped everything took the source", B, false, false},
        {"the same kind, after stopping everything", A, false, false},
        {"a full pool gave the newer sound the source holding its kind", A, true, true},
    };
    for (const Case& c : cases) {
        bool stop = false;
        SoundManager::PlayForAWhile(A, 5.f, 0.25f, true, false, [&stop] { return stop; });
        world.StepSeconds(0.05);
        // With C on source 1 no source is idle, so the newer A takes source 0 for already holding
        // its kind. Nothing clears the sequence flag on that path; the condition is what ends the
        // sequence.
        if (c.fillPoolFirst) {
            SoundManager::PlayOneShot(C);
            ASSERT_EQ(LastPick(), 1) << c.name;
        }
        // Forgets the sequence's own first play, so the single start expected below is the newer
        // sound's.
        device->starts.clear();
        SoundManager::PlayOneShot(c.newer, 1.f, c.simultaneously);
        ASSERT_EQ(LastPick(), 0) << c.name;
        // The newer pick has raised the serial past the one the sequence remembers, and that
        // difference is what keeps the ending sequence from stopping the source.
        const uint64_t newerLoad = Src(0).loadSerial;
        stop = true;
        world.StepSeconds(0.5);
        EXPECT_FALSE(sound->_sequenceStarts) << c.name;
        EXPECT_TRUE(Playing(0)) << c.name << ": the newer sound was stopped";
        EXPECT_EQ(Src(0).loadSerial, newerLoad) << c.name;
        EXPECT_EQ(device->starts.size(), 1u) << c.name << ": the sequence played again";
        SoundManager::StopAll(false, 0.f);
        world.StepSeconds(0.3);
    }
}

TEST_F(SoundTest, AKindWithoutAClipIsReportedOnceAndCutsNothing) {
    SoundManager::PlayOneShot(A);
    SoundManager::PlayOneShot(B);
    world.log().Clear();
    // Asks for everything else to be stopped, yet A and B must go on: the clip check comes before
    // the pick that would stop them.
    SoundManager::PlayOneShot(SoundTypes::Wilhelm, 1.f, false);
    SoundManager::PlayForAWhile(SoundTypes::Wilhelm, 1.f, 0.25f, true, false);
    EXPECT_TRUE(Playing(0));
    EXPECT_TRUE(Playing(1));
    EXPECT_FALSE(sound->_sequenceStarts);
    // Both calls name the same kind, so the second adds no warning.
    EXPECT_EQ(world.log().Count("no clip for sound 21"), 1);
}

TEST_F(SoundTest, ThePoolIsBuiltOnceFromTheEditorValues) {
    ASSERT_EQ(sound->sourceList.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Engine(i).priority(), i);
        EXPECT_FALSE(Engine(i).playOnAwake());
        EXPECT_FLOAT_EQ(Engine(i).volume(), 0.8f);
    }
    EXPECT_EQ(sound->currentSource, &Src(0));
    EXPECT_EQ(SoundManager::Instance(), sound);
    // A second call must not add components, or the object would end up with four sources.
    sound->Initialize(SoundManagerSoundsList{});
    EXPECT_EQ(sound->GetComponents<engine::AudioSource>().size(), 2u);
}

TEST(SoundWithoutManagerTest, CallsDoNothing) {
    engine::testing::TestWorld world;
    // Sound is on in the configuration, so the calls are expected to do nothing because no manager
    // exists.
    GameConfig::SetUseSound(true);
    SoundManager::PlayOneShot(SoundTypes::PopIt);
    SoundManager::PlayForAWhile(SoundTypes::PopIt, 1.f, 0.25f, true, false);
    SoundManager::StopAll(true, 0.5f);
    SoundManager::ActivateSound(false);
    world.StepSeconds(0.5);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}

}  // namespace
