#pragma once
// SDL2_ttf opened on first use, as engine/sdl/sdl.h does for SDL2. Include this in place of
// <SDL_ttf.h>.
#include <SDL_ttf.h>

#include "engine/sdl/sdl.h"

namespace engine::sdl {

#define ENGINE_SDL_TTF_FUNCTIONS(X)   \
    X(TTF_CloseFont)                  \
    X(TTF_FontLineSkip)               \
    X(TTF_Init)                       \
    X(TTF_OpenFontIndex)              \
    X(TTF_Quit)                       \
    X(TTF_RenderUTF8_Blended_Wrapped) \
    X(TTF_SetFontStyle)               \
    X(TTF_SetFontWrappedAlign)        \
    X(TTF_SizeUTF8)

struct TtfApi {
    ENGINE_SDL_TTF_FUNCTIONS(ENGINE_SDL_MEMBER)
};
const TtfApi& Ttf();

}  // namespace engine::sdl

// Calls read as SDL's own; the loader builds without these.
#ifndef ENGINE_SDL_NO_WRAPPERS
#define TTF_CloseFont (::engine::sdl::Ttf().TTF_CloseFont)
#define TTF_FontLineSkip (::engine::sdl::Ttf().TTF_FontLineSkip)
#define TTF_Init (::engine::sdl::Ttf().TTF_Init)
#define TTF_OpenFontIndex (::engine::sdl::Ttf().TTF_OpenFontIndex)
#define TTF_Quit (::engine::sdl::Ttf().TTF_Quit)
#define TTF_RenderUTF8_Blended_Wrapped (::engine::sdl::Ttf().TTF_RenderUTF8_Blended_Wrapped)
#define TTF_SetFontStyle (::engine::sdl::Ttf().TTF_SetFontStyle)
#define TTF_SetFontWrappedAlign (::engine::sdl::Ttf().TTF_SetFontWrappedAlign)
#define TTF_SizeUTF8 (::engine::sdl::Ttf().TTF_SizeUTF8)
#endif
