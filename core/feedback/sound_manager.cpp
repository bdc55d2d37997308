/*
 * Plays sounds by loading a clip into one of a fixed set of audio sources and starting it there.
 * Initialize has to run first: it publishes the instance, loads the clips and builds the pool. A
 * play call passes the gate in Playable, then the clip check, then PickMostAvailableSource, which
 * resets and loads a source before its wrapper starts it. Fades run on as tweens after the call
 * returns, and a repeat sequence runs as a coroutine that watches flags and a serial on its source
 * to learn that it was stopped or replaced.
 */
#include "core/feedback/sound_manager.h"

#include <algorithm>

#include "core/game/game_data_manager.h"
#include "core/util/coroutine_manager.h"
#include "core/util/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/tween/tween.h"

ENGINE_REGISTER_COMPONENT(SoundManager);

namespace {
engine::Ref<SoundManager>& Instance_() {
    static engine::Ref<SoundManager> instance;
    return instance;
}
// Empties the static reference when the engine resets its statics, so Instance() does not carry a
// manager over.
ENGINE_STATIC_RESET([] { Instance_().reset(); });
}  // namespace

// ------------------------------------------------------------------------------ _AudioSource

void SoundManager::_AudioSource::CancelTween() {
    // Zero means no fade was started. A fade that ends by itself leaves its id here, so Cancel may
    // receive the id of a finished tween.
    if (_tweenId) engine::Tween::Cancel(_tweenId);
    _tweenId = 0;
}

void SoundManager::_AudioSource::StartVolumeTween(float from, float to, float duration,
                                                  bool resetAtEnd) {
    engine::AudioSource* s = source.get();
    if (!s) return;
    engine::Ref<engine::AudioSource> target = s;
    // The pool shares one object, so the tween names its own source rather than the object's.
    auto& tween = engine::Tween::Value(s->gameObject(), from, to, duration).SetOnUpdate([target](float v) {
        if (target) target->set_volume(v);
    });
    if (resetAtEnd) {
        // Does the work of Reset once the fade is over, on the captured source, because the
        // callback runs long after this call and must not depend on the wrapper.
        tween.SetOnComplete([target] {
            if (!target) return;
            target->set_loop(false);
            target->set_clip(nullptr);
            target->set_pitch(1.f);
            target->Stop();
        });
    }
    _tweenId = tween.uniqueId();
}

void SoundManager::_AudioSource::Play(bool fadein, float fadeDuration, float ToFadeValue,
                                      bool randomPitch) {
    // Picking a source resets it but leaves its fade running. Without this cancel, a fade-out
    // begun by an earlier stop would go on lowering the new sound's volume and then clear its
    // clip.
    CancelTween();
    engine::AudioSource* s = source.get();
    if (!s) return;
    // Replaces the pitch set by the pick. The sequence calls Play for each repetition, so each one
    // draws a new value between 0.8 and 1.2.
    if (randomPitch) s->set_pitch(Utilities::Random::Range(kMinRandomPitch, kMaxRandomPitch));
    if (!fadein) {
        s->Play();
        return;
    }
    // Silenced before starting, so nothing is heard at the old volume before the tween's first
    // update.
    s->set_volume(0.f);
    s->Play();
    StartVolumeTween(0.f, ToFadeValue, fadeDuration, false);
}

void SoundManager::_AudioSource::PlayOneShot(engine::AudioClip* clip, bool fadein,
                                             float fadeDuration, float ToFadeValue) {
    CancelTween();
    engine::AudioSource* s = source.get();
    if (!s) return;
    if (!fadein) {
        s->PlayOneShot(clip);
        return;
    }
    s->set_volume(0.f);
    s->PlayOneShot(clip);
    StartVolumeTween(0.f, ToFadeValue, fadeDuration, false);
}

void SoundManager::_AudioSource::Stop(bool fadeout, float fadeDuration) {
    if (!fadeout) {
        Reset();
        return;
    }
    CancelTween();
    // The source keeps playing, and so counts as busy, until the fade completes and clears it.
    StartVolumeTween(kFadeOutStartVolume, 0.f, fadeDuration, true);
}

// Leaves the volume, the remembered kind and any running fade alone: the next pick overwrites the
// first two and the next Play cancels the fade.
void SoundManager::_AudioSource::Reset() {
    engine::AudioSource* s = source.get();
    if (!s) return;
    s->set_loop(false);
    s->set_clip(nullptr);
    s->set_pitch(1.f);
    s->Stop();
}

// ------------------------------------------------------------------------------ SoundManager

SoundManager* SoundManager::Instance() {
    return Instance_().get();
}

void SoundManager::Reflect(engine::Fields& f) {
    f.Field("maxSoundPlaySimultaneously", maxSoundPlaySimultaneously);
    f.Field("_defaultMasterVolume", _defaultMasterVolume);
}

void SoundManager::Initialize(const SoundManagerSoundsList& list) {
    // The last manager initialized becomes the instance. Clips are loaded again on every call,
    // even when the pool already exists.
    Instance_() = this;
    _audioClips = list.AudioClips;
    for (size_t i = 0; i < _audioClips.size(); ++i) {
        // The position in the list is the kind's numeric value, so reordering names changes which
        // sound each kind plays. An empty name keeps its place with a null clip, which HasClip
        // later turns down.
        const std::string& name = _audioClips[i];
        AudioClips[static_cast<SoundTypes>(i)] =
            name.empty() ? nullptr : engine::AudioClip::Load(name);
    }
    // The pool is built once.
    if (!sourceList.empty()) return;
    if (maxSoundPlaySimultaneously < 1) {
        engine::Log::Error("SoundManager: maxSoundPlaySimultaneously is {}; one source is used",
                           maxSoundPlaySimultaneously);
        maxSoundPlaySimultaneously = 1;
    }
    for (int i = 0; i < maxSoundPlaySimultaneously; ++i)
        gameObject()->AddComponent<engine::AudioSource>();
    sources.clear();
    // This also collects sources that were on the object beforehand, so the list can be longer
    // than the pool, which takes just the first maxSoundPlaySimultaneously of them.
    for (auto* s : GetComponents<engine::AudioSource>()) sources.emplace_back(s);
    // Pointers into this vector are kept in currentSource, _tempSource and the running sequence,
    // so it must not reallocate once the pool is built.
    sourceList.reserve(static_cast<size_t>(maxSoundPlaySimultaneously));
    for (int i = 0; i < maxSoundPlaySimultaneously; ++i) {
        engine::AudioSource* s = sources[static_cast<size_t>(i)].get();
        sourceList.emplace_back(s);
        InitAudioSource(s, i);
    }
    currentSource = &sourceList.front();
}

void SoundManager::InitAudioSource(engine::AudioSource* source, int priority) {
    source->set_playOnAwake(false);
    source->set_priority(priority);
    source->set_volume(_defaultMasterVolume);
}

bool SoundManager::soundEnabled() const {
    return Managers::GameDataManager::IsSoundEnabled();
}

SoundManager* SoundManager::Playable() {
    SoundManager* m = Instance();
    // An unbuilt pool is refused here because the pick falls back on sourceList.front(), which
    // needs at least one element.
    if (!m || !m->soundEnabled() || m->sourceList.empty()) return nullptr;
    return m;
}

bool SoundManager::HasClip(SoundTypes type) {
    auto it = AudioClips.find(type);
    // A clip that could not be read plays nothing; picking a source for it would only cut
    // another sound short.
    if (it != AudioClips.end() && it->second && it->second->length() > 0.f) return true;
    // Reported kinds are remembered for the manager's lifetime, so a sound requested every frame
    // logs a single warning.
    if (std::find(_reportedMissing.begin(), _reportedMissing.end(), type) == _reportedMissing.end()) {
        _reportedMissing.push_back(type);
        engine::Log::Warning("SoundManager: no clip for sound {}; it is not played",
                             static_cast<int>(type));
    }
    return false;
}

SoundManager::_AudioSource& SoundManager::PickMostAvailableSource(SoundTypes type, float pitch,
                                                                  bool stopAll, bool playInLoop,
                                                                  float volumeMultipler) {
    // Afterwards the whole pool is idle, so the pick lands on the first source. Clearing the flag
    // is also how a running sequence learns that it must end at its next step.
    if (stopAll) {
        for (auto& s : sourceList) {
            s.Stop(false, 0.f);
            s.IsPlayingSequence = false;
        }
    }
    auto first = [&](auto&& pred) -> _AudioSource* {
        for (auto& s : sourceList)
            if (pred(s)) return &s;
        return nullptr;
    };
    _AudioSource* picked = first([](const _AudioSource& s) {
        return !s.IsPlayingSequence && !(s.source && s.source->isPlaying());
    });
    // This can choose the sequence's own source when it holds the same kind; the serial below lets
    // the sequence notice.
    if (!picked) picked = first([type](const _AudioSource& s) { return s.currentSound == type; });
    if (!picked) picked = first([](const _AudioSource& s) { return !s.IsPlayingSequence; });
    if (!picked) picked = &sourceList.front();

    picked->Reset();
    ++picked->loadSerial;
    if (engine::AudioSource* s = picked->source.get()) {
        // The multiplier scales the master volume: 0.8 with a multiplier of 0.5 plays at 0.4.
        s->set_volume(_defaultMasterVolume * volumeMultipler);
        auto clip = AudioClips.find(type);
        s->set_clip(clip != AudioClips.end() ? clip->second : nullptr);
        s->set_pitch(pitch);
        s->set_loop(playInLoop);
    }
    picked->currentSound = type;
    _tempSource = picked;
    return *picked;
}

void SoundManager::PlayOneShot(SoundTypes soundType, float pitchValue, bool playSimultaneously,
                               bool playInLoop, float volumeMultiplier) {
    SoundManager* m = Playable();
    if (!m || !m->HasClip(soundType)) return;
    // The clip plays as the source's own clip, not as an engine one-shot, so looping, pitch and
    // stopping apply to it. With fadein false, the 0.25 and 0.75 are not read.
    m->PickMostAvailableSource(soundType, pitchValue, !playSimultaneously, playInLoop,
                               volumeMultiplier)
        .Play(false, 0.25f, 0.75f, false);
}

void SoundManager::PlayOneShotWithRandomPitch(SoundTypes soundType, float minPitchValue,
                                              float maxPitchValue, bool playSimultaneously,
                                              bool playInLoop, float volumeMultiplier) {
    SoundManager* m = Playable();
    // Checked before the draw, so a dropped call uses up no random number.
    if (!m || !m->HasClip(soundType)) return;
    const float pitch = Utilities::Random::Range(minPitchValue, maxPitchValue);
    m->PickMostAvailableSource(soundType, pitch, !playSimultaneously, playInLoop,
                               volumeMultiplier)
        .Play(false, 0.25f, 0.75f, false);
}

void SoundManager::PlayWithFadeIn(SoundTypes soundType, float pitchValue, bool playSimultaneously,
                                  bool playInLoop, float fadeInDuration, float fadeToValue) {
    SoundManager* m = Playable();
    if (!m || !m->HasClip(soundType)) return;
    // The multiplier of 0 loads the source silent, and the fade then heads for fadeToValue without
    // the master volume being applied.
    m->PickMostAvailableSource(soundType, pitchValue, !playSimultaneously, playInLoop, 0.f)
        .Play(true, fadeInDuration, fadeToValue, false);
}

void SoundManager::PlayForAWhile(SoundTypes soundType, float duration, float frequency,
                                 bool playSimultaneously, bool randomPitch,
                                 std::function<bool()> interruptCondition) {
    SoundManager* m = Playable();
    if (!m || !m->HasClip(soundType)) return;
    m->StartCoroutine(m->PlayForAWhileRoutine(soundType, duration, frequency, playSimultaneously,
                                              randomPitch, std::move(interruptCondition)));
}

engine::Routine SoundManager::PlayForAWhileRoutine(SoundTypes soundType, float duration,
                                                   float frequency, bool playSimultaneously,
                                                   bool randomPitch,
                                                   std::function<bool()> interruptCondition) {
    // Tested before the pick, so a request made during another sequence disturbs no source.
    if (_sequenceStarts) co_return;
    _AudioSource* sequence =
        &PickMostAvailableSource(soundType, 1.f, !playSimultaneously, false, 1.f);
    sequence->IsPlayingSequence = true;
    _time = 0.f;
    _sequenceStarts = true;
    uint64_t own = sequence->loadSerial;
    while (true) {
        // The condition is asked before every play, the first included: if it is already true,
        // nothing is heard and the freshly loaded source is reset.
        const bool interrupted = interruptCondition && interruptCondition();
        if (!sequence->IsPlayingSequence || interrupted) {
            // A newer sound may have taken the source since: that one is not ours to stop.
            if (sequence->loadSerial == own) sequence->Stop(false, 0.f);
            break;
        }
        sequence->Play(false, 0.25f, 0.75f, randomPitch);
        own = sequence->loadSerial;
        // Counts nominal intervals, not elapsed time; the extra frame waited below is not
        // included. With duration 1 and frequency 0.25 it reaches 1.25 after the fifth play, and
        // only then exceeds the duration.
        _time += frequency;
        co_await Utilities::CoroutineManager::WaitForSecondsCoroutine(frequency);
        co_await engine::NextFrame();
        // Leaves without stopping the source, so the last repetition plays to its end.
        if (_time > duration) break;
    }
    sequence->IsPlayingSequence = false;
    _sequenceStarts = false;
}

void SoundManager::StopSound(SoundTypes soundType, bool fadeOut, float fadeDuration) {
    SoundManager* m = Playable();
    if (!m) return;
    // Matches the kind last loaded, whether or not it is still playing, since a source remembers
    // its kind after it falls silent.
    for (auto& s : m->sourceList)
        if (s.currentSound == soundType) s.Stop(fadeOut, fadeDuration);
}

void SoundManager::StopAll(bool fadeOut, float fadeDuration) {
    SoundManager* m = Playable();
    if (!m) return;
    for (auto& s : m->sourceList) s.Stop(fadeOut, fadeDuration);
}

void SoundManager::UpdateContinuousSoundPitchAndVolume(SoundTypes soundType, float pitch,
                                                       float volumeMultiplier) {
    SoundManager* m = Playable();
    if (!m) return;
    for (auto& s : m->sourceList) {
        if (s.currentSound != soundType) continue;
        if (engine::AudioSource* a = s.source.get()) {
            a->set_pitch(pitch);
            // Scales the current volume, so repeated calls compound: 0.4 halved twice is 0.1. The
            // pitch is set outright.
            a->set_volume(a->volume() * volumeMultiplier);
        }
    }
}

void SoundManager::ActivateSound(bool value) {
    // Uses Instance rather than Playable, because the sound switch may already be off by now and
    // the gate would then drop the very stop that is wanted.
    SoundManager* m = Instance();
    if (!m || value) return;
    for (auto& s : m->sourceList) {
        s.Stop(false, 0.f);
        s.IsPlayingSequence = false;
    }
}
