#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/world.h"

namespace engine {

class NavMeshAgent;

// Marks its object as walkable ground: the top of a box given in the object's local space
// (the default unit box matches a cube primitive scaled to the ground's size).
class NavSurface : public Component {
 public:
  vec3 center{0};
  vec3 size{1};
};

// How the mesh is voxelised and which agent it is carved for. Distances in metres.
struct NavBuildSettings {
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  float agentRadius = 0.5f;  // walkable area keeps this far from walls and obstacles
  float agentHeight = 2.0f;  // clearance needed under overhangs
  float maxClimb = 0.4f;     // step height
  float maxSlope = 45.0f;    // degrees
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;  // cells
  int minRegionArea = 64;               // cells; smaller islands are dropped
  int mergeRegionArea = 400;            // cells
  float detailSampleDistance = 6.0f;    // cells
  float detailSampleMaxError = 1.0f;    // cell heights
};

// The world's navigation mesh and its agents. Built from the scene's enabled NavSurface boxes
// when a scene loads; solid static colliders carve obstacles out of it.
class NavMeshWorld : public Service {
 public:
  explicit NavMeshWorld(World& world);
  ~NavMeshWorld() override;

  // Builds a new mesh from the NavSurface boxes on these objects (and their children), at
  // once; every enabled agent is placed on it where its object stands and keeps its
  // destination. With no usable surface the world is left without a mesh.
  bool rebuild(const std::vector<GameObject*>& surfaces);
  bool hasMesh() const;
  // The closest point of the mesh, however far away; none without a mesh.
  std::optional<vec3> nearestPoint(vec3 p) const;

  const NavBuildSettings& settings() const { return settings_; }
  // Used by the next build; settings out of range are refused with a log line.
  void setSettings(const NavBuildSettings& s);

  void agentsStep(World& world, float dt) override;
  void sceneLoaded(World& world) override;
  void sceneUnloaded(World& world) override;

  struct Impl;

 private:
  friend class NavMeshAgent;
  NavBuildSettings settings_;
  std::unique_ptr<Impl> impl_;
};

// Game-facing navigation of the current world.
struct NavMesh {
  static bool rebuild(const std::vector<GameObject*>& surfaces);
};

}  // namespace engine
