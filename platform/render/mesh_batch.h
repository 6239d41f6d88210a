#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/primitive_mesh.h"

namespace engine {

// What the frame's mesh vertices are seen through and lit by.
struct MeshView {
  mat4 viewProjection{1};
  vec2 viewport{1, 1};        // pixels
  vec3 toLight{0, 1, 0};      // unit
  vec3 lightColour{1, 1, 1};  // times intensity
  vec3 ambient{0, 0, 0};
};

// A mesh vertex ready for the rasterizer: in clip space, lit, with its texture point.
struct ProjectedVertex {
  vec4 clip;
  vec4 colour;
  vec2 uv;
};

// With the place along the band axis (-1 to 1) and the band this draw keeps of it.
struct ShapedVertex {
  ProjectedVertex v;
  float band;
  vec2 bandRange;
};

// True when the draw deforms its mesh or keeps only a band of it.
bool isShaped(const MeshDraw& d);
// Flat meshes show from both sides; the others are closed and show their outside.
bool twoSided(Mesh kind);

// Where one draw's output goes: vertices from `vertices` on, numbered from `base` in the
// indices written from `indices` on.
template <class Vertex>
struct MeshOutput {
  Vertex* vertices;
  uint32_t base;
  uint32_t* indices;
};

struct Projected {
  size_t vertices = 0, indices = 0;  // written
};

// Transforms and lights draws on the CPU, keeping only the triangles that can show:
// facing the camera (both sides of flat meshes), on screen and covering a pixel centre.
// Triangles reaching behind the camera are kept for the clipper. Of the mesh's vertices
// only those the kept triangles use are written, at most mesh.vertices.size(), with as
// many indices as the mesh has at most. Lighting is per vertex, two-sided for flat
// meshes; unlit draws keep their colour.
//
// A software rasterizer pays dearly for per-object data gathered per vertex in a shader
// and for every triangle it sets up, culled or not; this reads an object's data once and
// hands on only what can be seen.
class MeshProjector {
 public:
  Projected project(const MeshData& mesh, const MeshDraw& d, const MeshView& view,
                    const MeshOutput<ProjectedVertex>& out);
  // With the blend-shape deformation and the band cut of the draw.
  Projected projectShaped(const MeshData& mesh, const MeshDraw& d, const MeshView& view,
                          const MeshOutput<ShapedVertex>& out);

  // A vertex's place in clip space and, when in front of the camera, in window pixels.
  struct Placed {
    vec4 clip;
    vec2 window;
    bool ahead;
  };

 private:
  template <class Place, class Emit>
  Projected keepVisible(const MeshData& mesh, bool bothSides, const MeshView& view, uint32_t base, uint32_t* indices,
                        Place&& place, Emit&& emit);

  std::vector<Placed> placed_;
  std::vector<uint32_t> slot_;  // mesh vertex -> output slot
};

}  // namespace engine
