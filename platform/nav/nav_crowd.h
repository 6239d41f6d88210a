#pragma once
// The Detour state behind NavMeshWorld. Internal to platform/nav.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_build.h"
#include "platform/nav/nav_mesh.h"

namespace engine {

struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Agents up to this radius find all their neighbours; larger ones still work, less smoothly.
inline constexpr float kCrowdMaxAgentRadius = 2.0f;
inline constexpr int kCrowdInitialCapacity = 512;
// Arrival within this distance counts even with a stopping distance of 0: the crowd's
// steering slows down towards the end and would otherwise creep for a long time.
inline constexpr float kArrivalTolerance = 0.05f;
// Seconds without getting closer on the last stretch before an agent gives up the rest.
inline constexpr float kStallTime = 0.5f;

// The crowd configuration shared by the engine and the benchmark's bare baseline.
void configureCrowd(dtCrowd& crowd);
dtCrowdAgentParams crowdParams(float radius, float height, float acceleration, float speed, bool avoid);

struct NavMeshWorld::Impl {
  World* world = nullptr;
  NavMeshWorld* owner = nullptr;
  // Made before its world's scene was built: the mesh is built when first needed.
  bool stale = true;
  NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  int capacity = kCrowdInitialCapacity;
  vec3 boundsMin{0}, boundsMax{0};
  std::vector<NavMeshAgent*> agents;
  bool noMeshWarned = false;

  // Builds from the scene's surfaces, or from those under `roots`.
  bool build(const std::vector<GameObject*>* roots);
  void ensureBuilt();
  void setMesh(NavMeshPtr newMesh, bool warn);
  bool nearest(vec3 p, dtPolyRef& ref, vec3& out) const;
  const dtQueryFilter* filter() const { return crowd->getFilter(0); }

  void add(NavMeshAgent& a);
  void remove(NavMeshAgent& a);
  // Places or lifts the agent to match whether it is switched on and shown.
  void sync(NavMeshAgent& a);
  void rebindAll(bool warn);
  void place(NavMeshAgent& a);
  void unplace(NavMeshAgent& a);
  void moveTo(NavMeshAgent& a, dtPolyRef ref, vec3 point);
  void clearPath(NavMeshAgent& a);
  void requestPath(NavMeshAgent& a);
  bool setDestination(NavMeshAgent& a, vec3 target);
  // Stands the agent still at once, without a path.
  void halt(NavMeshAgent& a);
  void pushParams(NavMeshAgent& a);
  void writePose(NavMeshAgent& a, vec3 meshPoint);
  float remaining(const NavMeshAgent& a) const;
  void warnNoMesh(const NavMeshAgent& a);
  void approach(NavMeshAgent& a, const dtCrowdAgent& ag, float dt);
  void update(float dt);
};

// Moves the end of a crowd agent's current path to a nearby target instead of searching
// anew, so that targets set every frame keep a full path; false when a new search is needed.
bool moveCrowdTarget(dtCrowd& crowd, dtNavMeshQuery& query, int idx, dtPolyRef ref, const float* pos);

// Arrival and the last stretch of a crowd agent's path; `reach` is the distance that counts as
// there, `gap` gets the path length left.
enum class Approach { walking, avoidanceChanged, arrived };
Approach approachGoal(const dtCrowdAgent& ag, NavApproach& state, float reach, float radius, bool canStall, float dt,
                      float& gap);

// The path length left to the end of the agent's corridor from the corners the crowd keeps;
// `complete` tells whether those corners reach the end.
float cornerDistance(const dtCrowdAgent& ag, bool& complete);

NavBuildInput collectSceneGeometry(World& world, const std::vector<GameObject*>* surfaceRoots);

}  // namespace engine
