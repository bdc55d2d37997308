#pragma once
// Draws the scene with OpenGL ES 3.0 into framebuffers of its own (colour and depth), whatever
// the context: a window's or a surfaceless one.
//
// Per camera, in this order:
//   - the background (skybox gradient, or the background colour), and the depth cleared;
//   - opaque meshes with depth test and depth write, one instanced call per primitive and
//     texture, near first within it, lit in the shaders: flat Lambert per face from the sun,
//     plus ambient, then fog by distance to the eye;
//   - transparent renderers (sprites, 3D text, lines, particles, meshes whose material has
//     alpha below 1) by object, ordered by sortingOrder then far first, depth tested without
//     depth write and pulled a little toward the eye (polygon offset), so that text or a
//     sprite lying on a surface wins over it;
//   - the canvases that draw with this camera, in screen pixels, on top, cut by their masks.
// Particle systems under a canvas that draws over the screen draw with that canvas, on top of its
// widgets, never with a camera.
// Cameras with a target texture draw first, each into a framebuffer of that size whose pixels
// are read back into the texture; then the screen's cameras in depth order; then the overlay
// canvases. A texture is uploaded once and again only when its version changes; a render
// texture is sampled from its framebuffer. Everything else a camera draws goes through one
// vertex buffer, filled once per camera, in runs of the same texture.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/text_renderer.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class Text;
class TextMesh;

class GlRenderer {
public:
    // Needs a current OpenGL ES 3 context; null, with `error` saying why, when the context
    // can't run the renderer's shaders.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // One frame of width x height (screen coordinates), rasterised at renderWidth x
    // renderHeight and stretched over the frame when that is smaller.
    void DrawFrame(int width, int height, int renderWidth, int renderHeight);
    // What `camera` sees, into `target` (the texture's pixels are replaced).
    void RenderToTexture(Camera& camera, RenderTexture& target);
    // The last frame, bottom row first.
    std::vector<Color32> ReadPixels(int& width, int& height) const;
    // Copies the last frame over the default framebuffer (a window's) of that size.
    void BlitToDefault(int width, int height) const;

    struct Stats {
        int triangles = 0;
        int batches = 0;  // draw calls
        int uploads = 0;  // textures sent to the GPU
    };
    const Stats& stats() const { return stats_; }

    struct Target;
    struct GpuMesh;
    struct Vertex {
        float x, y, z;
        float u, v;
        uint32_t rgba;
    };

private:
    GlRenderer();
    bool Init(std::string& error);

    struct Instance {
        Matrix4x4 mvp, modelView;
        glm::mat3 normal;
        glm::vec4 albedo;
    };
    struct MeshDraw {
        const GpuMesh* mesh;
        Instance instance;
        unsigned texture;
        bool mirrored;
        float depth;
    };
    enum class Kind : uint8_t { Mesh, Sprite, TextMesh, Line, Particles };
    struct Item {
        int order;
        float depth;
        uint32_t serial;
        Kind kind;
        void* what;
    };
    struct Draw {
        bool screen;       // screen pixels (background, canvases) rather than the world
        bool transparent;  // blended, depth tested, no depth write
        unsigned texture;
        int first, count;  // vertices in the stream; for meshes, instances
        int mesh = -1;     // else an index into meshDraws_ (the first instance's)
    };
    struct View;

    // The frame's target when `key` is null.
    Target* TargetFor(Texture* key, int width, int height);
    void DrawCamera(Camera& camera, Target& target, int width, int height);
    void DrawOverlays(int width, int height);
    void Execute(const View& view, size_t from, size_t to);

    void AddBackground(Camera& camera, const View& view);
    void AddMesh(const View& view, MeshRenderer& mr, bool transparent, float depth);
    void AddSprite(const View& view, SpriteRenderer& sr);
    void AddTextMesh(const View& view, TextMesh& tm);
    void AddLine(const View& view, LineRenderer& lr);
    void AddParticles(const View& view, ParticleSystem& ps);
    // Particles of a system under a canvas that draws over the screen, in screen pixels.
    void AddScreenParticles(const Canvas& canvas, const ParticleSystem& ps);
    void AddCanvas(Canvas& canvas);
    void AddGraphic(Graphic& g);
    void AddText(Text& t);
    void Quad(bool screen, bool transparent, unsigned texture, const std::array<Vector3, 4>& corners,
              const std::array<Vector2, 4>& uvs, uint32_t rgba);
    void Push(bool screen, bool transparent, unsigned texture, const Vertex* v, int n);

    unsigned Upload(Texture* texture);
    void PruneUploads();
    void UploadStream();

    // State kept to skip redundant calls.
    void UseProgram(unsigned program);
    void BindTexture(unsigned texture);
    void SetBlend(bool on);
    void SetDepth(bool test, bool write);
    void SetFrontFace(bool clockwise);
    void SetCull(bool on);
    void SetPolygonOffset(bool on);

    struct Uploaded {
        Ref<Texture> ref;
        uint64_t version = 0;
        unsigned texture = 0;
        int width = 0, height = 0;
        FilterMode filter = FilterMode::Bilinear;
    };

    std::unique_ptr<TextRenderer> text_;
    // [0] plain, [1] textured.
    struct LitProgram {
        unsigned program = 0;
        int towardLight, sun, ambient, fogMode, fog, fogColor;
    } lit_[2]{};
    struct UnlitProgram {
        unsigned program = 0;
        int matrix;
    } unlit_[2]{};
    std::vector<std::unique_ptr<GpuMesh>> meshes_;  // by PrimitiveType
    unsigned streamVao_ = 0, streamVbo_ = 0, instanceVbo_ = 0;
    size_t streamCapacity_ = 0;
    unsigned white_ = 0;
    std::unique_ptr<Target> frame_, output_;
    const Target* last_ = nullptr;  // what ReadPixels reads
    struct RenderTarget {
        Ref<Texture> ref;
        std::unique_ptr<Target> target;
    };
    std::unordered_map<const Texture*, RenderTarget> targets_;
    std::unordered_map<const Texture*, Uploaded> uploads_;

    std::vector<Vertex> stream_;
    std::vector<Draw> draws_;
    std::vector<MeshDraw> meshDraws_;
    std::vector<size_t> opaque_;
    std::vector<size_t> meshOrder_;  // meshDraws_ in the order of the instance buffer
    std::vector<Instance> instances_;
    std::vector<Item> items_;

    unsigned program_ = 0, texture_ = ~0u;
    int blend_ = -1, depthTest_ = -1, depthWrite_ = -1, frontCw_ = -1, cull_ = -1, offset_ = -1;
    Stats stats_;
};

}  // namespace engine
