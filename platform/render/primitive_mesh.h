#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

struct MeshVertex {
  vec3 position;
  vec3 normal;
  vec2 uv;
};

// Triangles wind counter-clockwise around their outward normal.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
  // Material bands and blend-shape deformation run along this axis (0 x, 1 y, 2 z),
  // over [-halfExtent, halfExtent].
  int bandAxis = 1;
  float halfExtent = 0.5f;
};

// Round meshes come in levels of detail: 0 is the finest, higher levels have fewer
// segments, for things small on screen. Flat meshes are the same at every level.
inline constexpr int kDetailLevels = 4;
MeshData buildPrimitive(Mesh mesh, int detail = 0);
// The radius of a sphere about the origin that holds the mesh.
float boundingRadius(Mesh mesh);
// The radius of the mesh's round cross-section, which sets how many segments it needs on
// screen; 0 for meshes without one.
float ringRadius(Mesh mesh);
// The mesh with vertices that differ only in their texture point merged into one: the
// same surface for draws without a texture, from fewer vertices.
MeshData withoutTextureSeams(const MeshData& mesh);
inline constexpr int kMeshKinds = 6;

}  // namespace engine
