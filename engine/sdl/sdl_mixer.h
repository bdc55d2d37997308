/*
 * Routes the listed SDL2_mixer calls through a table of function pointers. One name list gives the
 * table its members and, in sdl.cpp, the symbols to look up. The macros at the end turn each
 * listed name into a read of that table through Mixer(), so the first call of any of them loads
 * the library.
 */
#pragma once
// SDL2_mixer opened on first use, as engine/sdl/sdl.h does for SDL2. Include this in place of
// <SDL_mixer.h>.
#include <SDL_mixer.h>

#include "engine/sdl/sdl.h"

namespace engine::sdl {

// Each name must be a real function, since the member's type comes from its address.
#define ENGINE_SDL_MIXER_FUNCTIONS(X) \
    X(Mix_AllocateChannels)           \
    X(Mix_CloseAudio)                 \
    X(Mix_FreeChunk)                  \
    X(Mix_HaltChannel)                \
    X(Mix_Init)                       \
    X(Mix_LoadWAV)                    \
    X(Mix_OpenAudio)                  \
    X(Mix_Pause)                      \
    X(Mix_PlayChannel)                \
    X(Mix_Playing)                    \
    X(Mix_QuerySpec)                  \
    X(Mix_QuickLoad_RAW)              \
    X(Mix_Quit)                       \
    X(Mix_Resume)                     \
    X(Mix_Volume)

struct MixerApi {
    ENGINE_SDL_MIXER_FUNCTIONS(ENGINE_SDL_MEMBER)
};
const MixerApi& Mixer();

}  // namespace engine::sdl

// Calls read as SDL's own; the loader builds without these.
#ifndef ENGINE_SDL_NO_WRAPPERS
#define Mix_AllocateChannels (::engine::sdl::Mixer().Mix_AllocateChannels)
// With no parameter list, the macro also catches a name used without a call. The same name inside
// its own expansion is not expanded again, so it reaches the member.
#define Mix_CloseAudio (::engine::sdl::Mixer().Mix_CloseAudio)
#define Mix_FreeChunk (::engine::sdl::Mixer().Mix_FreeChunk)
#define Mix_HaltChannel (::engine::sdl::Mixer().Mix_HaltChannel)
#define Mix_Init (::engine::sdl::Mixer().Mix_Init)
#define Mix_LoadWAV (::engine::sdl::Mixer().Mix_LoadWAV)
#define Mix_OpenAudio (::engine::sdl::Mixer().Mix_OpenAudio)
#define Mix_Pause (::engine::sdl::Mixer().Mix_Pause)
#define Mix_PlayChannel (::engine::sdl::Mixer().Mix_PlayChannel)
#define Mix_Playing (::engine::sdl::Mixer().Mix_Playing)
#define Mix_QuerySpec (::engine::sdl::Mixer().Mix_QuerySpec)
#define Mix_QuickLoad_RAW (::engine::sdl::Mixer().Mix_QuickLoad_RAW)
#define Mix_Quit (::engine::sdl::Mixer().Mix_Quit)
#define Mix_Resume (::engine::sdl::Mixer().Mix_Resume)
#define Mix_Volume (::engine::sdl::Mixer().Mix_Volume)
#endif
