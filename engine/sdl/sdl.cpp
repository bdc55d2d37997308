// The tables are filled by SDL's own names, so this file is built without the wrapping macros.
#define ENGINE_SDL_NO_WRAPPERS
#include "engine/sdl/sdl.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "engine/sdl/sdl_mixer.h"
#include "engine/sdl/sdl_ttf.h"

namespace engine::sdl {
namespace {

// Does not return, so Open and Bind need no failure result and their callers check for none.
// dlerror can give null, hence the fallback text.
[[noreturn]] void Fail(const char* what, const char* detail) {
    std::fprintf(stderr, "engine: can't load %s: %s\n", what, detail ? detail : "unknown reason");
    std::abort();
}

void* Open(const char* soname) {
    // RTLD_NOW resolves the library's undefined functions here, so a broken dependency fails at
    // opening and not in some later call. The handle is never closed, as the tables point into the
    // library until exit.
    void* lib = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) Fail(soname, ::dlerror());
    return lib;
}

template <typename Fn>
void Bind(void* lib, const char* name, Fn& fn) {
    void* symbol = ::dlsym(lib, name);
    if (!symbol) Fail(name, ::dlerror());
    fn = reinterpret_cast<Fn>(symbol);
}

}  // namespace

// Needs `lib` and `api` in scope: SDL_Delay becomes Bind(lib, "SDL_Delay", api.SDL_Delay).
#define ENGINE_SDL_BIND(name) Bind(lib, #name, api.name);

const Sdl2Api& Sdl2() {
    // A local static is filled once, even if threads race to the first call.
    static const Sdl2Api table = [] {
        Sdl2Api api;
        void* lib = Open("libSDL2-2.0.so.0");
        ENGINE_SDL2_FUNCTIONS(ENGINE_SDL_BIND)
        return api;
    }();
    return table;
}

const TtfApi& Ttf() {
    static const TtfApi table = [] {
        TtfApi api;
        void* lib = Open("libSDL2_ttf-2.0.so.0");
        ENGINE_SDL_TTF_FUNCTIONS(ENGINE_SDL_BIND)
        return api;
    }();
    return table;
}

const MixerApi& Mixer() {
    static const MixerApi table = [] {
        MixerApi api;
        void* lib = Open("libSDL2_mixer-2.0.so.0");
        ENGINE_SDL_MIXER_FUNCTIONS(ENGINE_SDL_BIND)
        return api;
    }();
    return table;
}

}  // namespace engine::sdl
