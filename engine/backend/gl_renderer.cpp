/*
 * Draws the current world with OpenGL ES 3 into framebuffers of its own. DrawFrame renders cameras
 * with a target texture first, then the others into one shared frame, then the overlay canvases,
 * and stretches the result if the render size was lowered. For each camera, the Add methods turn
 * objects into vertices and draw records on the CPU, which are uploaded together and replayed by
 * Execute. GL state is mirrored in members to skip repeated calls, so code that binds a texture
 * directly must set texture_ to ~0u. The GL context must be current from Create until destruction.
 */
#include "engine/backend/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace engine {

// A framebuffer with a colour texture and a depth buffer.
struct GlRenderer::Target {
    // Zero marks an object not yet made, so a target that failed half way through MakeTarget is
    // cleaned up by the same destructor.
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    ~Target() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

// A primitive with one normal per face: its triangles do not share vertices, so a face is lit
// flat in the shader.
struct GlRenderer::GpuMesh {
    GLuint vao = 0, vbo = 0;
    int count = 0;
    ~GpuMesh() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
    }
};

// How one camera maps its part of the target.
struct GlRenderer::View {
    // logical is measured in the width x height the caller asked for, px in the target's real
    // pixels. They differ when the render size is lowered: at width 1000 on a 500-pixel target, a
    // camera on the left half has a logical width of 500 and a px width of 250.
    Matrix4x4 view, inverseView, projection, viewProjection, screen;
    Rect px;       // the camera's part of the target in target pixels
    Rect logical;  // the same in screen coordinates
    bool ortho;
    // tanH is the tangent of half the vertical field of view, orthoH half the visible height in
    // world units. Widths follow by multiplying with aspect.
    float tanH, orthoH, nearZ, farZ, aspect;

    Vector3 ToCamera(const Vector3& w) const { return Vector3(view * Vector4(w, 1.f)); }
    Vector3 ToWorld(const Vector3& c) const { return Vector3(inverseView * Vector4(c, 1.f)); }
    // Whether a sphere in camera space may show: none wholly outside one plane of the view.
    bool MaySee(const Vector3& c, float r) const {
        // c is in camera space, where z is the distance forward. The test errs on the side of
        // drawing: a sphere near a corner can pass all planes and still be out of sight.
        if (c.z + r < nearZ || c.z - r > farZ) return false;
        const float halfH = ortho ? orthoH : tanH;
        const float halfW = halfH * aspect;
        if (ortho) return std::fabs(c.x) - r <= halfW && std::fabs(c.y) - r <= halfH;
        // Side planes through the eye: x = z * halfW and y = z * halfH.
        const float kx = 1.f / std::sqrt(1.f + halfW * halfW), ky = 1.f / std::sqrt(1.f + halfH * halfH);
        // kx and ky turn the offset from a side plane into a true distance. With halfW = 1 and a
        // centre at x = 3, z = 2, the distance is (3 - 2) x 0.707 = 0.707, so a radius of 1 passes
        // and one of 0.5 does not.
        return (std::fabs(c.x) - c.z * halfW) * kx <= r && (std::fabs(c.y) - c.z * halfH) * ky <= r;
    }
    // Screen coordinates per world unit at camera depth z.
    float PixelsPerUnit(float z) const {
        // A perspective view 1000 high with tanH 0.5 shows 10 units at depth 10, so 100 pixels per
        // unit. Depth is held at the near plane or beyond to avoid dividing by zero. A view
        // without height gives 0, which callers that divide by the result must guard against.
        float halfH = ortho ? orthoH : std::max(z, nearZ) * tanH;
        return halfH > 0 ? logical.height / (2.f * halfH) : 0.f;
    }
};

namespace {

// Each program comes plain and, with TEXTURED defined, sampling a texture: most of what is
// drawn has no texture, and a fragment that samples none costs far less on a software rasteriser.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormalIn;
layout(location = 2) in vec2 aUv;
// Per object: meshes of one kind draw in one instanced call.
layout(location = 3) in mat4 aMvp;
layout(location = 7) in mat4 aModelView;
layout(location = 11) in mat3 aNormal;
layout(location = 14) in vec4 aAlbedo;
uniform vec3 uTowardLight;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform int uFogMode;   // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFog;      // start, end, density
uniform vec3 uFogColor;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
out float vFog;
#endif
void main() {
    // The normal is the face's (each triangle has its own vertices): flat Lambert.
    vec3 n = normalize(aNormal * aNormalIn);
    float lambert = max(0.0, dot(n, uTowardLight));
    vec4 c = vec4(aAlbedo.rgb * (uAmbient + uSun * lambert), aAlbedo.a);
    float fog = 0.0;
    if (uFogMode != 0) {
        float d = length((aModelView * vec4(aPos, 1.0)).xyz);
        float visible;
        if (uFogMode == 1) {
            float span = uFog.y - uFog.x;
            visible = span <= 0.0 ? (d >= uFog.y ? 0.0 : 1.0) : (uFog.y - d) / span;
        } else if (uFogMode == 2) {
            visible = exp(-uFog.z * d);
        } else {
            float k = uFog.z * d;
            visible = exp(-k * k);
        }
        fog = 1.0 - clamp(visible, 0.0, 1.0);
    }
#ifdef TEXTURED
    vColor = c;
    vUv = aUv;
    vFog = fog;
#else
    vColor = vec4(mix(c.rgb, uFogColor, fog), c.a);
#endif
    gl_Position = aMvp * vec4(aPos, 1.0);
}
)";

// With a texture, fog must be mixed in after the texture colour, so it is done per fragment.
// Without one, the vertex shader has already mixed it into vColor. Alpha is left out of the fog in
// both cases.
const char* kLitFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
in float vFog;
uniform sampler2D uTex;
uniform highp vec3 uFogColor;  // shared with the vertex stage, so of its precision
#endif
out vec4 oColor;
void main() {
#ifdef TEXTURED
    vec4 c = vColor * texture(uTex, vUv);
    oColor = vec4(mix(c.rgb, uFogColor, vFog), c.a);
#else
    oColor = vColor;
#endif
}
)";

// uMatrix is either the camera's view-projection or the screen matrix, so the same program serves
// world quads and flat widgets. Execute chooses which to load.
const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv;
#endif
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

const char* kUnlitFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
out vec4 oColor;
void main() {
#ifdef TEXTURED
    oColor = vColor * texture(uTex, vUv);
#else
    oColor = vColor;
#endif
}
)";

GLuint Compile(GLenum type, const char* source, bool textured, std::string& error) {
    GLuint s = glCreateShader(type);
    // A #version line must come before everything else in a shader, so the define is placed after
    // it and in front of the shared source. On failure the result is 0 and `error` holds the start
    // of the compiler's log.
    const char* parts[2] = {textured ? "#version 300 es\n#define TEXTURED 1\n" : "#version 300 es\n", source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vertex, const char* fragment, bool textured, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, textured, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, textured, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting the shaders now only marks them: GL keeps them while they are attached and frees
    // them with the program, so nobody has to remember their names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

uint32_t Pack(const Color& c) {
    // Red goes in the lowest byte, so on a little-endian machine memory holds r, g, b, a in the
    // order the vertex attribute reads. Opaque red is 0xff0000ff, and alpha can be read back as
    // the value shifted right by 24.
    Color32 b = Color32::From(c);
    return uint32_t(b.r) | uint32_t(b.g) << 8 | uint32_t(b.b) << 16 | uint32_t(b.a) << 24;
}

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Left-handed camera space (x right, y up, z forward) to clip space, depth -1 at near.
Matrix4x4 Projection(bool ortho, float tanH, float orthoH, float aspect, float n, float f) {
    // Indices are column first, then row. For the perspective case, p[2][3] copies camera depth
    // into w for the divide. With n = 1 and f = 3 the depth terms are 2 and -3: z = 1 gives -1 / 1
    // = -1 and z = 3 gives 3 / 3 = 1.
    Matrix4x4 p(0.f);
    if (ortho) {
        p[0][0] = 1.f / (orthoH * aspect);
        p[1][1] = 1.f / orthoH;
        p[2][2] = 2.f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.f;
    } else {
        p[0][0] = 1.f / (tanH * aspect);
        p[1][1] = 1.f / tanH;
        p[2][2] = (f + n) / (f - n);
        p[3][2] = -2.f * f * n / (f - n);
        p[2][3] = 1.f;
    }
    return p;
}

// Screen coordinates (origin bottom-left) of a w x h target to clip space.
Matrix4x4 ScreenMatrix(float w, float h) {
    // Maps 0 to w onto -1 to 1: in a target 800 wide, x = 400 lands on 0. Sizes below 1 count as
    // 1, so an empty target does not divide by zero.
    Matrix4x4 m(1.f);
    m[0][0] = 2.f / std::max(w, 1.f);
    m[1][1] = 2.f / std::max(h, 1.f);
    m[3][0] = -1.f;
    m[3][1] = -1.f;
    return m;
}

std::string StripMarkup(const std::string& s) {
    std::string plain;
    plain.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            size_t close = s.find('>', i);
            // Drops text from '<' to the next '>' when they are less than 32 bytes apart, whatever
            // stands between: "a <b>x</b>" becomes "a x". A '<' with no near partner is kept as
            // ordinary text.
            if (close != std::string::npos && close - i < 32) {
                i = close;
                continue;
            }
        }
        plain += s[i];
    }
    return plain;
}

bool MakeTarget(GlRenderer::Target& t, int w, int h) {
    // Colour is a texture because camera pictures are sampled later; depth is only tested, so a
    // renderbuffer will do. The storage starts with undefined contents and has to be cleared
    // before use. This binds a texture without going through BindTexture and leaves the new
    // framebuffer bound, so the caller must mark texture_ as unknown.
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

GlRenderer::GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    // When Init fails, the half-built renderer is destroyed here, and its destructor skips the
    // names that are still 0.
    if (!r->Init(error)) return nullptr;
    return r;
}

bool GlRenderer::Init(std::string& error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    // An ES driver reports, for example, "OpenGL ES 3.2 ...", which parses as 3 and 2. A desktop
    // GL string does not start with that prefix and is refused.
    if (!version || std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2 || major < 3) {
        error = std::string("not an OpenGL ES 3 context: ") + (version ? version : "no version");
        return false;
    }
    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    // Index 0 is the plain variant and 1 the textured one. Execute relies on this order when it
    // indexes with `texture != white_`. Uniform locations can differ between the two, so each
    // keeps its own set.
    for (int textured = 0; textured < 2; ++textured) {
        LitProgram& l = lit_[textured];
        l.program = Link(kLitVertex, kLitFragment, textured, error);
        if (!l.program) return false;
        l.towardLight = u(l.program, "uTowardLight");
        l.sun = u(l.program, "uSun");
        l.ambient = u(l.program, "uAmbient");
        l.fogMode = u(l.program, "uFogMode");
        l.fog = u(l.program, "uFog");
        l.fogColor = u(l.program, "uFogColor");
        UnlitProgram& ul = unlit_[textured];
        ul.program = Link(kUnlitVertex, kUnlitFragment, textured, error);
        if (!ul.program) return false;
        ul.matrix = u(ul.program, "uMatrix");
        // Samplers read texture unit 0, the only one used.
    }

    glGenBuffers(1, &instanceVbo_);
    // The primitives, each once, face by face.
    struct LitVertex {
        float p[3], n[3], uv[2];
    };
    std::vector<LitVertex> v;
    // meshes_ is filled in the order of PrimitiveType's values, because AddMesh uses a renderer's
    // mesh value directly as the index. A new primitive must be added to this loop's range as
    // well.
    for (int type = 0; type < 6; ++type) {
        const Mesh& m = Mesh::Primitive(static_cast<PrimitiveType>(type));
        v.clear();
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            const int i[3] = {m.triangles[t], m.triangles[t + 1], m.triangles[t + 2]};
            const Vector3 &a = m.vertices[i[0]], &b = m.vertices[i[1]], &c = m.vertices[i[2]];
            // Clockwise seen from outside in a left-handed space: this points outward.
            Vector3 n = glm::cross(b - a, c - a);
            // A triangle without area has no direction to normalize, so it gets an upward normal
            // instead of a division by zero.
            float len = glm::length(n);
            n = len > 0 ? n / len : Vector3(0, 1, 0);
            for (int k = 0; k < 3; ++k) {
                const Vector3& p = m.vertices[i[k]];
                const Vector2& uv = m.uv[i[k]];
                // The three corners are copied for each triangle, so each can carry its own face's
                // normal: a box of 12 triangles becomes 36 vertices and needs no index buffer.
                v.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
            }
        }
        auto g = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &g->vao);
        glGenBuffers(1, &g->vbo);
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(LitVertex)), v.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                              reinterpret_cast<void*>(offsetof(LitVertex, n)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                              reinterpret_cast<void*>(offsetof(LitVertex, uv)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // Twelve locations hold one instance: four columns each for two matrices, three for the
        // normal matrix and one for the colour. A divisor of 1 advances them per object instead of
        // per vertex. Their pointers are left to Execute, since the offset changes with each run.
        for (GLuint loc = 3; loc <= 14; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        g->count = int(v.size());
        meshes_.push_back(std::move(g));
    }

    // The stream buffer keeps its name while its contents are replaced, so these pointers are set
    // once and stay valid. Colours arrive as four bytes and are normalized to 0 to 1.
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    glBindVertexArray(0);

    // One white pixel stands for "no texture". Beyond being a harmless fallback, its name is
    // compared against throughout to pick the plain programs and to decide whether a widget needs
    // blending.
    const uint32_t white = 0xffffffffu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    // Negative values pull surfaces towards the viewer. Execute turns this on for transparent
    // world draws, so that a sprite lying exactly on a wall is not lost to equal or slightly
    // greater depths.
    glPolygonOffset(-1.f, -4.f);
    // Alpha has a separate source factor of one, so the frame's alpha stays right:
    // half-transparent over opaque gives 0.5 + 1 x 0.5 = 1. With the colour factors it would be
    // 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    text_ = std::make_unique<TextRenderer>();
    // GL keeps an error until it is asked for, so this one check covers the whole of the setup
    // above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

GlRenderer::~GlRenderer() {
    // GL objects are freed here explicitly, while the context is still current. Targets and meshes
    // delete theirs in their own destructors; uploads_ holds bare names and needs the loop.
    text_.reset();
    for (auto& [k, u] : uploads_)
        if (u.texture) glDeleteTextures(1, &u.texture);
    targets_.clear();
    frame_.reset();
    output_.reset();
    meshes_.clear();
    if (streamVao_) glDeleteVertexArrays(1, &streamVao_);
    if (streamVbo_) glDeleteBuffers(1, &streamVbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (white_) glDeleteTextures(1, &white_);
    for (int i = 0; i < 2; ++i) {
        if (lit_[i].program) glDeleteProgram(lit_[i].program);
        if (unlit_[i].program) glDeleteProgram(unlit_[i].program);
    }
}

// --- state ---

void GlRenderer::UseProgram(unsigned p) {
    // Like the setters below, this compares with the remembered value and calls GL only on a
    // change. It works as long as programs are switched through here alone once drawing has begun.
    if (program_ != p) glUseProgram(program_ = p);
}
void GlRenderer::BindTexture(unsigned t) {
    // ~0u is the mark for an unknown binding: it matches no texture in use, so the next call binds
    // for certain.
    if (texture_ != t) glBindTexture(GL_TEXTURE_2D, texture_ = t);
}
void GlRenderer::SetBlend(bool on) {
    if (blend_ == int(on)) return;
    blend_ = on;
    on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}
void GlRenderer::SetDepth(bool test, bool write) {
    // Test and write mask are tracked apart, as they change independently: transparent world draws
    // test without writing. The mask also applies to clears, so callers turn writing on before
    // clearing depth.
    if (depthTest_ != int(test)) {
        depthTest_ = test;
        test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    }
    if (depthWrite_ != int(write)) {
        depthWrite_ = write;
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}
void GlRenderer::SetFrontFace(bool cw) {
    // A mesh under a mirroring transform has its winding reversed, and switching the front face
    // keeps culling on its far side.
    if (frontCw_ != int(cw)) glFrontFace((frontCw_ = cw) ? GL_CW : GL_CCW);
}
void GlRenderer::SetCull(bool on) {
    if (cull_ == int(on)) return;
    cull_ = on;
    on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}
void GlRenderer::SetPolygonOffset(bool on) {
    if (offset_ == int(on)) return;
    offset_ = on;
    on ? glEnable(GL_POLYGON_OFFSET_FILL) : glDisable(GL_POLYGON_OFFSET_FILL);
}

// --- textures ---

unsigned GlRenderer::Upload(Texture* texture) {
    // Returns the GL texture to sample, uploading the pixels when they are new or have changed.
    // Missing or incomplete textures give the white pixel, so the result can be drawn in every
    // case.
    if (!texture) return white_;
    // What a camera drew is sampled where it was drawn.
    if (auto t = targets_.find(texture); t != targets_.end() && t->second.ref.get() == texture)
        return t->second.target->color;
    auto& u = uploads_[texture];
    if (u.ref.get() != texture) {  // a new texture, or another one at a freed one's address
        if (u.texture) glDeleteTextures(1, &u.texture);
        u = Uploaded{};
        u.ref = texture;
    }
    const int w = texture->width(), h = texture->height();
    // GL would read w x h pixels from the vector whatever its length, so one that is too short
    // must not get as far as the upload.
    if (w <= 0 || h <= 0 || texture->pixels().size() < size_t(w) * size_t(h)) return white_;
    // Unchanged textures end here in most frames. A change of version, size or filter leads to a
    // new upload of all the pixels.
    if (u.texture && u.version == texture->version() && u.width == w && u.height == h &&
        u.filter == texture->filterMode)
        return u.texture;
    if (!u.texture) glGenTextures(1, &u.texture);
    // Binding comes before the calls below, which act on the bound texture. If the size is
    // unchanged the storage is reused; otherwise it is allocated anew, as for a fresh entry.
    BindTexture(u.texture);
    // Rows go bottom first, as textures keep them, so v = 0 is the bottom.
    if (u.width == w && u.height == h)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels().data());
    GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Written after the upload, so these describe what the GPU holds and serve the comparison on
    // the next call.
    u.width = w;
    u.height = h;
    u.version = texture->version();
    u.filter = texture->filterMode;
    ++stats_.uploads;
    return u.texture;
}

void GlRenderer::PruneUploads() {
    // Run once per frame to free GL textures whose engine texture is gone, which shows as an empty
    // reference.
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (!it->second.ref) {
            if (it->second.texture) {
                // GL may give a deleted name to the next texture it creates. If the cache still
                // held it, BindTexture would take the new one for already bound.
                if (texture_ == it->second.texture) texture_ = ~0u;
                glDeleteTextures(1, &it->second.texture);
            }
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (!it->second.ref) {
            // Erasing the entry deletes its colour texture, which may be the one bound, so the
            // binding is treated as unknown.
            texture_ = ~0u;
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

GlRenderer::Target* GlRenderer::TargetFor(Texture* key, int w, int h) {
    // A null key selects the shared frame; otherwise each render texture has a target of its own.
    // The target is kept from frame to frame while its size stays the same.
    std::unique_ptr<Target>* slot = &frame_;
    if (key) {
        auto& rt = targets_[key];
        if (rt.ref.get() != key) {  // another texture at a freed one's address
            rt.target.reset();
            rt.ref = key;
        }
        slot = &rt.target;
    }
    if (*slot && (*slot)->width == w && (*slot)->height == h) return slot->get();
    // The old target is destroyed before the new one is built, so pointers returned earlier for
    // this slot are invalid from here on.
    slot->reset();
    texture_ = ~0u;
    auto t = std::make_unique<Target>();
    if (!MakeTarget(*t, w, h)) {
        Log::Error("Render: can't draw into a {}x{} framebuffer", w, h);
        // The entry is removed so that Upload does not find a render texture without a target.
        if (key) targets_.erase(key);
        return nullptr;
    }
    *slot = std::move(t);
    return slot->get();
}

// --- building the frame's geometry ---

void GlRenderer::Push(bool screen, bool transparent, unsigned texture, const Vertex* v, int n) {
    if (n <= 0) return;
    // Extends the last record when the state matches and the vertices adjoin: 100 sprites in a row
    // with one texture become a single draw of 600 vertices. Looking further back than the last
    // record would change the drawing order, and with it how transparent things blend.
    if (!draws_.empty()) {
        Draw& d = draws_.back();
        if (d.mesh < 0 && d.screen == screen && d.transparent == transparent && d.texture == texture &&
            d.first + d.count == int(stream_.size())) {
            d.count += n;
            stream_.insert(stream_.end(), v, v + n);
            return;
        }
    }
    // The final -1 marks a record whose first and count refer to stream_. With a mesh index of 0
    // or more, they refer to a run of instances instead.
    draws_.push_back({screen, transparent, texture, int(stream_.size()), n, -1});
    stream_.insert(stream_.end(), v, v + n);
}

// Corners bottom-left, top-left, top-right, bottom-right.
void GlRenderer::Quad(bool screen, bool transparent, unsigned texture, const std::array<Vector3, 4>& c,
                      const std::array<Vector2, 4>& uv, uint32_t rgba) {
    Vertex v[6];
    // Two triangles share the diagonal from corner 0 to corner 2. The corners of `c` and `uv` must
    // come in the same order.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        const int k = order[i];
        v[i] = {c[k].x, c[k].y, c[k].z, uv[k].x, uv[k].y, rgba};
    }
    Push(screen, transparent, texture, v, 6);
}

void GlRenderer::AddBackground(Camera& camera, const View& view) {
    if (camera.clearFlags != CameraClearFlags::Skybox) return;
    const auto& sky = RenderSettings::skybox();
    if (!sky || sky->shader != "Skybox/Gradient") return;  // a flat colour is a clear
    // The sky's colour follows the view ray's height, clamped: bands cut where the clamping
    // starts keep it exact with colours interpolated along the bands.
    const float top = camera.ViewportPointToRay({0.5f, 1.f, 0.f}).direction.y;
    const float bottom = camera.ViewportPointToRay({0.5f, 0.f, 0.f}).direction.y;
    // t runs from 0 at the top edge to 1 at the bottom. Both ends plus at most two cuts between
    // them fit the four entries.
    std::array<float, 4> cuts{0.f, 1.f, 1.f, 1.f};
    int n = 1;
    if (top != bottom) {
        // Finds where the ray's height passes 0 and 1. Looking level with top 0.5 and bottom -0.5,
        // height 0 lies at t = 0.5 and height 1 at -0.5, outside the view, so there are two bands
        // that meet in the middle.
        float ta = (0.f - top) / (bottom - top), tb = (1.f - top) / (bottom - top);
        if (ta > tb) std::swap(ta, tb);
        if (ta > 0.f && ta < 1.f) cuts[size_t(n++)] = ta;
        if (tb > 0.f && tb < 1.f) cuts[size_t(n++)] = tb;
    }
    cuts[size_t(n++)] = 1.f;
    const Rect& r = view.logical;
    for (int i = 0; i + 1 < n; ++i) {
        float t0 = cuts[size_t(i)], t1 = cuts[size_t(i) + 1];
        if (t1 <= t0) continue;
        uint32_t c0 = Pack(RenderSettings::SkyColor(Mathf::Lerp(top, bottom, t0), camera.backgroundColor));
        uint32_t c1 = Pack(RenderSettings::SkyColor(Mathf::Lerp(top, bottom, t1), camera.backgroundColor));
        // t counts down from the top while screen y counts up from the bottom, hence 1 - t.
        float y0 = r.y + r.height * (1.f - t0), y1 = r.y + r.height * (1.f - t1);
        Vertex v[6] = {{r.x, y1, 0, 0, 0, c1}, {r.x, y0, 0, 0, 0, c0}, {r.x + r.width, y0, 0, 0, 0, c0},
                       {r.x, y1, 0, 0, 0, c1}, {r.x + r.width, y0, 0, 0, 0, c0}, {r.x + r.width, y1, 0, 0, 0, c1}};
        Push(true, false, white_, v, 6);
    }
}

void GlRenderer::AddMesh(const View& view, MeshRenderer& mr, bool transparent, float depth) {
    // Records the matrices and colour of one object but draws nothing yet. A transparent mesh gets
    // its own draw record at once, to hold its place in the sorted order; an opaque one is put
    // aside in opaque_ for DrawCamera to group.
    const Material* mat = mr.VisibleMaterial();
    MeshDraw d;
    d.mesh = meshes_[size_t(mr.mesh)].get();
    const Matrix4x4& m = mr.transform()->localToWorldMatrix();
    d.instance.modelView = view.view * m;
    d.instance.mvp = view.projection * d.instance.modelView;
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale. A
    // plain rotation and scale matrix would tilt them.
    d.instance.normal = glm::transpose(glm::inverse(glm::mat3(d.instance.modelView)));
    Color albedo = mat ? mat->color : Color::White();
    d.instance.albedo = {albedo.r, albedo.g, albedo.b, albedo.a};
    d.texture = Upload(mat ? mat->mainTexture() : nullptr);
    // A negative determinant means an odd number of mirrored axes, for example a scale of (-1, 1,
    // 1), which turns the triangles' winding round.
    d.mirrored = glm::determinant(glm::mat3(m)) < 0;
    d.depth = depth;
    meshDraws_.push_back(d);
    if (transparent) {
        meshOrder_.push_back(meshDraws_.size() - 1);
        // The position in meshOrder_ becomes the position in the instance buffer, because
        // DrawCamera fills instances_ in that order.
        draws_.push_back({false, true, d.texture, int(meshOrder_.size() - 1), 1, int(meshDraws_.size() - 1)});
    } else {
        opaque_.push_back(meshDraws_.size() - 1);
    }
}

void GlRenderer::AddSprite(const View&, SpriteRenderer& sr) {
    Sprite* sprite = sr.sprite();
    if (!sprite) return;
    Vector2 size = sprite->worldSize();
    Vector2 p = sprite->pivot();
    // Places the pivot at the object's origin: a 2 x 1 sprite with pivot (0.5, 0) spans x from -1
    // to 1 and y from 0 to 1.
    float x0 = -p.x * size.x, y0 = -p.y * size.y;
    const Transform* t = sr.transform();
    std::array<Vector3, 4> w = {t->TransformPoint({x0, y0, 0}), t->TransformPoint({x0, y0 + size.y, 0}),
                                t->TransformPoint({x0 + size.x, y0 + size.y, 0}),
                                t->TransformPoint({x0 + size.x, y0, 0})};
    Rect uv = sprite->uvRect();
    // A negative width makes the picture run backwards while the quad stays where it is: 0.25 with
    // width 0.5 becomes 0.75 with width -0.5. The sprite is mirrored within its own outline, not
    // about its pivot.
    if (sr.flipX) {
        uv.x += uv.width;
        uv.width = -uv.width;
    }
    if (sr.flipY) {
        uv.y += uv.height;
        uv.height = -uv.height;
    }
    std::array<Vector2, 4> uvs = {Vector2{uv.x, uv.y}, Vector2{uv.x, uv.y + uv.height},
                                  Vector2{uv.x + uv.width, uv.y + uv.height}, Vector2{uv.x + uv.width, uv.y}};
    Quad(false, true, Upload(sprite->texture()), w, uvs, Pack(Mul(sr.color(), sprite->color())));
}

void GlRenderer::AddTextMesh(const View& view, TextMesh& tm) {
    std::string text = tm.DisplayText();
    if (text.empty()) return;
    const Transform* t = tm.transform();
    Vector3 c = view.ToCamera(t->position());
    // The label is judged by its origin alone, so it disappears as a whole when that passes the
    // near or far plane.
    if (c.z < view.nearZ || c.z > view.farZ) return;
    // Rendered at about the size it shows on screen, so glyphs stay sharp.
    float lineWorld = tm.LineHeight() * std::fabs(t->lossyScale().y);
    int pixelSize = std::clamp(int(std::lround(lineWorld * view.PixelsPerUnit(c.z))), 6, 160);
    int style = 0;
    if (HasStyle(tm.fontStyle, FontStyles::Bold)) style |= TextRenderer::Bold;
    if (HasStyle(tm.fontStyle, FontStyles::Italic)) style |= TextRenderer::Italic;
    if (HasStyle(tm.fontStyle, FontStyles::Underline)) style |= TextRenderer::Underline;
    if (HasStyle(tm.fontStyle, FontStyles::Strikethrough)) style |= TextRenderer::Strikethrough;
    auto align = tm.alignment == TextAlignment::Left    ? TextRenderer::Align::Left
                 : tm.alignment == TextAlignment::Right ? TextRenderer::Align::Right
                                                        : TextRenderer::Align::Center;
    auto rendered = text_->Get(text, pixelSize, style, 0, align);
    texture_ = ~0u;  // a new text texture was bound to be filled
    if (!rendered.texture) return;
    // Local units per texture pixel: a line of the font is LineHeight() high.
    float k = tm.LineHeight() / float(std::max(1, text_->LineHeight(pixelSize)));
    float w = rendered.width * k, h = rendered.height * k;
    int a = static_cast<int>(tm.anchor);
    // The anchor counts three columns from the left, in rows from the top. At 0 the label hangs
    // below and to the right of the origin, with y0 = -h; at 4 it is centred, at -w / 2 and -h /
    // 2.
    float x0 = -w * (a % 3) * 0.5f;
    float y0 = -h * (1.f - (a / 3) * 0.5f);
    std::array<Vector3, 4> corners = {t->TransformPoint({x0, y0, 0}), t->TransformPoint({x0, y0 + h, 0}),
                                      t->TransformPoint({x0 + w, y0 + h, 0}), t->TransformPoint({x0 + w, y0, 0})};
    // Text textures keep their top row first.
    static constexpr std::array<Vector2, 4> kUv = {Vector2{0, 1}, Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}};
    Quad(false, true, rendered.texture, corners, kUv, Pack(tm.color()));
}

void GlRenderer::AddLine(const View& view, LineRenderer& lr) {
    // These buffers keep their memory between calls, so lines drawn each frame do not allocate for
    // the distances again.
    thread_local std::vector<Vector3> pts;
    thread_local std::vector<float> at;
    pts = lr.WorldPositions();
    if (pts.size() < 2) return;
    if (lr.loop) pts.push_back(pts.front());
    at.assign(pts.size(), 0.f);
    float total = 0;
    // at[i] is the length walked up to point i. Width and colour follow this share of the whole:
    // for points at distances 0, 1 and 4, the second segment runs from 0.25 to 1.
    for (size_t i = 1; i < pts.size(); ++i) at[i] = total += Vec3::Distance(pts[i - 1], pts[i]);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        float t0 = total > 0 ? at[i] / total : 0.f, t1 = total > 0 ? at[i + 1] / total : 1.f;
        Vector3 a = view.ToCamera(pts[i]), b = view.ToCamera(pts[i + 1]);
        // The end behind the near plane is brought onto it.
        if (a.z < view.nearZ && b.z < view.nearZ) continue;
        // From z = -1 to 3 with the near plane at 1, the factor is 2 / 4, which lands exactly on
        // the plane. Without this, the division by z below would fold the segment over the eye.
        if (a.z < view.nearZ) a = a + (b - a) * ((view.nearZ - a.z) / (b.z - a.z));
        if (b.z < view.nearZ) b = b + (a - b) * ((view.nearZ - b.z) / (a.z - b.z));
        // The segment's direction on screen, and the width across it in camera units.
        Vector2 sa = view.ortho ? Vector2(a.x, a.y) : Vector2(a.x / a.z, a.y / a.z);
        Vector2 sb = view.ortho ? Vector2(b.x, b.y) : Vector2(b.x / b.z, b.y / b.z);
        Vector2 d = sb - sa;
        float len = glm::length(d);
        // A segment seen end-on has no direction on screen to build a width across, so it is left
        // out.
        if (len < 1e-7f) continue;
        Vector3 n{-d.y / len, d.x / len, 0.f};
        float ppa = std::max(view.PixelsPerUnit(a.z), 1e-6f), ppb = std::max(view.PixelsPerUnit(b.z), 1e-6f);
        // Half the width, but no less than half a screen pixel, so thin or distant lines do not
        // break up. At 100 pixels per unit a width of 0.001 is raised to 0.01.
        float wa = std::max(1.f / ppa, lr.WidthAt(t0)) * 0.5f;
        float wb = std::max(1.f / ppb, lr.WidthAt(t1)) * 0.5f;
        // The corners are shifted in camera space, so the band faces the viewer, then taken back
        // to world space, because Execute applies the camera's matrix to world vertices.
        std::array<Vector3, 4> q = {view.ToWorld(a + n * wa), view.ToWorld(b + n * wb),
                                    view.ToWorld(b - n * wb), view.ToWorld(a - n * wa)};
        static constexpr std::array<Vector2, 4> kUv{};
        // Either winding may face the camera; lines are not culled (see Execute).
        Quad(false, true, white_, q, kUv, Pack(lr.ColorAt((t0 + t1) * 0.5f)));
    }
}

void GlRenderer::AddParticles(const View& view, ParticleSystem& ps) {
    for (const Particle& p : ps.particles()) {
        Vector3 c = view.ToCamera(ps.ToWorld(p));
        // Each particle is checked by its centre, so a system that straddles the near plane still
        // shows the part in front.
        if (c.z < view.nearZ || c.z > view.farZ) continue;
        float ppu = std::max(view.PixelsPerUnit(c.z), 1e-6f);
        // Tiny or far particles are held at 1.5 screen pixels across, as smaller ones could fall
        // between pixel centres and flicker.
        float half = std::max(0.75f / ppu, p.startSize * 0.5f);
        std::array<Vector3, 4> q = {view.ToWorld(c + Vector3(-half, -half, 0)), view.ToWorld(c + Vector3(-half, half, 0)),
                                    view.ToWorld(c + Vector3(half, half, 0)), view.ToWorld(c + Vector3(half, -half, 0))};
        static constexpr std::array<Vector2, 4> kUv{};
        Quad(false, true, white_, q, kUv, Pack(p.startColor));
    }
}

namespace {
// The root canvas that a particle system draws with when that canvas lies over the screen
// (an overlay, or a camera canvas whose camera is gone); null for particles in the world.
Canvas* ScreenCanvasOf(const ParticleSystem& ps) {
    // Climbs to the nearest enabled canvas and lets its root decide. DrawCamera takes systems for
    // which this gives null and DrawOverlays those that match its canvas, so none is drawn by
    // both.
    for (Transform* t = ps.transform(); t; t = t->parent()) {
        Canvas* c = t->gameObject()->GetComponent<Canvas>();
        if (!c || !c->enabled()) continue;
        Canvas* root = c->rootCanvas();
        if (root->renderMode() == RenderMode::WorldSpace) return nullptr;
        Camera* cam = root->renderMode() == RenderMode::ScreenSpaceOverlay ? nullptr : root->worldCamera();
        return cam && cam->isActiveAndEnabled() ? nullptr : root;
    }
    return nullptr;
}
}  // namespace

void GlRenderer::AddScreenParticles(const Canvas& canvas, const ParticleSystem& ps) {
    // Positions become screen coordinates here, so sizes must be brought to the same scale: a
    // startSize of 4 at scale 2 gives a half width of 4 pixels.
    const float scale = std::abs(ps.transform()->lossyScale().x);
    for (const Particle& p : ps.particles()) {
        const Vector2 c = canvas.WorldToScreen(ps.ToWorld(p));
        const float half = std::max(0.75f, p.startSize * 0.5f * scale);
        std::array<Vector3, 4> q = {Vector3{c.x - half, c.y - half, 0}, Vector3{c.x - half, c.y + half, 0},
                                    Vector3{c.x + half, c.y + half, 0}, Vector3{c.x + half, c.y - half, 0}};
        static constexpr std::array<Vector2, 4> kUv{};
        Quad(true, true, white_, q, kUv, Pack(p.startColor));
    }
}

void GlRenderer::AddCanvas(Canvas& canvas) {
    // Texts need a path of their own because their picture is a texture rendered from the string,
    // while other widgets supply a mesh. The order here is kept through to the screen, as canvases
    // do not use depth.
    for (Graphic* g : canvas.GraphicsInDrawOrder()) {
        if (auto* t = dynamic_cast<Text*>(g))
            AddText(*t);
        else
            AddGraphic(*g);
    }
}

void GlRenderer::AddGraphic(Graphic& g) {
    thread_local std::vector<UIVertex> verts;
    thread_local std::vector<Vertex> out;
    verts.clear();
    g.PopulateClippedMesh(verts);
    // Clipping can leave nothing of the widget, and fewer than three vertices make no triangle.
    if (verts.size() < 3) return;
    unsigned tex = white_;
    Rect uvRect{0, 0, 1, 1};
    if (auto* img = dynamic_cast<Image*>(&g)) {
        if (Sprite* s = img->sprite(); s && s->texture()) {
            tex = Upload(s->texture());
            // Widget coordinates run from 0 to 1 over the sprite, which may be one part of a
            // larger texture. With a rectangle starting at 0.5 and 0.25 wide, 0.5 becomes 0.625.
            uvRect = s->uvRect();
        }
    } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
        tex = Upload(raw->texture());
    }
    out.clear();
    size_t n = verts.size() - verts.size() % 3;
    // Solid widgets need no blending, which a software rasteriser pays for per pixel.
    // An invisible widget (a click catcher) costs a blend per pixel and changes none.
    bool blend = tex != white_, visible = false;
    for (size_t i = 0; i < n; ++i) {
        const UIVertex& v = verts[i];
        uint32_t rgba = Pack(v.color);
        blend |= (rgba >> 24) != 255;
        visible |= (rgba >> 24) != 0;
        out.push_back({v.position.x, v.position.y, 0.f, uvRect.x + v.uv.x * uvRect.width,
                       uvRect.y + v.uv.y * uvRect.height, rgba});
    }
    // An opaque widget still ignores depth, since Execute turns the test off for screen draws
    // whether they blend or not.
    if (visible) Push(true, blend, tex, out.data(), int(out.size()));
}

void GlRenderer::AddText(Text& t) {
    std::string s = t.supportRichText ? StripMarkup(t.text()) : t.text();
    if (s.empty()) return;
    Rect rect = t.ScreenRect();
    if (rect.width <= 0 || rect.height <= 0) return;
    int style = 0;
    if (t.fontStyle == FontStyle::Bold || t.fontStyle == FontStyle::BoldAndItalic) style |= TextRenderer::Bold;
    if (t.fontStyle == FontStyle::Italic || t.fontStyle == FontStyle::BoldAndItalic) style |= TextRenderer::Italic;
    // The alignment counts like the anchors of TextMesh: the remainder by 3 is the column from the
    // left, the quotient the row from the top.
    int a = static_cast<int>(t.alignment);
    auto align = a % 3 == 0 ? TextRenderer::Align::Left : a % 3 == 1 ? TextRenderer::Align::Center : TextRenderer::Align::Right;
    bool wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap;
    // 0 tells the text renderer not to wrap, so a narrow rectangle with wrapping on must pass at
    // least 1.
    int wrapWidth = wrap ? std::max(1, int(rect.width)) : 0;
    // The best-fit bounds are in the font units of the Text, so they are brought to screen size by
    // the same factor as the font.
    float scale = t.ScreenFontSize() / float(std::max(1, t.fontSize));
    int size = std::max(2, int(std::lround(t.ScreenFontSize())));
    if (t.resizeTextForBestFit) {
        // The largest size within the bounds whose text fits the rectangle.
        int lo = std::max(2, int(std::lround(t.resizeTextMinSize * scale)));
        int hi = std::max(lo, int(std::lround(t.resizeTextMaxSize * scale)));
        size = lo;
        // Each try lays the text out, so sizes fall by a tenth at first and by one close to the
        // minimum: from 40 with a minimum of 10 it goes 40, 36, 32, 28, 25, 22, 19, 17, 16. If
        // none fits, the minimum stays.
        for (int s2 = hi; s2 >= lo; s2 = s2 > lo + 8 ? s2 * 9 / 10 : s2 - 1) {
            auto r = text_->Get(s, s2, style, wrapWidth, align);
            if (r.width <= rect.width + 0.5f && r.height <= rect.height + 0.5f) {
                size = s2;
                break;
            }
        }
    }
    auto r = text_->Get(s, size, style, wrapWidth, align);
    texture_ = ~0u;  // a new text texture was bound to be filled
    if (!r.texture) return;
    // Shares out the free width: text 60 wide in a rectangle of 100 starts 0, 20 or 40 from the
    // left. When the text is wider the difference is negative, and it sticks out on the side away
    // from its alignment, or on both when centred.
    float x0 = rect.x + (rect.width - r.width) * (a % 3) * 0.5f;
    float y1 = rect.y + rect.height - (rect.height - r.height) * (a / 3) * 0.5f;  // top edge
    float y0 = y1 - float(r.height);
    float x1 = x0 + float(r.width);
    float v0 = 1.f, v1 = 0.f;  // at y0 and y1: the texture's top row comes first
    if (t.verticalOverflow == VerticalWrapMode::Truncate) {
        // Lines that overflow the rectangle vertically are cut at its edges.
        float lo = rect.y - 1.f, hi = rect.y + rect.height + 1.f;
        if (y1 <= lo || y0 >= hi) return;
        if (y0 < lo) {
            // The texture is cut in proportion, so glyphs are not squeezed. With y from 0 to 20
            // and lo = 5, v0 becomes 15 / 20 = 0.75. The second cut works from the values this one
            // leaves.
            v0 = v1 + (v0 - v1) * (y1 - lo) / (y1 - y0);
            y0 = lo;
        }
        if (y1 > hi) {
            v1 = v0 + (v1 - v0) * (hi - y0) / (y1 - y0);
            y1 = hi;
        }
    }
    float u0 = 0.f, u1 = 1.f;
    if (Rect clip; t.GetClipRect(clip)) {
        // Under a mask the label's quad is cut like any widget's, its texture with it.
        float cx0 = std::max(x0, clip.xMin()), cx1 = std::min(x1, clip.xMax());
        float cy0 = std::max(y0, clip.yMin()), cy1 = std::min(y1, clip.yMax());
        if (cx1 <= cx0 || cy1 <= cy0) return;
        auto at = [](float a, float b, float ta, float tb, float p) { return ta + (tb - ta) * (p - a) / (b - a); };
        // The new texture coordinates are worked out from the old edges, so this must come before
        // the edges are overwritten below. An edge moved from 0 to 25 on a quad 100 wide gives u =
        // 0.25.
        float nu0 = at(x0, x1, u0, u1, cx0), nu1 = at(x0, x1, u0, u1, cx1);
        float nv0 = at(y0, y1, v0, v1, cy0), nv1 = at(y0, y1, v0, v1, cy1);
        x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1;
        u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
    }
    std::array<Vector3, 4> q = {Vector3{x0, y0, 0}, Vector3{x0, y1, 0}, Vector3{x1, y1, 0}, Vector3{x1, y0, 0}};
    std::array<Vector2, 4> uv = {Vector2{u0, v0}, Vector2{u0, v1}, Vector2{u1, v1}, Vector2{u1, v0}};
    Quad(true, true, r.texture, q, uv, Pack(t.DrawColor()));
}

// --- drawing ---

void GlRenderer::UploadStream() {
    // Must run after the last Push and before Execute, which draws from the buffer and not from
    // stream_.
    if (stream_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    size_t bytes = stream_.size() * sizeof(Vertex);
    if (bytes > streamCapacity_) {
        // Growing to at least double keeps reallocation rare: from 1000 bytes, a need of 1200
        // leads to 2000.
        streamCapacity_ = std::max(bytes, streamCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(streamCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphaned, so the driver need not wait for draws still reading the last contents.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(streamCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), stream_.data());
}

void GlRenderer::Execute(const View& view, size_t from, size_t to) {
    int space = -1;  // 0 world, 1 screen: which matrix the unlit program holds
    // Replays the records from `from` up to but not including `to`. The range lets DrawCamera draw
    // in another order than the one in which the records were built.
    for (size_t i = from; i < to; ++i) {
        const Draw& d = draws_[i];
        SetBlend(d.transparent);
        // Meshes are closed shapes whose back faces can be skipped; quads have no inside and must
        // show from both sides.
        SetCull(d.mesh >= 0);
        SetPolygonOffset(d.transparent && !d.screen);
        // Screen draws rely on their order alone. In the world, transparent things are hidden by
        // nearer solid ones but write no depth themselves, or they would cut out what is drawn
        // behind them later.
        if (d.screen) SetDepth(false, false);
        else SetDepth(true, !d.transparent);
        if (d.mesh >= 0) {
            // d.first and d.count: a run of instances, all of the same mesh and texture.
            const MeshDraw& m = meshDraws_[size_t(d.mesh)];
            UseProgram(lit_[m.texture != white_].program);
            SetFrontFace(!m.mirrored);
            BindTexture(m.texture);
            glBindVertexArray(m.mesh->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            const GLsizei stride = sizeof(Instance);
            const size_t base = size_t(d.first) * sizeof(Instance);
            // OpenGL ES 3.0 has no draw call that takes a first instance, so the run's start is
            // added to each attribute's offset and the pointers are set again for each run.
            auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
            for (GLuint c = 0; c < 4; ++c) {
                // A matrix attribute takes one location per column: 16 bytes apart for the 4 x 4
                // matrices and 12 for the 3 x 3 normal matrix.
                glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, mvp) + c * 16));
                glVertexAttribPointer(7 + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, modelView) + c * 16));
            }
            for (GLuint c = 0; c < 3; ++c)
                glVertexAttribPointer(11 + c, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal) + c * 12));
            glVertexAttribPointer(14, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, albedo)));
            glDrawArraysInstanced(GL_TRIANGLES, 0, m.mesh->count, d.count);
            stats_.triangles += m.mesh->count / 3 * d.count;
            ++stats_.batches;
            continue;
        }
        // Quads in the world face the camera either way round (no culling for them).
        const int textured = d.texture != white_;
        const UnlitProgram& ul = unlit_[textured];
        UseProgram(ul.program);
        // A uniform belongs to its program, so the matrix loaded into one variant is not in the
        // other. The key therefore joins program and space: textured screen draws give 3, plain
        // world draws 0.
        const int want = (d.screen ? 1 : 0) | textured << 1;
        if (space != want) {
            const Matrix4x4& mat = d.screen ? view.screen : view.viewProjection;
            glUniformMatrix4fv(ul.matrix, 1, GL_FALSE, &mat[0][0]);
            space = want;
        }
        BindTexture(d.texture);
        glBindVertexArray(streamVao_);
        glDrawArrays(GL_TRIANGLES, d.first, d.count);
        stats_.triangles += d.count / 3;
        ++stats_.batches;
    }
}

void GlRenderer::DrawCamera(Camera& camera, Target& target, int width, int height) {
    View v;
    v.view = camera.worldToCameraMatrix();
    v.inverseView = glm::inverse(v.view);
    v.logical = {camera.rect.x * width, camera.rect.y * height, camera.rect.width * width, camera.rect.height * height};
    v.px = {camera.rect.x * target.width, camera.rect.y * target.height, camera.rect.width * target.width,
            camera.rect.height * target.height};
    v.ortho = camera.orthographic;
    v.tanH = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    v.orthoH = camera.orthographicSize;
    // A near plane at zero or behind the eye would break the perspective divide, and a far plane
    // no farther than the near one would divide by zero, so both are kept apart by a thousandth.
    v.nearZ = std::max(camera.nearClipPlane, 1e-3f);
    v.farZ = std::max(camera.farClipPlane, v.nearZ + 1e-3f);
    const float aspect = v.aspect = v.logical.height > 0 ? v.logical.width / v.logical.height : 1.f;
    // The camera's rectangle is folded into the projection, so the viewport stays the whole
    // target for the world and the canvases alike; the scissor keeps the camera to its part.
    Matrix4x4 toRect(1.f);
    // Scales and shifts the full -1 to 1 range into the camera's rectangle. For x = 0.5 and width
    // 0.5 the scale is 0.5 and the shift 0.5, so -1 goes to 0 and 1 to 1: the right half.
    toRect[0][0] = camera.rect.width;
    toRect[1][1] = camera.rect.height;
    toRect[3][0] = 2.f * camera.rect.x + camera.rect.width - 1.f;
    toRect[3][1] = 2.f * camera.rect.y + camera.rect.height - 1.f;
    v.projection = toRect * Projection(v.ortho, v.tanH, v.orthoH, aspect, v.nearZ, v.farZ);
    v.viewProjection = v.projection * v.view;
    v.screen = ScreenMatrix(float(width), float(height));

    // The working lists serve one camera at a time and are emptied, not freed, so their memory is
    // used again.
    stream_.clear();
    draws_.clear();
    meshDraws_.clear();
    meshOrder_.clear();
    opaque_.clear();
    items_.clear();

    AddBackground(camera, v);
    // draws_ is built in three stretches: background, sorted transparent things with canvases,
    // then opaque meshes. This mark and meshesEnd let them be drawn as background, opaque,
    // transparent.
    const size_t backgroundEnd = draws_.size();

    // Opaque meshes now; everything else is ordered before it is built.
    uint32_t serial = 0;
    for (Renderer* rd : Renderer::AllEnabled()) {
        GameObject* go = rd->gameObject();
        if (!go || !camera.Sees(go->layer())) continue;
        const float z = v.ToCamera(rd->transform()->position()).z;
        if (auto* mr = dynamic_cast<MeshRenderer*>(rd)) {
            const Mesh& mesh = mr->GetMesh();
            // The radius of a sphere round the scaled box: half sizes of 0.5 at scale 2 give the
            // length of (1, 1, 1), about 1.73. The absolute value keeps mirrored objects from
            // changing the result.
            float radius = glm::length(mesh.extents * glm::abs(mr->transform()->lossyScale()));
            if (!v.MaySee(v.ToCamera(rd->transform()->position()), radius)) continue;
            const Material* mat = mr->VisibleMaterial();
            // The material's colour alone decides; a mesh without a material counts as opaque.
            if (mat && mat->color.a < 1.f)
                items_.push_back({mr->sortingOrder, z, serial++, Kind::Mesh, mr});
            else
                AddMesh(v, *mr, false, z);
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(rd)) {
            items_.push_back({sr->sortingOrder, z, serial++, Kind::Sprite, sr});
        } else if (auto* tm = dynamic_cast<TextMesh*>(rd)) {
            items_.push_back({tm->sortingOrder, z, serial++, Kind::TextMesh, tm});
        } else if (auto* lr = dynamic_cast<LineRenderer*>(rd)) {
            // Sorted by the mean depth of its points, as the line's own transform may lie far from
            // where the line runs.
            float sum = 0;
            auto pts = lr->WorldPositions();
            for (const Vector3& p : pts) sum += v.ToCamera(p).z;
            items_.push_back({lr->sortingOrder, pts.empty() ? z : sum / float(pts.size()), serial++, Kind::Line, lr});
        }
    }
    // Particle systems are not in the renderer list and are taken from the simulation. They sort
    // with order 0, and those on a screen canvas are left to DrawOverlays.
    if (World* w = World::Current())
        if (auto* sim = w->FindSystem<ParticleSimulation>())
            for (ParticleSystem* ps : sim->systems())
                if (ps->isActiveAndEnabled() && camera.Sees(ps->gameObject()->layer()) && !ps->particles().empty() &&
                    !ScreenCanvasOf(*ps))
                    items_.push_back({0, v.ToCamera(ps->transform()->position()).z, serial++, Kind::Particles, ps});

    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // Lower orders are drawn first, and within one order the farthest first, so nearer things
        // blend over them. The serial settles ties, because std::sort may otherwise swap equal
        // items from frame to frame and make them flicker.
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.serial < b.serial;
    });
    // Geometry is built in sorted order, so neighbours that share a texture can merge in Push.
    for (const Item& it : items_) {
        switch (it.kind) {
            case Kind::Mesh: AddMesh(v, *static_cast<MeshRenderer*>(it.what), true, it.depth); break;
            case Kind::Sprite: AddSprite(v, *static_cast<SpriteRenderer*>(it.what)); break;
            case Kind::TextMesh: AddTextMesh(v, *static_cast<TextMesh*>(it.what)); break;
            case Kind::Line: AddLine(v, *static_cast<LineRenderer*>(it.what)); break;
            case Kind::Particles: AddParticles(v, *static_cast<ParticleSystem*>(it.what)); break;
        }
    }
    // Canvases placed in front of this camera draw with it.
    for (Canvas* canvas : Canvas::AllActive())
        if (canvas->renderMode() != RenderMode::ScreenSpaceOverlay && canvas->worldCamera() == &camera &&
            camera.Sees(canvas->gameObject()->layer()))
            AddCanvas(*canvas);

    // Opaque meshes by kind, each kind near first, so that hidden pixels fail the depth test
    // before they are shaded; a kind draws in one call.
    std::sort(opaque_.begin(), opaque_.end(), [this](size_t a, size_t b) {
        const MeshDraw &ma = meshDraws_[a], &mb = meshDraws_[b];
        if (ma.mesh != mb.mesh) return ma.mesh < mb.mesh;
        if (ma.texture != mb.texture) return ma.texture < mb.texture;
        if (ma.mirrored != mb.mirrored) return ma.mirrored < mb.mirrored;
        // The index breaks ties, so equal depths keep a fixed order.
        return ma.depth != mb.depth ? ma.depth < mb.depth : a < b;
    });
    const size_t meshesEnd = draws_.size();
    for (size_t k = 0; k < opaque_.size();) {
        // Gathers neighbours with the same mesh, texture and mirroring into one record: 10 plain
        // cubes and 3 plain spheres give two draws. Mirrored ones need their own, since the front
        // face cannot change within a call. The first always matches itself, so the loop moves on.
        const MeshDraw& head = meshDraws_[opaque_[k]];
        const int first = int(meshOrder_.size());
        size_t end = k;
        while (end < opaque_.size()) {
            const MeshDraw& m = meshDraws_[opaque_[end]];
            if (m.mesh != head.mesh || m.texture != head.texture || m.mirrored != head.mirrored) break;
            meshOrder_.push_back(opaque_[end++]);
        }
        draws_.push_back({false, false, head.texture, first, int(end - k), int(opaque_[k])});
        k = end;
    }
    // Entry i belongs to meshOrder_[i], which is what a mesh record's `first` counts on.
    // Transparent meshes come first, then the opaque runs.
    instances_.clear();
    for (size_t i : meshOrder_) instances_.push_back(meshDraws_[i].instance);
    if (!instances_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(),
                     GL_STREAM_DRAW);
    }
    UploadStream();

    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    // Rounded outwards to whole pixels, so a rectangle that ends within a pixel leaves no
    // uncovered seam.
    const int x0 = int(std::floor(v.px.x)), y0 = int(std::floor(v.px.y));
    const int x1 = int(std::ceil(v.px.x + v.px.width)), y1 = int(std::ceil(v.px.y + v.px.height));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    glViewport(0, 0, target.width, target.height);
    GLbitfield clear = 0;
    // The colour chosen here shows where no gradient bands are drawn over it. With a skybox set,
    // it is the sky's colour at height 0.5.
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        Color c = camera.backgroundColor;
        if (camera.clearFlags == CameraClearFlags::Skybox)
            if (RenderSettings::skybox()) c = RenderSettings::SkyColor(0.5f, c);
        glClearColor(c.r, c.g, c.b, 1.f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    // A camera that clears depth alone draws over the picture of earlier cameras without being
    // hidden by their objects. The scissor limits either clear to the camera's part.
    if (camera.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) {
        SetDepth(depthTest_ == 1, true);  // the depth mask gates the depth clear
        glClear(clear);
    }
    Execute(v, 0, backgroundEnd);

    const Light* light = RenderSettings::sun();
    // The chosen sun is used if it is active; otherwise the brightest enabled directional light
    // takes its place. With none, the sun's colour stays black and ambient light remains.
    if (light && !light->isActiveAndEnabled()) light = nullptr;
    if (!light)
        for (Light* l : Light::AllEnabled())
            if (l->type == LightType::Directional && (!light || l->intensity > light->intensity)) light = l;
    Vector3 toward{0, 1, 0};
    Color sun{0, 0, 0, 1};
    if (light) {
        // Reversed, because the shader wants the direction towards the light, and turned into
        // camera space, where its normals are.
        toward = glm::mat3(v.view) * -light->transform()->forward();
        sun = {light->color.r * light->intensity, light->color.g * light->intensity, light->color.b * light->intensity, 1};
    }
    Color ambient = RenderSettings::EffectiveAmbient();
    const Color fc = RenderSettings::fogColor();
    int fogMode = 0;
    if (RenderSettings::fog()) {
        switch (RenderSettings::fogMode()) {
            case FogMode::Linear: fogMode = 1; break;
            case FogMode::Exponential: fogMode = 2; break;
            case FogMode::ExponentialSquared: fogMode = 3; break;
        }
    }
    // Both variants are set, as uniforms are stored per program and either may be used by the
    // meshes that follow.
    for (const LitProgram& l : lit_) {
        UseProgram(l.program);
        glUniform3f(l.towardLight, toward.x, toward.y, toward.z);
        glUniform3f(l.sun, sun.r, sun.g, sun.b);
        glUniform3f(l.ambient, ambient.r, ambient.g, ambient.b);
        glUniform1i(l.fogMode, fogMode);
        glUniform3f(l.fog, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                    RenderSettings::fogDensity());
        glUniform3f(l.fogColor, fc.r, fc.g, fc.b);
    }

    // Opaque meshes fill the depth buffer first, so that the transparent stretch is hidden
    // correctly behind them.
    Execute(v, meshesEnd, draws_.size());
    Execute(v, backgroundEnd, meshesEnd);
    // The scissor would also cut later clears and the final blit, so it must not stay on.
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawOverlays(int width, int height) {
    // Canvases add no meshes, so the mesh lists from the last camera can be left as they are.
    stream_.clear();
    draws_.clear();
    World* w = World::Current();
    auto* sim = w ? w->FindSystem<ParticleSimulation>() : nullptr;
    for (Canvas* canvas : Canvas::AllActive()) {
        Camera* cam = canvas->renderMode() == RenderMode::ScreenSpaceOverlay ? nullptr : canvas->worldCamera();
        // Canvases with a live camera were drawn with it; the rest go on top of everything.
        if (cam && cam->isActiveAndEnabled()) continue;
        // Its particles follow straight after each canvas, so they lie over it but under the
        // canvases drawn later.
        AddCanvas(*canvas);
        if (sim)
            for (ParticleSystem* ps : sim->systems())
                if (ps->isActiveAndEnabled() && !ps->particles().empty() && ScreenCanvasOf(*ps) == canvas)
                    AddScreenParticles(*canvas, *ps);
    }
    if (draws_.empty()) return;
    UploadStream();
    // All records here are screen draws, so Execute reads nothing of the view but its screen
    // matrix.
    View v{};
    v.screen = ScreenMatrix(float(width), float(height));
    Execute(v, 0, draws_.size());
}

void GlRenderer::RenderToTexture(Camera& camera, RenderTexture& texture) {
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0) return;
    Target* t = TargetFor(&texture, w, h);
    if (!t) return;
    // Clears the whole texture first, since the camera's rectangle may cover just a part of it, or
    // the camera may clear nothing.
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glViewport(0, 0, w, h);
    SetDepth(depthTest_ == 1, true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawCamera(camera, *t, w, h);
    // Copies the picture back so that code on the CPU can read the texture's pixels. The call
    // waits for the GPU to finish. Drawing does not need the copy, because Upload hands out the
    // target's own colour texture.
    std::vector<Color32> px(size_t(w) * size_t(h));
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    texture.WritePixels(std::move(px), w, h);
}

void GlRenderer::DrawFrame(int width, int height, int renderWidth, int renderHeight) {
    stats_ = {};
    PruneUploads();
    if (width <= 0 || height <= 0) return;
    // A render size of zero or less means full size, and larger values are cut to the frame's, so
    // rendering can be coarser than the output but not finer.
    renderWidth = std::clamp(renderWidth > 0 ? renderWidth : width, 1, width);
    renderHeight = std::clamp(renderHeight > 0 ? renderHeight : height, 1, height);

    auto cameras = Camera::allCameras();
    // Texture cameras go first, so the cameras that follow can show this frame's picture and not
    // the last one's.
    for (Camera* c : cameras)
        if (RenderTexture* target = c->targetTexture()) {
            RenderToTexture(*c, *target);
            target->MarkRendered();
        }

    last_ = nullptr;  // the target may be remade below, or fail: no stale frame to read
    Target* frame = TargetFor(nullptr, renderWidth, renderHeight);
    if (!frame) return;
    glBindFramebuffer(GL_FRAMEBUFFER, frame->fbo);
    glViewport(0, 0, frame->width, frame->height);
    // Black where no camera draws; a first camera that clears all of the frame does it anyway.
    Camera* first = nullptr;
    for (Camera* c : cameras)
        if (!c->targetTexture() && !first) first = c;
    // True when the first camera on the frame spans all of it and clears colour, which makes a
    // separate clear a waste.
    const bool covered = first && first->rect.x <= 0 && first->rect.y <= 0 && first->rect.x + first->rect.width >= 1 &&
                         first->rect.y + first->rect.height >= 1 &&
                         (first->clearFlags == CameraClearFlags::Skybox || first->clearFlags == CameraClearFlags::SolidColor);
    if (!covered) {
        SetDepth(depthTest_ == 1, true);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The full size is passed, not the render size, so screen coordinates and text sizes do not
    // change when the resolution is lowered.
    for (Camera* c : cameras)
        if (!c->targetTexture()) DrawCamera(*c, *frame, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, frame->fbo);
    glViewport(0, 0, frame->width, frame->height);
    DrawOverlays(width, height);
    last_ = frame;

    // A lowered render resolution is stretched over the whole frame, pixel for pixel blocks.
    if (renderWidth < width || renderHeight < height) {
        // The stretched copy has a target of its own, rebuilt when the output size changes. If
        // that fails, last_ is null and readers get no frame.
        if (!output_ || output_->width != width || output_->height != height) {
            output_ = std::make_unique<Target>();
            texture_ = ~0u;
            if (!MakeTarget(*output_, width, height)) {
                Log::Error("Render: can't draw into a {}x{} framebuffer", width, height);
                output_.reset();
                last_ = nullptr;
                return;
            }
        }
        // Nearest sampling keeps hard blocks: at half size, each rendered pixel fills 2 x 2.
        // Reading afterwards gives the full-size copy.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output_->fbo);
        glBlitFramebuffer(0, 0, renderWidth, renderHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        last_ = output_.get();
    }
    text_->EndFrame();
    stats_.uploads += text_->TakeUploads();
}

std::vector<Color32> GlRenderer::ReadPixels(int& width, int& height) const {
    // Without a finished frame, which is so before the first one or after a failed target, the
    // result is empty and both sizes are 0. Otherwise the bottom row comes first, as GL reads it.
    if (!last_) {
        width = height = 0;
        return {};
    }
    width = last_->width;
    height = last_->height;
    std::vector<Color32> px(size_t(width) * size_t(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, last_->fbo);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

void GlRenderer::BlitToDefault(int width, int height) const {
    // Framebuffer 0 is the window's. The frame is scaled smoothly when the window has another
    // size, and nothing appears until the caller swaps buffers.
    if (!last_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, last_->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, last_->width, last_->height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

}  // namespace engine
