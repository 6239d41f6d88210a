#pragma once
// Voxelising the scene's shapes into a Detour mesh. Internal to platform/nav.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_mesh.h"

class dtNavMesh;
struct rcConfig;
struct rcPolyMesh;
struct rcPolyMeshDetail;

namespace engine {

// A solid volume in world space. Boxes may be turned; spheres and capsules are round.
struct NavShape {
  enum class Kind { box, sphere, capsule };
  Kind kind = Kind::box;
  vec3 center{0};             // box and sphere
  quat rotation{1, 0, 0, 0};  // box
  vec3 halfSize{0.5f};        // box
  vec3 a{0}, b{0};            // capsule segment
  float radius = 0.5f;        // sphere and capsule
};

struct NavBuildInput {
  std::vector<NavShape> surfaces;       // their upward faces are walkable
  std::vector<NavShape> obstacles;      // never walkable
  std::vector<vec3> obstacleTriangles;  // three corners each (mesh colliders)
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBuildResult {
  NavMeshPtr mesh;
  std::string problem;  // why there is no mesh
  bool fault = false;   // the problem is a build failure, not an empty input
  float cellSize = 0;   // the cell size used (raised for very large areas)
};

NavBuildResult buildNavMesh(const NavBuildInput& input, const NavBuildSettings& settings);

// The steps shared with plain Recast builds: the voxel settings for a cell size (bounds and
// grid size are the caller's), and the Detour mesh made of the polygons (null if refused).
void recastConfig(const NavBuildSettings& settings, float cellSize, rcConfig& cfg);
NavMeshPtr detourMesh(rcPolyMesh& polygons, const rcPolyMeshDetail& detail, const NavBuildSettings& settings,
                      const rcConfig& cfg);

}  // namespace engine
