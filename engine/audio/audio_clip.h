#pragma once
// A sound: a WAV or OGG file under content/audio. Clips are shared by name for the whole run. A
// clip whose file is missing or unreadable is logged once and plays silence for no time at all.
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {

class AudioClip : public Object {
public:
    // "pop" finds content/audio/pop.wav or pop.ogg; a name with an extension is a path inside
    // content/ (or content/audio/). The same pointer for the same name until the static reset.
    static AudioClip* Load(const std::string& name);
    // A file anywhere; a silent clip (logged) when it can't be read.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    // Silence of a given length, for tools and tests.
    static std::shared_ptr<AudioClip> CreateSilent(const std::string& name, float seconds);

    float length() const { return length_; }  // seconds at pitch 1
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    long samples() const { return samples_; }
    // The file the sound comes from; empty for silence.
    const std::string& path() const { return path_; }
    bool isSilent() const { return path_.empty(); }

    AudioClip() = default;

private:
    bool Read(const std::string& path);
    std::string path_;
    float length_ = 0.f;
    int frequency_ = 0;
    int channels_ = 0;
    long samples_ = 0;
};

}  // namespace engine
