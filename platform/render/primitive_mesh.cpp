#include "platform/render/primitive_mesh.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;

struct Builder {
  MeshData m;
  int slices;  // around the y axis
  int stacks;  // pole to pole of a sphere

  uint16_t next() const { return static_cast<uint16_t>(m.vertices.size()); }
  float sliceAt(int s) const { return static_cast<float>(s) / static_cast<float>(slices); }

  // A flat quad a, a+u, a+u+v, a+v; its normal is u x v. Texture x runs along u, or along
  // v when `vAcross` is set (faces whose u edge points up).
  void quad(vec3 a, vec3 u, vec3 v, bool vAcross = false) {
    vec3 n = glm::normalize(glm::cross(u, v));
    vec2 du = vAcross ? vec2(0, 1) : vec2(1, 0);
    vec2 dv = vAcross ? vec2(1, 0) : vec2(0, 1);
    uint16_t i = next();
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({a + u, n, du});
    m.vertices.push_back({a + u + v, n, du + dv});
    m.vertices.push_back({a + v, n, dv});
    m.indices.insert(m.indices.end(), {i, uint16_t(i + 1), uint16_t(i + 2), i, uint16_t(i + 2), uint16_t(i + 3)});
  }

  // A grid of rings around y: ring r has vertexAt(r, s) for s in [0, slices]. Faces point
  // away from the axis when the rings run upwards.
  template <class F>
  void rings(int count, F&& vertexAt) {
    uint16_t base = next();
    for (int r = 0; r < count; ++r)
      for (int s = 0; s <= slices; ++s) m.vertices.push_back(vertexAt(r, s));
    const int row = slices + 1;
    auto at = [&](int r, int s) { return static_cast<uint16_t>(base + r * row + s); };
    for (int r = 0; r + 1 < count; ++r)
      for (int s = 0; s < slices; ++s) {
        // The angle grows from +z toward +x: side then up winds around the outward normal.
        triangle(at(r, s), at(r, s + 1), at(r + 1, s));
        triangle(at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
      }
  }

  // Leaves out the collapsed triangles at a sphere's poles.
  void triangle(uint16_t a, uint16_t b, uint16_t c) {
    const vec3 &pa = m.vertices[a].position, &pb = m.vertices[b].position, &pc = m.vertices[c].position;
    if (glm::length(glm::cross(pb - pa, pc - pa)) < 1e-6f) return;
    m.indices.insert(m.indices.end(), {a, b, c});
  }

  static vec3 around(float angle) { return {std::sin(angle), 0, std::cos(angle)}; }

  // A sphere band from latitude lat0 to lat1 (radians, -pi/2 at the bottom) centred at cy.
  void sphereBand(float radius, float cy, float lat0, float lat1, int bandStacks) {
    rings(bandStacks + 1, [&](int r, int s) {
      float t = static_cast<float>(r) / static_cast<float>(bandStacks);
      float lat = lat0 + (lat1 - lat0) * t;
      vec3 n = around(2 * kPi * sliceAt(s)) * std::cos(lat) + vec3(0, std::sin(lat), 0);
      return MeshVertex{n * radius + vec3(0, cy, 0), n, {sliceAt(s), t}};
    });
  }

  // The side of a tube of radius 0.5 from y0 to y1.
  void tube(float y0, float y1) {
    rings(2, [&](int r, int s) {
      vec3 n = around(2 * kPi * sliceAt(s));
      return MeshVertex{n * 0.5f + vec3(0, r == 0 ? y0 : y1, 0), n, {sliceAt(s), static_cast<float>(r)}};
    });
  }

  // A fan from the rim's first point: two triangles fewer than one from the centre.
  void disc(float radius, float y, bool up) {
    vec3 n{0, up ? 1.0f : -1.0f, 0};
    uint16_t first = next();
    for (int s = 0; s < slices; ++s) {
      vec3 d = around(2 * kPi * sliceAt(s));
      m.vertices.push_back({d * radius + vec3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f}});
    }
    for (int s = 1; s + 1 < slices; ++s) {
      auto a = static_cast<uint16_t>(first + s), b = static_cast<uint16_t>(first + s + 1);
      if (up)
        m.indices.insert(m.indices.end(), {first, a, b});
      else
        m.indices.insert(m.indices.end(), {first, b, a});
    }
  }
};
}  // namespace

MeshData buildPrimitive(Mesh mesh, int detail) {
  // Slices in fours keep the extents exact along x and z; the coarsest level, for things a
  // few pixels across, gives that up for half the triangles.
  static constexpr int kSlices[kDetailLevels] = {20, 12, 8, 6}, kStacks[kDetailLevels] = {12, 6, 4, 3};
  detail = detail < 0 ? 0 : detail >= kDetailLevels ? kDetailLevels - 1 : detail;
  Builder b{{}, kSlices[detail], kStacks[detail]};
  switch (mesh) {
    case Mesh::cube: {
      const float h = 0.5f;
      b.quad({-h, -h, -h}, {0, 1, 0}, {1, 0, 0}, true);  // front, -z
      b.quad({h, -h, h}, {0, 1, 0}, {-1, 0, 0}, true);   // back, +z
      b.quad({-h, -h, h}, {0, 1, 0}, {0, 0, -1}, true);  // left, -x
      b.quad({h, -h, -h}, {0, 1, 0}, {0, 0, 1}, true);   // right, +x
      b.quad({-h, h, -h}, {0, 0, 1}, {1, 0, 0}, true);   // top, +y
      b.quad({-h, -h, -h}, {1, 0, 0}, {0, 0, 1});        // bottom, -y
      break;
    }
    case Mesh::sphere:
      b.sphereBand(0.5f, 0, -kPi / 2, kPi / 2, b.stacks);
      break;
    case Mesh::cylinder:
      b.tube(-1, 1);
      b.disc(0.5f, 1, true);
      b.disc(0.5f, -1, false);
      b.m.halfExtent = 1;
      break;
    case Mesh::capsule:
      b.sphereBand(0.5f, -0.5f, -kPi / 2, 0, (b.stacks + 1) / 2);
      b.tube(-0.5f, 0.5f);
      b.sphereBand(0.5f, 0.5f, 0, kPi / 2, (b.stacks + 1) / 2);
      b.m.halfExtent = 1;
      break;
    case Mesh::plane:
      b.quad({-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, true);
      b.m.bandAxis = 2;
      b.m.halfExtent = 5;
      break;
    case Mesh::quad:
      b.quad({-0.5f, -0.5f, 0}, {0, 1, 0}, {1, 0, 0}, true);
      break;
  }
  return std::move(b.m);
}

float ringRadius(Mesh mesh) {
  switch (mesh) {
    case Mesh::sphere:
    case Mesh::cylinder:
    case Mesh::capsule:
      return 0.5f;
    case Mesh::cube:
    case Mesh::plane:
    case Mesh::quad:
      return 0;
  }
  return 0;
}

MeshData withoutTextureSeams(const MeshData& mesh) {
  // Seam and pole copies are the same point up to rounding in the angles.
  constexpr float kSame = 1e-5f;
  auto same = [](vec3 a, vec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), vec3(kSame))); };
  MeshData out;
  out.bandAxis = mesh.bandAxis;
  out.halfExtent = mesh.halfExtent;
  std::vector<uint16_t> merged(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const MeshVertex& v = mesh.vertices[i];
    size_t j = 0;
    while (j < out.vertices.size() &&
           !(same(out.vertices[j].position, v.position) && same(out.vertices[j].normal, v.normal)))
      ++j;
    if (j == out.vertices.size()) out.vertices.push_back(v);
    merged[i] = static_cast<uint16_t>(j);
  }
  out.indices.reserve(mesh.indices.size());
  for (uint16_t i : mesh.indices) out.indices.push_back(merged[i]);
  return out;
}

float boundingRadius(Mesh mesh) {
  switch (mesh) {
    case Mesh::cube:
      return 0.8661f;
    case Mesh::sphere:
      return 0.5f;
    case Mesh::cylinder:
      return 1.1181f;
    case Mesh::capsule:
      return 1.0f;
    case Mesh::plane:
      return 7.0711f;
    case Mesh::quad:
      return 0.7072f;
  }
  return 1;
}

}  // namespace engine
