#pragma once
// SDL2 without linking it: the library is opened on the first call of one of its functions, so a
// run that never opens a window, plays a sound or draws text never loads SDL and the dozens of
// libraries it pulls in. Include this in place of <SDL.h>.
//
// A call that compiles goes through the table below. A function not in the list would bind to
// SDL's own symbol and fail the link, which is the cue to add it to both lists.
#include <SDL.h>

namespace engine::sdl {

#define ENGINE_SDL2_FUNCTIONS(X)   \
    X(SDL_ConvertSurfaceFormat)    \
    X(SDL_CreateWindow)            \
    X(SDL_Delay)                   \
    X(SDL_DestroyWindow)           \
    X(SDL_FreeSurface)             \
    X(SDL_FreeWAV)                 \
    X(SDL_GL_CreateContext)        \
    X(SDL_GL_DeleteContext)        \
    X(SDL_GL_GetDrawableSize)      \
    X(SDL_GL_MakeCurrent)          \
    X(SDL_GL_SetAttribute)         \
    X(SDL_GL_SetSwapInterval)      \
    X(SDL_GL_SwapWindow)           \
    X(SDL_GameControllerClose)     \
    X(SDL_GameControllerHasRumble) \
    X(SDL_GameControllerName)      \
    X(SDL_GameControllerOpen)      \
    X(SDL_GameControllerRumble)    \
    X(SDL_GetCurrentAudioDriver)   \
    X(SDL_GetError)                \
    X(SDL_GetPerformanceCounter)   \
    X(SDL_GetPerformanceFrequency) \
    X(SDL_GetWindowSize)           \
    X(SDL_InitSubSystem)           \
    X(SDL_IsGameController)        \
    X(SDL_LoadWAV_RW)              \
    X(SDL_LockSurface)             \
    X(SDL_NumJoysticks)            \
    X(SDL_PollEvent)               \
    X(SDL_QuitSubSystem)           \
    X(SDL_RWFromFile)              \
    X(SDL_SetHint)                 \
    X(SDL_UnlockSurface)           \
    X(SDL_WasInit)

#define ENGINE_SDL_MEMBER(name) decltype(&::name) name = nullptr;
struct Sdl2Api {
    ENGINE_SDL2_FUNCTIONS(ENGINE_SDL_MEMBER)
};

// Opens libSDL2 on the first call; a machine without it stops the program with the loader's
// reason, as a missing library at start-up did.
const Sdl2Api& Sdl2();

}  // namespace engine::sdl

// Calls read as SDL's own; the loader builds without these.
#ifndef ENGINE_SDL_NO_WRAPPERS
#define SDL_ConvertSurfaceFormat (::engine::sdl::Sdl2().SDL_ConvertSurfaceFormat)
#define SDL_CreateWindow (::engine::sdl::Sdl2().SDL_CreateWindow)
#define SDL_Delay (::engine::sdl::Sdl2().SDL_Delay)
#define SDL_DestroyWindow (::engine::sdl::Sdl2().SDL_DestroyWindow)
#define SDL_FreeSurface (::engine::sdl::Sdl2().SDL_FreeSurface)
#define SDL_FreeWAV (::engine::sdl::Sdl2().SDL_FreeWAV)
#define SDL_GL_CreateContext (::engine::sdl::Sdl2().SDL_GL_CreateContext)
#define SDL_GL_DeleteContext (::engine::sdl::Sdl2().SDL_GL_DeleteContext)
#define SDL_GL_GetDrawableSize (::engine::sdl::Sdl2().SDL_GL_GetDrawableSize)
#define SDL_GL_MakeCurrent (::engine::sdl::Sdl2().SDL_GL_MakeCurrent)
#define SDL_GL_SetAttribute (::engine::sdl::Sdl2().SDL_GL_SetAttribute)
#define SDL_GL_SetSwapInterval (::engine::sdl::Sdl2().SDL_GL_SetSwapInterval)
#define SDL_GL_SwapWindow (::engine::sdl::Sdl2().SDL_GL_SwapWindow)
#define SDL_GameControllerClose (::engine::sdl::Sdl2().SDL_GameControllerClose)
#define SDL_GameControllerHasRumble (::engine::sdl::Sdl2().SDL_GameControllerHasRumble)
#define SDL_GameControllerName (::engine::sdl::Sdl2().SDL_GameControllerName)
#define SDL_GameControllerOpen (::engine::sdl::Sdl2().SDL_GameControllerOpen)
#define SDL_GameControllerRumble (::engine::sdl::Sdl2().SDL_GameControllerRumble)
#define SDL_GetCurrentAudioDriver (::engine::sdl::Sdl2().SDL_GetCurrentAudioDriver)
#define SDL_GetError (::engine::sdl::Sdl2().SDL_GetError)
#define SDL_GetPerformanceCounter (::engine::sdl::Sdl2().SDL_GetPerformanceCounter)
#define SDL_GetPerformanceFrequency (::engine::sdl::Sdl2().SDL_GetPerformanceFrequency)
#define SDL_GetWindowSize (::engine::sdl::Sdl2().SDL_GetWindowSize)
#define SDL_InitSubSystem (::engine::sdl::Sdl2().SDL_InitSubSystem)
#define SDL_IsGameController (::engine::sdl::Sdl2().SDL_IsGameController)
#define SDL_LoadWAV_RW (::engine::sdl::Sdl2().SDL_LoadWAV_RW)
#define SDL_LockSurface (::engine::sdl::Sdl2().SDL_LockSurface)
#define SDL_NumJoysticks (::engine::sdl::Sdl2().SDL_NumJoysticks)
#define SDL_PollEvent (::engine::sdl::Sdl2().SDL_PollEvent)
#define SDL_QuitSubSystem (::engine::sdl::Sdl2().SDL_QuitSubSystem)
#define SDL_RWFromFile (::engine::sdl::Sdl2().SDL_RWFromFile)
#define SDL_SetHint (::engine::sdl::Sdl2().SDL_SetHint)
#define SDL_UnlockSurface (::engine::sdl::Sdl2().SDL_UnlockSurface)
#define SDL_WasInit (::engine::sdl::Sdl2().SDL_WasInit)
#endif
