#pragma once
// Where frames go and where input comes from. The null backend draws nothing and reads nothing
// (unit tests, headless runs without a screenshot); the SDL backend opens a window, or, headless,
// draws off screen with the same OpenGL ES renderer.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // Handles window and input events since the last call; false once the user asked to quit.
    virtual bool PumpEvents() { return true; }
    // Draws the frame the world just finished (after World::Tick).
    virtual void Present() {}
    // The last frame drawn, bottom row first; empty when the backend draws nothing.
    virtual std::vector<Color32> ReadFrame(int& width, int& height) {
        width = height = 0;
        return {};
    }
    // The last frame as a PNG; false (and an error logged) when there is none or it can't be
    // written.
    bool SaveScreenshot(const std::string& path);
};

class NullBackend final : public Backend {
public:
    const char* name() const override { return "null"; }
};

}  // namespace engine
