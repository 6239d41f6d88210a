#include "platform/render/mesh_batch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kBandFull = 2;  // past either end of [-1, 1]: no band cut
constexpr uint32_t kUnused = 0xffffffff;

bool banded(const MeshDraw& d) { return d.bandFrom > -1 || d.bandTo < 1; }

// What every vertex of one draw shares: read once per draw, not per vertex.
struct DrawConstants {
  mat4 clip;  // model to clip space
  // Normals go through N, the model's cofactor matrix: its inverse transpose times its
  // determinant, here made positive so mirrored objects keep outward normals. The light
  // falls on a normal n as dot(n, N^T toLight) / |N n|, with |N n|^2 = n . (Q n) for
  // Q = N^T N. Under uniform scale Q is a multiple of the identity and |N n| the same for
  // every n.
  vec3 toLightLocal;
  bool uniform;
  float q00, q11, q22, q01, q02, q12;
  vec3 base, lit;  // colour in the ambient light alone, and per unit of direct light
  float alpha;
  bool unlit, bothSides;
};

DrawConstants constantsFor(const MeshDraw& d, const MeshView& view) {
  DrawConstants k;
  k.clip = view.viewProjection * d.model;
  const glm::mat3 m(d.model);
  glm::mat3 a(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
  if (glm::dot(m[0], a[0]) < 0) a = -a;
  k.toLightLocal = glm::transpose(a) * view.toLight;
  const glm::mat3 q = glm::transpose(a) * a;
  k.q00 = q[0][0], k.q11 = q[1][1], k.q22 = q[2][2];
  k.q01 = 2 * q[0][1], k.q02 = 2 * q[0][2], k.q12 = 2 * q[1][2];
  const float tolerance = 1e-5f * (k.q00 + k.q11 + k.q22);
  k.uniform = k.q00 > 0 && std::abs(k.q00 - k.q11) <= tolerance && std::abs(k.q00 - k.q22) <= tolerance &&
              std::abs(k.q01) <= tolerance && std::abs(k.q02) <= tolerance && std::abs(k.q12) <= tolerance;
  if (k.uniform) k.toLightLocal /= std::sqrt(k.q00);
  const vec3 c(d.colour.r, d.colour.g, d.colour.b);
  k.unlit = d.unlit;
  k.base = k.unlit ? c : c * view.ambient;
  k.lit = c * view.lightColour;
  k.alpha = d.colour.a;
  k.bothSides = twoSided(d.mesh);
  return k;
}

inline vec4 shade(const DrawConstants& k, vec3 n) {
  if (k.unlit) return {k.base, k.alpha};
  float facing = glm::dot(n, k.toLightLocal);
  if (!k.uniform) {
    const float lengthSquared = k.q00 * n.x * n.x + k.q11 * n.y * n.y + k.q22 * n.z * n.z + k.q01 * n.x * n.y +
                                k.q02 * n.x * n.z + k.q12 * n.y * n.z;
    facing = lengthSquared > 0 ? facing / std::sqrt(lengthSquared) : 0;
  }
  const float diffuse = k.bothSides ? std::abs(facing) : std::max(facing, 0.0f);
  return {k.base + k.lit * diffuse, k.alpha};
}

inline vec4 toClip(const mat4& m, vec3 p) { return m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]; }

// Pixel centres sit at k + 0.5. The margin keeps what the rasterizer's snapping to
// sub-pixel steps could still move onto a centre. Called with lo >= -1, so the shifted
// values are positive and truncation floors them.
constexpr float kSnapMargin = 1.0f / 64;
inline bool missesCentres(float lo, float hi) {
  return static_cast<int>(lo + (1.5f - kSnapMargin)) == static_cast<int>(hi + (1.5f + kSnapMargin));
}

inline bool canShow(const MeshProjector::Placed& a, const MeshProjector::Placed& b, const MeshProjector::Placed& c,
                    bool bothSides, vec2 viewport) {
  if (!(a.ahead && b.ahead && c.ahead)) return true;
  const vec2 ab = b.window - a.window, ac = c.window - a.window;
  const float area = ab.x * ac.y - ab.y * ac.x;
  // Meshes wind counter-clockwise about their outward normals; the left-handed world
  // seen through the camera turns front faces clockwise on screen.
  if (!(area < 0 || (bothSides && area > 0))) return false;
  const vec2 lo = glm::min(a.window, glm::min(b.window, c.window));
  const vec2 hi = glm::max(a.window, glm::max(b.window, c.window));
  if (!(hi.x >= 0 && hi.y >= 0 && lo.x <= viewport.x && lo.y <= viewport.y)) return false;
  // Clamped to just past the edges, which keeps the answer and the numbers small.
  return !missesCentres(std::max(lo.x, -1.0f), std::min(hi.x, viewport.x + 1)) &&
         !missesCentres(std::max(lo.y, -1.0f), std::min(hi.y, viewport.y + 1));
}

}  // namespace

bool isShaped(const MeshDraw& d) { return d.bulge != 0 || d.swell != 0 || banded(d); }

bool twoSided(Mesh kind) { return kind == Mesh::quad || kind == Mesh::plane; }

// Places the vertices, keeps the triangles that can show and hands each vertex they use,
// once, to `emit(meshIndex, clip, slot)`, which writes it at that output slot.
template <class Place, class Emit>
Projected MeshProjector::keepVisible(const MeshData& mesh, bool bothSides, const MeshView& view, uint32_t base,
                                     uint32_t* indices, Place&& place, Emit&& emit) {
  const size_t n = mesh.vertices.size();
  placed_.resize(n);
  slot_.assign(n, kUnused);
  const vec2 half = view.viewport * 0.5f;
  for (size_t i = 0; i < n; ++i) {
    Placed& p = placed_[i];
    p.clip = place(i);
    p.ahead = p.clip.w > 1e-6f;
    if (p.ahead) {
      const float k = 1 / p.clip.w;
      p.window = {(p.clip.x * k + 1) * half.x, (p.clip.y * k + 1) * half.y};
    }
  }
  uint32_t used = 0;
  uint32_t* out = indices;
  const std::vector<uint16_t>& tri = mesh.indices;
  for (size_t t = 0; t + 2 < tri.size(); t += 3) {
    const uint16_t a = tri[t], b = tri[t + 1], c = tri[t + 2];
    if (a >= n || b >= n || c >= n || !canShow(placed_[a], placed_[b], placed_[c], bothSides, view.viewport)) continue;
    for (uint16_t v : {a, b, c}) {
      if (slot_[v] == kUnused) {
        emit(v, placed_[v].clip, used);
        slot_[v] = used++;
      }
      *out++ = base + slot_[v];
    }
  }
  return {used, static_cast<size_t>(out - indices)};
}

Projected MeshProjector::project(const MeshData& mesh, const MeshDraw& d, const MeshView& view,
                                 const MeshOutput<ProjectedVertex>& out) {
  const DrawConstants k = constantsFor(d, view);
  return keepVisible(
      mesh, k.bothSides, view, out.base, out.indices,
      [&](size_t i) { return toClip(k.clip, mesh.vertices[i].position); },
      [&](size_t i, const vec4& clip, uint32_t at) {
        const MeshVertex& v = mesh.vertices[i];
        out.vertices[at] = {clip, shade(k, v.normal), v.uv * d.uvScale + d.uvOffset};
      });
}

Projected MeshProjector::projectShaped(const MeshData& mesh, const MeshDraw& d, const MeshView& view,
                                       const MeshOutput<ShapedVertex>& out) {
  const DrawConstants k = constantsFor(d, view);
  const int axis = std::clamp(mesh.bandAxis, 0, 2);
  const float halfExtent = mesh.halfExtent > 0 ? mesh.halfExtent : 1;
  const vec2 range = banded(d) ? vec2(d.bandFrom, d.bandTo) : vec2(-kBandFull, kBandFull);
  auto along = [&](size_t i) { return std::clamp(mesh.vertices[i].position[axis] / halfExtent, -1.0f, 1.0f); };
  return keepVisible(
      mesh, k.bothSides, view, out.base, out.indices,
      [&](size_t i) {
        vec3 p = mesh.vertices[i].position;
        const float t = along(i);
        // Blend shapes: a bulge widens the middle, a swell the lower half.
        const float grow = std::max(0.0f, 1 + d.bulge * (1 - t * t) + d.swell * (0.5f - 0.5f * t));
        for (int j = 0; j < 3; ++j)
          if (j != axis) p[j] *= grow;
        return toClip(k.clip, p);
      },
      [&](size_t i, const vec4& clip, uint32_t at) {
        const MeshVertex& v = mesh.vertices[i];
        out.vertices[at] = {{clip, shade(k, v.normal), v.uv * d.uvScale + d.uvOffset}, along(i), range};
      });
}

}  // namespace engine
