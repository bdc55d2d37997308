#pragma once
// Draws the scene with an SDL renderer: every primitive is projected through the camera on the
// CPU, flat shaded (sun, ambient, fog), depth sorted per triangle (far first) and handed to
// SDL_RenderGeometry together with sprites, 3D texts, lines and particle dots; the canvases go
// on top. The same code draws into a window or, with SDL's software renderer, into a surface.
#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/text_renderer.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class Text;

class SoftwareRenderer {
public:
    // Draws with `renderer`, which it does not own.
    explicit SoftwareRenderer(SDL_Renderer* renderer);
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // One frame: cameras with a target texture draw into it, then the screen's cameras in depth
    // order, then the canvases.
    void DrawFrame();
    // What `camera` sees, into `target` (the texture's pixels are replaced).
    void RenderToTexture(Camera& camera, RenderTexture& target);
    // Draw in a coordinate space of this size instead of the output's (0 = the output's); with a
    // render scale the backend draws screen-sized coordinates into a smaller target.
    void SetLogicalSize(int width, int height) {
        logicalWidth_ = width;
        logicalHeight_ = height;
    }
    // What was drawn, bottom row first.
    std::vector<Color32> ReadPixels(int& width, int& height) const;

    struct Stats {
        int triangles = 0;  // handed to SDL this frame
        int batches = 0;    // SDL_RenderGeometry calls
    };
    const Stats& stats() const { return stats_; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    int logicalWidth_ = 0, logicalHeight_ = 0;
    struct Tri {
        SDL_Vertex v[3];
        float depth;
        SDL_Texture* texture;
    };
    struct Uploaded {
        Ref<Texture> ref;
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    struct Offscreen;

    void OutputSize(int& w, int& h) const;
    void DrawCamera(Camera& camera, int width, int height);
    void DrawCanvas(Canvas& canvas, int width, int height);
    void DrawGraphic(Graphic& g, int height);
    void DrawText(Text& t, int height);
    void Flush(std::vector<Tri>& tris);
    void DrawBatch(SDL_Texture* texture, const SDL_Vertex* vertices, int count);
    SDL_Texture* Upload(Texture* texture);
    void PruneUploads();

    SDL_Renderer* renderer_;
    TextRenderer text_;
    std::unordered_map<const Texture*, Uploaded> uploads_;
    std::unique_ptr<Offscreen> offscreen_;
    std::vector<Tri> tris_;
    std::vector<SDL_Vertex> batch_;
    std::vector<std::pair<float, uint32_t>> order_;
    Stats stats_;
    friend struct SceneBuilder;
};

}  // namespace engine
