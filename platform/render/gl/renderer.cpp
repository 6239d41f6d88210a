#include "platform/render/gl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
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

// Meshes are drawn in chunks: the vertex buffer holds COPIES copies of the mesh, each
// tagged with its copy number, and a uniform block holds one instance per copy. The
// software rasterizer pays per instance of an instanced draw; this way it pays per chunk.
// SHAPED adds blend-shape deformation and material bands; the discard it needs costs the
// software rasterizer its early depth test, so plain meshes go without.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aCopy;
struct Instance {
  mat4 model;
  vec4 colour;
  vec4 shape;  // bulge, swell, band from, band to
};
layout(std140) uniform Instances {
  Instance uInstances[COPIES];
};
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform bool uUnlit;
uniform bool uTwoSided;
out vec4 vColour;
out vec2 vUv;
#ifdef SHAPED
uniform int uBandAxis;
uniform float uHalfExtent;
out float vBand;
flat out vec2 vBandRange;
#endif
void main() {
  Instance instance = uInstances[int(aCopy)];
  mat4 model = instance.model;
  vec3 p = aPosition;
#ifdef SHAPED
  float t = clamp(p[uBandAxis] / uHalfExtent, -1.0, 1.0);
  // Blend shapes: a bulge widens the middle, a swell the lower half.
  float grow = max(0.0, 1.0 + instance.shape.x * (1.0 - t * t) + instance.shape.y * (0.5 - 0.5 * t));
  vec3 across = vec3(grow);
  across[uBandAxis] = 1.0;
  p *= across;
  vBand = t;
  vBandRange = instance.shape.zw;
#endif
  // Lit per vertex: every extra value handed to the fragments costs the software
  // rasterizer's triangle set-up. The normal goes through the inverse transpose of
  // rotation * scale, without inverting a matrix.
  vColour = instance.colour;
  if (!uUnlit) {
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 inverseSquares = 1.0 / max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-12));
    vec3 n = normalize(mat3(model) * (aNormal * inverseSquares));
    float facing = dot(n, uToLight);
    float diffuse = uTwoSided ? abs(facing) : max(facing, 0.0);
    vColour.rgb *= uAmbient + uLightColour * diffuse;
  }
  vUv = aUv;
  gl_Position = uViewProjection * (model * vec4(p, 1.0));
}
)";

const char* kMeshFragment = R"(
precision mediump float;
in vec4 vColour;
in vec2 vUv;
#ifdef SHAPED
in float vBand;
flat in vec2 vBandRange;
#endif
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColour;
void main() {
#ifdef SHAPED
  if (vBand < vBandRange.x || vBand >= vBandRange.y) discard;
#endif
  fragColour = vColour * texture(uTexture, vUv);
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

vec4 toVec4(Colour c) { return {c.r, c.g, c.b, c.a}; }

constexpr float kBandFull = 2;  // past either end of [-1, 1]: no band cut
// Round meshes smaller than these on screen (bounding radius, pixels) use fewer segments.
constexpr float kCoarseBelowPixels = 32;
constexpr float kTinyBelowPixels = 12;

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
  for (auto& levels : meshes_)
    for (auto& m : levels) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vertices);
      glDeleteBuffers(1, &m.indices);
    }
  GLuint buffers[] = {instanceBuffer_.id, quadBuffer_.id};
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteTextures(1, &whiteTexture_);
  for (auto& [name, id] : textures_)
    if (id) glDeleteTextures(1, &id);
  glDeleteFramebuffers(1, &frameBuffer_);
  glDeleteRenderbuffers(1, &colourBuffer_);
  glDeleteRenderbuffers(1, &depthBuffer_);
  for (GLuint p : meshPrograms_) glDeleteProgram(p);
  glDeleteProgram(quadProgram_);
}

bool Renderer::init(const std::string& fontFolder, std::string& error) {
  if (!font_.load(fontFolder, error)) return false;
  const std::string copies = "#define COPIES " + std::to_string(kCopies) + "\n";
  meshPrograms_[0] = gpu::program(kMeshVertex, kMeshFragment, error, copies.c_str());
  if (meshPrograms_[0])
    meshPrograms_[1] = gpu::program(kMeshVertex, kMeshFragment, error, (copies + "#define SHAPED 1\n").c_str());
  if (meshPrograms_[1]) quadProgram_ = gpu::program(kQuadVertex, kQuadFragment, error);
  if (!quadProgram_) return false;

  glGenBuffers(1, &instanceBuffer_.id);
  GLint align = 256;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
  align = std::max(align, 1);
  const size_t chunkBytes = kCopies * sizeof(Instance);
  chunkStride_ =
      (chunkBytes + static_cast<size_t>(align) - 1) / static_cast<size_t>(align) * static_cast<size_t>(align);
  struct CopyVertex {
    MeshVertex v;
    float copy;
  };
  for (int k = 0; k < kMeshKinds; ++k)
    for (int detail = 0; detail < kDetailLevels; ++detail) {
      MeshData data = buildPrimitive(static_cast<Mesh>(k), detail);
      GpuMesh& m = meshes_[k][detail];
      m.indicesPerCopy = static_cast<GLsizei>(data.indices.size());
      m.bandAxis = data.bandAxis;
      m.halfExtent = data.halfExtent;
      std::vector<CopyVertex> vertices;
      std::vector<uint16_t> indices;
      for (int c = 0; c < kCopies; ++c) {
        auto base = static_cast<uint16_t>(vertices.size());
        for (const MeshVertex& v : data.vertices) vertices.push_back({v, static_cast<float>(c)});
        for (uint16_t i : data.indices) indices.push_back(static_cast<uint16_t>(base + i));
      }
      glGenVertexArrays(1, &m.vao);
      glBindVertexArray(m.vao);
      glGenBuffers(1, &m.vertices);
      glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CopyVertex)), vertices.data(),
                   GL_STATIC_DRAW);
      glGenBuffers(1, &m.indices);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                   GL_STATIC_DRAW);
      const auto stride = static_cast<GLsizei>(sizeof(CopyVertex));
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CopyVertex, copy)));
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

  for (GLuint p : meshPrograms_) {
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
    glUniformBlockBinding(p, glGetUniformBlockIndex(p, "Instances"), 0);
  }
  glUseProgram(quadProgram_);
  glUniform1i(glGetUniformLocation(quadProgram_, "uTexture"), 0);
  glUseProgram(0);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL set-up failed with error " + std::to_string(e);
    return false;
  }
  return true;
}

GLuint Renderer::texture(const std::string& name) {
  if (name.empty()) return whiteTexture_;
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second ? it->second : whiteTexture_;
  GLuint id = 0;
  // Names are files relative to the working folder, with or without an image extension.
  for (const std::string& path : {name, "assets/" + name, "assets/" + name + ".png", "assets/" + name + ".jpg"}) {
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) continue;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Image rows run top down; texture coordinates run bottom up.
    std::vector<unsigned char> flipped(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
      std::copy_n(pixels + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4, static_cast<size_t>(w) * 4,
                  flipped.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4);
    stbi_image_free(pixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    break;
  }
  if (!id) Log::info("no image for texture \"" + name + "\"; drawn in its colour only");
  textures_[name] = id;
  return id ? id : whiteTexture_;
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
    const MeshDraw& d = draws_[i];
    vec3 centre(d.model[3]);
    float scale =
        std::max({glm::length(vec3(d.model[0])), glm::length(vec3(d.model[1])), glm::length(vec3(d.model[2]))});
    float radius = boundingRadius(d.mesh) * scale * (1 + std::max(d.bulge, 0.0f) + std::max(d.swell, 0.0f));
    if (!std::isfinite(radius) || !finite(centre)) continue;
    bool inside = true;
    for (const vec4& p : planes)
      if (glm::dot(vec3(p), centre) + p.w < -radius) inside = false;
    if (!inside) continue;
    Item it;
    it.draw = static_cast<uint32_t>(i);
    it.depth = (view * vec4(centre, 1)).z;
    it.transparent = d.colour.a < 1.0f;
    it.shaped = d.bulge != 0 || d.swell != 0 || d.bandFrom > -1 || d.bandTo < 1;
    float pixels = radius * focal / std::max(it.depth, nearest);
    it.detail = static_cast<uint8_t>(pixels < kTinyBelowPixels ? 2 : pixels < kCoarseBelowPixels ? 1 : 0);
    items_.push_back(it);
  }
  if (items_.empty()) return;

  // Opaque draws grouped into batches; see-through ones after them, farthest first, so
  // they blend over what is behind.
  auto key = [&](const Item& a, const Item& b) {
    const MeshDraw &da = draws_[a.draw], &db = draws_[b.draw];
    return std::tie(a.shaped, da.mesh, a.detail, da.unlit) < std::tie(b.shaped, db.mesh, b.detail, db.unlit) ||
           (std::tie(a.shaped, da.mesh, a.detail, da.unlit) == std::tie(b.shaped, db.mesh, b.detail, db.unlit) &&
            da.texture < db.texture);
  };
  std::stable_sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
    if (a.transparent != b.transparent) return b.transparent;
    if (a.transparent) return a.depth > b.depth;
    return key(a, b);
  });
  // Batches of equal draws, each cut into chunks of kCopies that start at a chunk boundary
  // of the uniform data.
  batches_.clear();
  for (size_t i = 0; i < items_.size();) {
    size_t end = i + 1;
    while (end < items_.size() && items_[end].transparent == items_[i].transparent && !key(items_[i], items_[end]) &&
           !key(items_[end], items_[i]))
      ++end;
    batches_.push_back({i, end});
    i = end;
  }
  const size_t perChunk = chunkStride_ / sizeof(Instance);
  size_t chunks = 0;
  for (const Batch& b : batches_) chunks += (b.end - b.begin + kCopies - 1) / kCopies;
  instances_.assign(chunks * perChunk, Instance{mat4(0), vec4(0), vec4(0)});
  size_t at = 0;
  for (const Batch& b : batches_)
    for (size_t i = b.begin; i < b.end; ++i) {
      if (i > b.begin && (i - b.begin) % kCopies == 0) at = (at + perChunk - 1) / perChunk * perChunk;
      const MeshDraw& d = draws_[items_[i].draw];
      bool banded = d.bandFrom > -1 || d.bandTo < 1;
      instances_[at++] = {d.model,
                          toVec4(d.colour),
                          {d.bulge, d.swell, banded ? d.bandFrom : -kBandFull, banded ? d.bandTo : kBandFull}};
      if (i + 1 == b.end) at = (at + perChunk - 1) / perChunk * perChunk;
    }
  instanceBuffer_.upload(GL_UNIFORM_BUFFER, instances_.data(), instances_.size() * sizeof(Instance));

  const Light* light = Light::active(world);
  vec3 toLight = light ? -light->transform().forward() : -(euler(50, -30, 0) * kForward);
  Light fallback;
  const Light& l = light ? *light : fallback;
  vec3 lightColour = vec3(l.colour.r, l.colour.g, l.colour.b) * l.intensity;
  for (GLuint p : meshPrograms_) {
    glUseProgram(p);
    glUniformMatrix4fv(glGetUniformLocation(p, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(glGetUniformLocation(p, "uToLight"), 1, glm::value_ptr(normalized(toLight)));
    glUniform3fv(glGetUniformLocation(p, "uLightColour"), 1, glm::value_ptr(lightColour));
    glUniform3f(glGetUniformLocation(p, "uAmbient"), l.ambient.r, l.ambient.g, l.ambient.b);
  }
  glActiveTexture(GL_TEXTURE0);

  bool blending = false;
  size_t chunk = 0;
  for (const Batch& b : batches_) {
    const Item& first = items_[b.begin];
    if (first.transparent && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    chunk = drawMeshBatch(b, chunk);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

size_t Renderer::drawMeshBatch(const Batch& batch, size_t chunk) {
  const Item& item = items_[batch.begin];
  const MeshDraw& d = draws_[item.draw];
  const GpuMesh& m = meshes_[static_cast<int>(d.mesh)][item.detail];
  GLuint program = meshPrograms_[item.shaped ? 1 : 0];
  glUseProgram(program);
  // Flat meshes show from both sides.
  const bool twoSided = d.mesh == Mesh::quad || d.mesh == Mesh::plane;
  if (twoSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  glUniform1i(glGetUniformLocation(program, "uTwoSided"), twoSided ? 1 : 0);
  if (item.shaped) {
    glUniform1i(glGetUniformLocation(program, "uBandAxis"), m.bandAxis);
    glUniform1f(glGetUniformLocation(program, "uHalfExtent"), m.halfExtent);
  }
  glUniform1i(glGetUniformLocation(program, "uUnlit"), d.unlit ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, texture(d.texture));
  glBindVertexArray(m.vao);
  for (size_t left = batch.end - batch.begin; left > 0; ++chunk) {
    size_t n = std::min(left, static_cast<size_t>(kCopies));
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, instanceBuffer_.id, static_cast<GLintptr>(chunk * chunkStride_),
                      static_cast<GLsizeiptr>(kCopies * sizeof(Instance)));
    glDrawElements(GL_TRIANGLES, m.indicesPerCopy * static_cast<GLsizei>(n), GL_UNSIGNED_SHORT, nullptr);
    left -= n;
  }
  return chunk;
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

bool Renderer::screenshot(World& world, int width, int height, const std::string& path) {
  if (width <= 0 || height <= 0) {
    Log::error("screenshot " + path + ": the window has no area to capture");
    return false;
  }
  // Drawn again off screen: the window's back buffer is gone once shown.
  resizeFrame(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  render(world, width, height);
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_jpg(path.c_str(), width, height, 3, pixels.data(), 90)) {
    Log::error("screenshot: cannot write " + path);
    return false;
  }
  Log::info("screenshot written to " + path);
  return true;
}

}  // namespace engine
