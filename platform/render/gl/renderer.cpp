#include "platform/render/gl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/primitive_mesh.h"

namespace engine {

namespace {

// Mesh vertices arrive projected and lit (see mesh_batch.h). Every value handed on to the
// fragments costs the software rasterizer's triangle set-up, so draws without a texture
// go without texture points. SHAPED adds the material band cut; the discard it needs
// costs the software rasterizer its early depth test, so plain meshes go without.
const char* kMeshVertex = R"(
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec4 aColour;
out vec4 vColour;
#ifdef TEXTURED
layout(location = 2) in vec2 aUv;
out vec2 vUv;
#endif
#ifdef SHAPED
layout(location = 3) in float aBand;
layout(location = 4) in vec2 aBandRange;
out float vBand;
flat out vec2 vBandRange;
#endif
void main() {
  vColour = aColour;
#ifdef TEXTURED
  vUv = aUv;
#endif
#ifdef SHAPED
  vBand = aBand;
  vBandRange = aBandRange;
#endif
  gl_Position = aClip;
}
)";

const char* kMeshFragment = R"(
precision mediump float;
in vec4 vColour;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef SHAPED
in float vBand;
flat in vec2 vBandRange;
#endif
layout(location = 0) out vec4 fragColour;
void main() {
#ifdef SHAPED
  if (vBand < vBandRange.x || vBand >= vBandRange.y) discard;
#endif
#ifdef TEXTURED
  fragColour = vColour * texture(uTexture, vUv);
#else
  fragColour = vColour;
#endif
}
)";

const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* kQuadFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColour;
void main() {
  fragColour = vColour * texture(uTexture, vUv);
}
)";

// Round meshes go down a level of detail where the radius of their cross-section on
// screen (pixels) falls below each of these: the outline stays within about a pixel.
constexpr float kLevelBelowPixels[kDetailLevels - 1] = {32, 12, 6};
// See drawMeshBatch.
constexpr size_t kTrianglesPerFlush = 3000;

uint8_t decalLayerOf(const MeshDraw& d) { return static_cast<uint8_t>(std::clamp(d.decalLayer, 0, 255)); }
// Depth bias per decal layer, toward the camera: in the depth steps the surface's slope
// spans across a pixel, which covers the rounding of faces seen at a grazing angle, and in
// the depth buffer's smallest steps, which covers faces seen head on.
constexpr float kDecalSlopeBias = -1.0f;
constexpr float kDecalDepthSteps = -4.0f;

}  // namespace

void QuadBatch::add(GLuint texture, const vec3 (&c)[4], vec2 uv0, vec2 uv1, vec4 colour) {
  if (runs.empty() || runs.back().texture != texture) runs.push_back({texture, vertices.size(), 0});
  const QuadVertex v[4] = {
      {c[0], uv0, colour}, {c[1], {uv1.x, uv0.y}, colour}, {c[2], uv1, colour}, {c[3], {uv0.x, uv1.y}, colour}};
  for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(v[i]);
  runs.back().count += 6;
}

Renderer::Renderer() = default;

Renderer::~Renderer() {
  GLuint buffers[] = {meshVertices_[0].id, meshVertices_[1].id, meshIndices_[0].id, meshIndices_[1].id, quadBuffer_.id};
  glDeleteBuffers(5, buffers);
  glDeleteVertexArrays(2, meshVaos_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteFramebuffers(1, &frameBuffer_);
  glDeleteRenderbuffers(1, &colourBuffer_);
  glDeleteRenderbuffers(1, &depthBuffer_);
  for (auto& programs : meshPrograms_)
    for (GLuint p : programs) glDeleteProgram(p);
  glDeleteProgram(quadProgram_);
}

bool Renderer::init(const std::string& fontFolder, std::string& error, const std::string& emojiFont) {
  if (!font_.load(fontFolder, error)) return false;
  sprites_.load(emojiFont, font_.face(true));
  for (int shaped = 0; shaped < 2; ++shaped)
    for (int textured = 0; textured < 2; ++textured) {
      const std::string defines =
          std::string(shaped ? "#define SHAPED 1\n" : "") + (textured ? "#define TEXTURED 1\n" : "");
      GLuint& p = meshPrograms_[shaped][textured];
      p = gpu::program(kMeshVertex, kMeshFragment, error, defines.c_str());
      if (!p) return false;
      glUseProgram(p);
      if (textured) glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
    }
  quadProgram_ = gpu::program(kQuadVertex, kQuadFragment, error);
  if (!quadProgram_) return false;

  for (int k = 0; k < kMeshKinds; ++k)
    for (int detail = 0; detail < kDetailLevels; ++detail) {
      meshes_[k][detail] = buildPrimitive(static_cast<Mesh>(k), detail);
      untextured_[k][detail] = withoutTextureSeams(meshes_[k][detail]);
    }
  glGenVertexArrays(2, meshVaos_);
  for (int shaped = 0; shaped < 2; ++shaped) {
    glBindVertexArray(meshVaos_[shaped]);
    meshVertices_[shaped].upload(GL_ARRAY_BUFFER, nullptr, 0);
    meshIndices_[shaped].upload(GL_ELEMENT_ARRAY_BUFFER, nullptr, 0);
    const auto stride = static_cast<GLsizei>(shaped ? sizeof(ShapedVertex) : sizeof(ProjectedVertex));
    auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ProjectedVertex, clip)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ProjectedVertex, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ProjectedVertex, uv)));
    if (shaped) {
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapedVertex, band)));
      glEnableVertexAttribArray(4);
      glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapedVertex, bandRange)));
    }
  }

  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  quadBuffer_.upload(GL_ARRAY_BUFFER, nullptr, 0);
  const auto qs = static_cast<GLsizei>(sizeof(QuadVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, qs, reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, qs, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, qs, reinterpret_cast<void*>(offsetof(QuadVertex, colour)));
  glBindVertexArray(0);

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glUseProgram(quadProgram_);
  glUniform1i(glGetUniformLocation(quadProgram_, "uTexture"), 0);
  glUseProgram(0);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL set-up failed with error " + std::to_string(e);
    return false;
  }
  return true;
}

void Renderer::resizeFrame(int width, int height) {
  if (width == frameWidth_ && height == frameHeight_ && frameBuffer_) return;
  frameWidth_ = width;
  frameHeight_ = height;
  if (!frameBuffer_) {
    glGenFramebuffers(1, &frameBuffer_);
    glGenRenderbuffers(1, &colourBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
}

void Renderer::render(World& world, int width, int height) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  glViewport(0, 0, width, height);

  Camera* camera = Camera::main();
  Colour bg = camera ? camera->background : Colour{0.1f, 0.1f, 0.12f, 1};
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  mat4 viewProjection(1);
  if (camera) {
    mat4 view = camera->viewMatrix();
    mat4 projection = camera->projectionMatrix();
    viewProjection = projection * view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes wind counter-clockwise about their outward normals; the left-handed world
    // seen through the camera flips that to clockwise on screen.
    glFrontFace(GL_CW);
    drawMeshes(world, viewProjection, view, *camera);
    // Rasterizes the meshes while the interface is put together.
    glFlush();
  }

  worldQuads_.clear();
  uiQuads_.clear();
  if (camera) collectParticles(world, *camera);
  collectUi(world);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  if (camera) {
    collectTextMeshes(world);
    // Particles, text and world canvases: tested against the scene, hiding nothing.
    glDepthMask(GL_FALSE);
    drawQuads(worldQuads_, viewProjection);
    glDepthMask(GL_TRUE);
  }
  glDisable(GL_DEPTH_TEST);
  drawQuads(uiQuads_, glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

const SpriteTile* Renderer::pictureFor(MeshDraw& d) {
  if (d.texture.empty()) return nullptr;
  const SpriteTile& tile = sprites_.tile(d.texture);
  if (!tile.texture) {
    d.texture.clear();
    return nullptr;
  }
  // A pattern repeats by the material's tiling; an atlas picture fills the face once.
  if (!tile.repeats) {
    d.uvOffset = tile.uv0;
    d.uvScale = tile.uv1 - tile.uv0;
  }
  return &tile;
}

void Renderer::drawMeshes(World& world, const mat4& viewProjection, const mat4& view, const Camera& camera) {
  draws_.clear();
  collectMeshDraws(world, draws_);
  items_.clear();
  if (draws_.empty()) return;

  // Frustum planes (inside where dot(plane, p) >= 0), from the rows of the matrix.
  vec4 planes[6];
  const mat4& m = viewProjection;
  vec4 rows[4];
  for (int i = 0; i < 4; ++i) rows[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
  for (int i = 0; i < 3; ++i) {
    planes[2 * i] = rows[3] + rows[i];
    planes[2 * i + 1] = rows[3] - rows[i];
  }
  for (vec4& p : planes) p /= std::max(glm::length(vec3(p)), 1e-12f);
  // Pixels per unit of size at distance 1, for choosing the coarse meshes.
  const float focal =
      static_cast<float>(height_) * 0.5f / std::tan(glm::radians(clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const float nearest = std::max(camera.nearClip, 1e-3f);

  for (size_t i = 0; i < draws_.size(); ++i) {
    MeshDraw& d = draws_[i];
    if (d.billboard) d.model = facingCamera(d.model, camera.transform().rotation());
    vec3 centre(d.model[3]);
    float scale =
        std::max({glm::length(vec3(d.model[0])), glm::length(vec3(d.model[1])), glm::length(vec3(d.model[2]))});
    const float grown = scale * (1 + std::max(d.bulge, 0.0f) + std::max(d.swell, 0.0f));
    const float radius = boundingRadius(d.mesh) * grown;
    if (!std::isfinite(radius) || !finite(centre)) continue;
    bool inside = true;
    for (const vec4& p : planes)
      if (glm::dot(vec3(p), centre) + p.w < -radius) inside = false;
    if (!inside) continue;
    Item it;
    it.draw = static_cast<uint32_t>(i);
    it.depth = (view * vec4(centre, 1)).z;
    const SpriteTile* picture = pictureFor(d);
    it.texture = picture ? picture->texture : 0;
    // Pictures with clear parts blend over what is behind them.
    it.transparent = d.colour.a < 1.0f || (picture && picture->seeThrough);
    it.shaped = isShaped(d);
    const float pixels = ringRadius(d.mesh) * grown * focal / std::max(it.depth, nearest);
    it.detail = 0;
    while (it.detail + 1 < kDetailLevels && pixels < kLevelBelowPixels[it.detail]) ++it.detail;
    // What one draw call shares: program, texture, whether back faces are culled and the
    // decal layer's depth bias. Mesh and level do not matter: the vertices are worked out here.
    it.batch = (it.shaped ? 1u << 31 : 0u) | (twoSided(d.mesh) ? 1u << 30 : 0u) | it.texture;
    it.layer = decalLayerOf(d);
    items_.push_back(it);
  }
  if (items_.empty()) return;

  // Opaque draws grouped into batches, nearest first within one so that the depth test
  // spares the rasterizer what they hide; see-through ones after them, farthest first, so
  // they blend over what is behind.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.transparent != b.transparent) return b.transparent;
    if (a.transparent) return std::tie(b.depth, a.draw) < std::tie(a.depth, b.draw);
    return std::tie(a.batch, a.layer, a.depth, a.draw) < std::tie(b.batch, b.layer, b.depth, b.draw);
  });
  batches_.clear();
  size_t streamVertices[2] = {0, 0}, streamIndices[2] = {0, 0};  // at most
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (i == 0 || it.transparent != items_[i - 1].transparent || it.batch != items_[i - 1].batch ||
        it.layer != items_[i - 1].layer)
      batches_.push_back({i, i, 0, 0});
    batches_.back().end = i + 1;
    const MeshData& mesh = meshFor(it);
    streamVertices[it.shaped ? 1 : 0] += mesh.vertices.size();
    streamIndices[it.shaped ? 1 : 0] += mesh.indices.size();
  }

  MeshView frame;
  frame.viewProjection = viewProjection;
  frame.viewport = {static_cast<float>(width_), static_cast<float>(height_)};
  const Light* light = Light::active(world);
  frame.toLight = normalized(light ? -light->transform().forward() : -(euler(50, -30, 0) * kForward));
  Light fallback;
  const Light& l = light ? *light : fallback;
  frame.lightColour = vec3(l.colour.r, l.colour.g, l.colour.b) * l.intensity;
  frame.ambient = {l.ambient.r, l.ambient.g, l.ambient.b};

  // Plain and shaped vertices go into separate streams, with the triangles to draw.
  void* vertices[2] = {};
  uint32_t* indices[2] = {};
  for (int s = 0; s < 2; ++s) {
    if (!streamIndices[s]) continue;
    glBindVertexArray(meshVaos_[s]);
    vertices[s] =
        meshVertices_[s].map(GL_ARRAY_BUFFER, streamVertices[s] * (s ? sizeof(ShapedVertex) : sizeof(ProjectedVertex)));
    indices[s] = static_cast<uint32_t*>(meshIndices_[s].map(GL_ELEMENT_ARRAY_BUFFER, streamIndices[s] * 4));
  }
  Projected used[2] = {{0, 0}, {0, 0}};
  for (Batch& b : batches_) {
    const int s = items_[b.begin].shaped ? 1 : 0;
    if (!vertices[s] || !indices[s]) continue;
    Projected& at = used[s];
    b.firstIndex = at.indices;
    for (size_t i = b.begin; i < b.end; ++i) {
      const MeshDraw& d = draws_[items_[i].draw];
      const MeshData& mesh = meshFor(items_[i]);
      const auto base = static_cast<uint32_t>(at.vertices);
      Projected p = s ? projector_.projectShaped(
                            mesh, d, frame,
                            {static_cast<ShapedVertex*>(vertices[s]) + at.vertices, base, indices[s] + at.indices})
                      : projector_.project(
                            mesh, d, frame,
                            {static_cast<ProjectedVertex*>(vertices[s]) + at.vertices, base, indices[s] + at.indices});
      at.vertices += p.vertices;
      at.indices += p.indices;
    }
    b.indexCount = at.indices - b.firstIndex;
  }
  bool mapped[2] = {};
  for (int s = 0; s < 2; ++s) {
    if (!vertices[s] && !indices[s]) continue;
    glBindVertexArray(meshVaos_[s]);
    glBindBuffer(GL_ARRAY_BUFFER, meshVertices_[s].id);
    // False when a buffer's storage was lost meanwhile; that stream is skipped this frame.
    bool kept = !vertices[s] || glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
    kept = (!indices[s] || glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER) == GL_TRUE) && kept;
    mapped[s] = kept && vertices[s] && indices[s];
  }
  glActiveTexture(GL_TEXTURE0);

  trianglesSinceFlush_ = 0;
  bool blending = false;
  for (const Batch& b : batches_) {
    const Item& first = items_[b.begin];
    if (!mapped[first.shaped ? 1 : 0] || !b.indexCount) continue;
    if (first.transparent && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    drawMeshBatch(b);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

const MeshData& Renderer::meshFor(const Item& item) const {
  const MeshDraw& d = draws_[item.draw];
  const int k = static_cast<int>(d.mesh);
  return d.texture.empty() ? untextured_[k][item.detail] : meshes_[k][item.detail];
}

void Renderer::drawMeshBatch(const Batch& batch) {
  const Item& item = items_[batch.begin];
  const MeshDraw& d = draws_[item.draw];
  const bool textured = !d.texture.empty();
  glUseProgram(meshPrograms_[item.shaped ? 1 : 0][textured ? 1 : 0]);
  // Back faces are mostly left out already; culling also drops those of triangles that
  // reach behind the camera, which are kept for the clipper.
  if (twoSided(d.mesh))
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  if (textured) glBindTexture(GL_TEXTURE_2D, item.texture);
  if (item.layer) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kDecalSlopeBias * static_cast<float>(item.layer),
                    kDecalDepthSteps * static_cast<float>(item.layer));
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  glBindVertexArray(meshVaos_[item.shaped ? 1 : 0]);
  for (size_t at = 0; at < batch.indexCount;) {
    // A software rasterizer starts on what it has been handed only at a flush: handed the
    // meshes in parts, its threads draw one part while this thread sets up the next.
    const size_t n = std::min(batch.indexCount - at, 3 * (kTrianglesPerFlush - trianglesSinceFlush_));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>((batch.firstIndex + at) * sizeof(uint32_t)));
    at += n;
    trianglesSinceFlush_ += n / 3;
    if (trianglesSinceFlush_ >= kTrianglesPerFlush) {
      glFlush();
      trianglesSinceFlush_ = 0;
    }
  }
}

void Renderer::drawQuads(const QuadBatch& batch, const mat4& matrix) {
  if (batch.vertices.empty()) return;
  glUseProgram(quadProgram_);
  glUniformMatrix4fv(glGetUniformLocation(quadProgram_, "uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(quadVao_);
  quadBuffer_.upload(GL_ARRAY_BUFFER, batch.vertices.data(), batch.vertices.size() * sizeof(QuadVertex));
  for (const auto& run : batch.runs) {
    glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture : whiteTexture_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
}

bool Renderer::capture(World& world, int width, int height, std::vector<unsigned char>& rgb) {
  if (width <= 0 || height <= 0) return false;
  // Drawn again off screen: the window's back buffer is gone once shown.
  resizeFrame(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  render(world, width, height);
  rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

bool Renderer::screenshot(World& world, int width, int height, const std::string& path) {
  std::vector<unsigned char> pixels;
  if (!capture(world, width, height, pixels)) {
    Log::error("screenshot " + path + ": the window has no area to capture");
    return false;
  }
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_jpg(path.c_str(), width, height, 3, pixels.data(), 90)) {
    Log::error("screenshot: cannot write " + path);
    return false;
  }
  Log::info("screenshot written to " + path);
  return true;
}

}  // namespace engine
