/*
 * Finds sound files and reads only their rate, channel count and length; the decoded samples are
 * not kept. Load looks in a library keyed by name, and on a miss tries candidate paths and passes
 * the first existing file to Read, which picks the OGG or WAV reader by extension. A clip that
 * fails to read keeps an empty path and zero length, which is how the rest of the engine sees it
 * as silent.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/sdl/sdl.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::shared_ptr<AudioClip>>& Library() {
    static std::map<std::string, std::shared_ptr<AudioClip>> lib;
    return lib;
}
// After this a raw pointer from Load is valid only if something else still shares the clip.
ENGINE_STATIC_RESET([] { Library().clear(); });

// The cast matters: tolower is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The top byte is widened to unsigned before the shift, because a value of 128 or more would
// otherwise reach the sign bit of int.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint64_t Le64(const unsigned char* p) { return Le32(p) | (uint64_t(Le32(p + 4)) << 32); }

// Vorbis in Ogg: the rate is in the first page's identification header, the length in samples
// is the granule position of the last page.
bool ReadOgg(const std::string& path, int& rate, int& channels, long& samples) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 58 bytes is a 27-byte page header, one segment-table entry and the 30-byte identification
    // packet. A file that can't be opened gives an empty buffer and also fails here.
    if (b.size() < 58 || std::memcmp(b.data(), "OggS", 4) != 0) return false;
    size_t segments = b[26];
    size_t packet = 27 + segments;
    if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0) return false;
    channels = b[packet + 11];
    rate = static_cast<int>(Le32(&b[packet + 12]));
    if (rate <= 0 || channels <= 0) return false;
    // Scans backwards so the first match is the last page. Starting 14 bytes from the end keeps
    // the 8-byte position at offset 6 inside the buffer.
    for (size_t i = b.size() - 14; i > 0; --i) {
        if (std::memcmp(&b[i], "OggS", 4) != 0) continue;
        samples = static_cast<long>(Le64(&b[i + 6]));
        return samples >= 0;
    }
    return false;
}

bool ReadWav(const std::string& path, int& rate, int& channels, long& samples) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) return false;
    SDL_FreeWAV(buffer);
    // Bytes for one sample on all channels: 16-bit stereo gives 16 / 8 * 2 = 4, so 176400 bytes
    // are 44100 samples, one second at 44100 Hz.
    int frame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (spec.freq <= 0 || frame <= 0) return false;
    rate = spec.freq;
    channels = spec.channels;
    samples = static_cast<long>(bytes / static_cast<Uint32>(frame));
    return true;
}

}  // namespace

bool AudioClip::Read(const std::string& path) {
    std::string ext = Lower(fs::path(path).extension().string());
    bool ok = ext == ".ogg" ? ReadOgg(path, frequency_, channels_, samples_)
                            : ReadWav(path, frequency_, channels_, samples_);
    if (!ok) return false;
    path_ = path;
    // Both readers reject a rate of zero or less, so the division is sound. It is done in double
    // because a float can't hold large sample counts exactly.
    length_ = static_cast<float>(static_cast<double>(samples_) / frequency_);
    return true;
}

AudioClip* AudioClip::Load(const std::string& name) {
    auto& lib = Library();
    if (auto it = lib.find(name); it != lib.end()) return it->second.get();
    const fs::path root = BRAMBLE_CONTENT_DIR;
    std::vector<fs::path> candidates;
    if (fs::path(name).has_extension()) {
        candidates = {root / name, root / "audio" / name};
    } else {
        // With both files present, the WAV wins.
        for (const char* ext : {".wav", ".ogg"}) candidates.push_back(root / "audio" / (name + ext));
    }
    auto clip = std::make_shared<AudioClip>();
    clip->set_name(fs::path(name).stem().string());
    bool found = false;
    for (auto& p : candidates) {
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) continue;
        found = true;
        // An unreadable file still ends the search; later candidates are not tried.
        if (!clip->Read(p.string())) Log::Error("AudioClip '{}': can't read '{}'; it plays silence", name, p.string());
        break;
    }
    if (!found) Log::Error("AudioClip '{}' not found under content/audio; it plays silence", name);
    // Failed clips are stored too, so a bad name is logged and searched for once. The key is the
    // name as given: "pop" and "pop.wav" make two clips.
    lib[name] = clip;
    return clip.get();
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    auto clip = std::make_shared<AudioClip>();
    clip->set_name(fs::path(path).stem().string());
    if (!clip->Read(path)) Log::Error("AudioClip: can't read '{}'; it plays silence", path);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->set_name(name);
    clip->length_ = std::max(seconds, 0.f);
    return clip;
}

}  // namespace engine
