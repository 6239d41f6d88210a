#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/font.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/sprite_atlas.h"
#include "platform/render/mesh_batch.h"
#include "platform/render/primitive_mesh.h"

namespace engine {

class Camera;
class World;

// Vertices of flat, textured, coloured quads: the UI, text and world-space canvases.
struct QuadVertex {
  vec3 position;
  vec2 uv;
  vec4 colour;
};

// Quads collected in drawing order; a change of texture starts a new run.
struct QuadBatch {
  struct Run {
    GLuint texture;
    size_t first, count;  // in vertices
  };
  std::vector<QuadVertex> vertices;
  std::vector<Run> runs;
  void clear() {
    vertices.clear();
    runs.clear();
  }
  GLuint lastTexture() const { return runs.empty() ? 0 : runs.back().texture; }
  // Corners in the order bottom-left, bottom-right, top-right, top-left.
  void add(GLuint texture, const vec3 (&corners)[4], vec2 uv0, vec2 uv1, vec4 colour);
};

// Draws a world with OpenGL: into the window each frame, and off screen for screenshots.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL 3.3 context. Without the emoji font, sprites show their colour only.
  bool init(const std::string& fontFolder, std::string& error,
            const std::string& emojiFont = SpriteAtlas::kDefaultEmojiFont);
  // Draws into the bound frame buffer.
  void render(World& world, int width, int height);
  // Draws the world as it is now into an off-screen frame and writes it as a JPEG.
  bool screenshot(World& world, int width, int height, const std::string& path);
  // The same frame as RGB bytes, rows from the bottom up; false for a frame with no area.
  bool capture(World& world, int width, int height, std::vector<unsigned char>& rgb);

  Font& font() { return font_; }

 private:
  void resizeFrame(int width, int height);
  void drawMeshes(World& world, const mat4& viewProjection, const mat4& view, const Camera& camera);
  struct Item {
    uint32_t draw;   // index into draws_
    float depth;     // along the camera's forward axis
    uint32_t batch;  // equal for draws that share a draw call
    GLuint texture;  // 0 for none
    bool transparent, shaped;
    uint8_t detail;
    uint8_t layer;  // the draw's decal layer, drawn with its depth bias
  };
  struct Batch {
    size_t begin, end;              // in items_
    size_t firstIndex, indexCount;  // in the plain or the shaped index stream
  };
  // Resolves the draw's picture into its texture and texture points; a picture that cannot
  // be shown leaves the draw in its colour.
  const SpriteTile* pictureFor(MeshDraw& d);
  const MeshData& meshFor(const Item& item) const;
  void drawMeshBatch(const Batch& batch);
  // Particles as camera-facing discs into worldQuads_: one quad each, no per-particle draw.
  void collectParticles(World& world, const Camera& camera);
  void collectTextMeshes(World& world);
  // Screen canvases into uiQuads_ (pixels), world canvases into worldQuads_.
  void collectUi(World& world);
  void drawQuads(const QuadBatch& batch, const mat4& matrix);

  Font font_;
  SpriteAtlas sprites_;
  GLuint meshPrograms_[2][2] = {};  // [shaped][textured]
  GLuint quadProgram_ = 0;
  // As built, and without texture seams for draws without a texture.
  MeshData meshes_[kMeshKinds][kDetailLevels], untextured_[kMeshKinds][kDetailLevels];
  // The frame's mesh vertices, projected and lit, and the triangles to draw: plain and
  // shaped.
  GLuint meshVaos_[2] = {};
  gpu::Buffer meshVertices_[2], meshIndices_[2];
  GLuint quadVao_ = 0;
  gpu::Buffer quadBuffer_;
  GLuint whiteTexture_ = 0;

  GLuint frameBuffer_ = 0, colourBuffer_ = 0, depthBuffer_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
  int width_ = 0, height_ = 0;  // of the frame being drawn

  MeshProjector projector_;
  std::vector<MeshDraw> draws_;
  std::vector<Item> items_;
  std::vector<Batch> batches_;
  size_t trianglesSinceFlush_ = 0;
  QuadBatch worldQuads_, uiQuads_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine
