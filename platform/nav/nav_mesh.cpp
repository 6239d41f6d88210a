/*
 * Keeps agents standing and walking on a Detour mesh and crowd. build gathers the scene's shapes,
 * has them made into a mesh and passes it to setMesh, which replaces mesh, query and crowd
 * together and puts the agents back. setDestination snaps a target to the mesh and asks the crowd
 * for a path; update then takes in positions written by other code, steps the crowd, checks for
 * arrival and writes poses to the transforms. An agent's slot_ is its index in the current crowd,
 * or -1 while it is off the mesh.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/nav/nav_crowd.h"

namespace engine {

namespace {
const float* fp(const vec3& v) { return &v.x; }
vec3 toVec(const float* f) { return vec3(f[0], f[1], f[2]); }
const std::string& nameOf(const NavMeshAgent& a) { return a.gameObject().name(); }
}  // namespace

// --- crowd configuration ---

void configureCrowd(dtCrowd& crowd) {
  dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
  p.velBias = 0.5f;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 2;
  crowd.setObstacleAvoidanceParams(0, &p);
}

dtCrowdAgentParams crowdParams(float radius, float height, float acceleration, float speed, bool avoid) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof p);
  p.radius = radius;
  p.height = height;
  p.maxAcceleration = acceleration;
  p.maxSpeed = speed;
  // Both ranges grow with the agent and have a floor: radius 0.5 gives 6 m for neighbours and 15 m
  // for path shortcuts, while radius 0.03 gives 0.36 m for neighbours and is raised to 0.5.
  p.collisionQueryRange = std::max(radius * 12.0f, 0.5f);
  p.pathOptimizationRange = std::max(radius * 30.0f, 1.0f);
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (avoid) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

// Adds the legs from the agent through its corners: 3 m to the first and 4 m on to the second make
// 7. Without corners it reports 0 and complete, which approachGoal takes as arrival.
float cornerDistance(const dtCrowdAgent& ag, bool& complete) {
  complete = true;
  if (ag.ncorners == 0) return 0;
  float d = dtVdist(ag.npos, &ag.cornerVerts[0]);
  for (int i = 1; i < ag.ncorners; ++i) d += dtVdist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
  complete = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  return d;
}

// --- mesh and crowd ---

void NavMeshWorld::Impl::setMesh(NavMeshPtr newMesh, bool warn) {
  // Crowd and query point into the old mesh, so they go before it is replaced. When place passes
  // the current mesh back in, newMesh already holds it and it survives.
  crowd.reset();
  query.reset();
  mesh = std::move(newMesh);
  if (mesh) {
    query.reset(dtAllocNavMeshQuery());
    crowd.reset(dtAllocCrowd());
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048)) || !crowd ||
        !crowd->init(capacity, kCrowdMaxAgentRadius, mesh.get())) {
      // Drops all three, so that a set crowd implies a set query and mesh; other methods rely on
      // this when they test just one.
      Log::error("navigation: out of memory for the mesh queries");
      crowd.reset();
      query.reset();
      mesh.reset();
    } else {
      configureCrowd(*crowd);
      const dtNavMesh& m = *mesh;
      // buildNavMesh makes a mesh of a single tile, so the bounds of tile 0 cover all of it.
      const dtMeshTile* tile = m.getTile(0);
      boundsMin = toVec(tile->header->bmin);
      boundsMax = toVec(tile->header->bmax);
      noMeshWarned = false;
    }
  }
  rebindAll(warn);
}

bool NavMeshWorld::Impl::nearest(vec3 p, dtPolyRef& ref, vec3& out) const {
  ref = 0;
  if (!query || !finite(p)) return false;
  const float nearby[3] = {2.0f, 4.0f, 2.0f};
  query->findNearestPoly(fp(p), nearby, filter(), &ref, &out.x);
  if (!ref) {
    // Far off the mesh: search a box that reaches every polygon.
    vec3 centre = (boundsMin + boundsMax) * 0.5f;
    // Half the size of the search box. For a mesh from 0 to 10 in x and a point at 25, this is 20
    // + 5 + 1 = 26, so the box reaches down to -1.
    vec3 reach = glm::abs(p - centre) + (boundsMax - boundsMin) * 0.5f + vec3(1);
    query->findNearestPoly(fp(p), fp(reach), filter(), &ref, &out.x);
  }
  return ref != 0;
}

void NavMeshWorld::Impl::add(NavMeshAgent& a) {
  // Listed before sync, because sync may build the mesh, and rebindAll places just the agents in
  // the list.
  agents.push_back(&a);
  sync(a);
}

void NavMeshWorld::Impl::remove(NavMeshAgent& a) {
  unplace(a);
  clearPath(a);
  std::erase(agents, &a);
}

void NavMeshWorld::Impl::warnNoMesh(const NavMeshAgent& a) {
  if (noMeshWarned) return;
  noMeshWarned = true;
  Log::warning("navigation: agent \"" + nameOf(a) +
               "\" has no navigation mesh to stand on (the scene has no usable NavSurface); it stands still");
}

void NavMeshWorld::Impl::sync(NavMeshAgent& a) {
  if (!a.isActiveAndEnabled()) {
    unplace(a);
    clearPath(a);
    return;
  }
  if (a.slot_ >= 0) return;
  ensureBuilt();
  if (a.slot_ >= 0) return;  // the build placed it
  if (!crowd) {
    warnNoMesh(a);
    return;
  }
  place(a);
}

void NavMeshWorld::Impl::rebindAll(bool warn) {
  // These slots belong to the crowd that is gone; left as they are, they would make place skip the
  // agent.
  for (NavMeshAgent* a : agents) a->slot_ = -1;
  for (NavMeshAgent* a : agents) {
    if (a->slot_ >= 0) continue;  // put back by a nested rebind when the crowd grew
    // Saved before clearPath and place can change them. The requested target is kept rather than
    // the snapped one, so that setDestination can snap it afresh to the new mesh.
    bool walking = a->walking_;
    vec3 target = a->requested_;
    clearPath(*a);
    if (!a->isActiveAndEnabled()) continue;
    if (!crowd) {
      if (warn) warnNoMesh(*a);
      continue;
    }
    place(*a);
    if (walking && a->slot_ >= 0) setDestination(*a, target);
  }
}

void NavMeshWorld::Impl::place(NavMeshAgent& a) {
  if (a.slot_ >= 0) return;
  vec3 feet = a.transform().position() - vec3(0, a.baseOffset_, 0);
  dtPolyRef ref;
  vec3 point;
  if (!nearest(feet, ref, point)) {
    Log::warning("navigation: agent \"" + nameOf(a) + "\" stands at a point that is not finite; it stays off the mesh");
    return;
  }
  dtCrowdAgentParams params = crowdParams(a.radius_, a.height_, a.acceleration_, 0, false);
  params.userData = &a;
  int slot = crowd->addAgent(fp(point), &params);
  if (slot < 0) {
    // Full: a crowd cannot grow, so start a bigger one and put everyone back.
    capacity *= 2;
    // With the capacity doubled, say from 512 to 1024, setMesh runs rebindAll, which places this
    // agent along with the others, so nothing is left to do here.
    setMesh(std::move(mesh), true);
    return;
  }
  a.slot_ = slot;
  a.arrived_ = false;
  pushParams(a);
  moveTo(a, ref, point);
}

void NavMeshWorld::Impl::unplace(NavMeshAgent& a) {
  if (a.slot_ >= 0 && crowd) crowd->removeAgent(a.slot_);
  a.slot_ = -1;
}

// Touches just the agent's own fields; to stop a placed agent the crowd must be told too, as halt
// does.
void NavMeshWorld::Impl::clearPath(NavMeshAgent& a) {
  a.walking_ = false;
  a.approach_.lastStretch = false;
  a.arrived_ = false;
  a.targetRef_ = 0;
}

// Puts a placed agent at a mesh point, standing, as a fresh crowd agent would be.
void NavMeshWorld::Impl::moveTo(NavMeshAgent& a, dtPolyRef ref, vec3 point) {
  dtCrowdAgent* ag = crowd->getEditableAgent(a.slot_);
  // The corridor shrinks to the single polygon under the point, so that the old path, neighbours
  // and speed cannot pull the agent back after a warp.
  ag->corridor.reset(ref, fp(point));
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0;
  ag->targetReplanTime = 0;
  ag->nneis = 0;
  ag->ncorners = 0;
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->vel, 0, 0, 0);
  dtVcopy(ag->npos, fp(point));
  ag->desiredSpeed = 0;
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  if (a.walking_)
    requestPath(a);
  else
    crowd->resetMoveTarget(a.slot_);
  writePose(a, point);
}

void NavMeshWorld::Impl::requestPath(NavMeshAgent& a) {
  crowd->requestMoveTarget(a.slot_, static_cast<dtPolyRef>(a.targetRef_), fp(a.destination_));
}

void NavMeshWorld::Impl::halt(NavMeshAgent& a) {
  clearPath(a);
  if (a.slot_ < 0) return;
  crowd->resetMoveTarget(a.slot_);
  dtCrowdAgent* ag = crowd->getEditableAgent(a.slot_);
  // Without this the agent would brake at its acceleration and slide on.
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  pushParams(a);
}

bool NavMeshWorld::Impl::setDestination(NavMeshAgent& a, vec3 target) {
  auto refuse = [&](const std::string& why) {
    // Logged once until a destination is accepted; a bad target set every frame would otherwise
    // flood the log.
    if (!a.warnedTarget_) Log::warning("navigation: agent \"" + nameOf(a) + "\" " + why + "; it stands still");
    a.warnedTarget_ = true;
    halt(a);
    return false;
  };
  if (!finite(target)) return refuse("was sent to a destination that is not a finite point");
  if (a.slot_ < 0) sync(a);
  if (a.slot_ < 0) {
    if (!a.isActiveAndEnabled()) return refuse("is switched off or hidden and cannot take a destination");
    warnNoMesh(a);
    return false;
  }
  dtPolyRef ref;
  vec3 point;
  if (!nearest(target, ref, point)) return refuse("found no mesh point near its destination");
  a.warnedTarget_ = false;
  a.requested_ = target;
  // Different targets can snap to the same mesh point; the path under way then stays as it is.
  if (a.walking_ && point == a.destination_) return true;
  bool kept = a.walking_ && moveCrowdTarget(*crowd, *query, a.slot_, ref, fp(point));
  a.destination_ = point;
  a.targetRef_ = ref;
  a.arrived_ = false;
  a.approach_.bestGap = INFINITY;  // a moved goal is a fresh chance to get closer
  a.approach_.stalled = 0;
  if (!kept) {
    // walking_ must be set before pushParams, which reads it to switch avoidance on.
    a.walking_ = true;
    a.approach_.lastStretch = false;
    requestPath(a);
    pushParams(a);
  }
  return true;
}

bool moveCrowdTarget(dtCrowd& crowd, dtNavMeshQuery& query, int idx, dtPolyRef ref, const float* pos) {
  dtCrowdAgent* ag = crowd.getEditableAgent(idx);
  if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
      ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
    // The search under way reads the target when it completes.
    if (ref != ag->targetRef) return false;
    dtVcopy(ag->targetPos, pos);
    return true;
  }
  // A partial path, or one that does not end in the target's polygon, stops short of the goal, so
  // moving its end is not enough.
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial || ag->corridor.getLastPoly() != ag->targetRef)
    return false;
  if (ref != ag->targetRef) {
    // Slides the corridor's end over the mesh towards pos. A wall can stop it short, so the check
    // below wants the right polygon and an end within 1 mm, which squared is 1e-6.
    ag->corridor.moveTargetPosition(pos, &query, crowd.getFilter(ag->params.queryFilterType));
    const float* end = ag->corridor.getTarget();
    if (ag->corridor.getLastPoly() != ref || dtVdist2DSqr(end, pos) > 1e-6f) return false;
  }
  // Copied out because setCorridor writes to the same buffer getPath points at.
  std::vector<dtPolyRef> path(ag->corridor.getPath(), ag->corridor.getPath() + ag->corridor.getPathCount());
  ag->corridor.setCorridor(pos, path.data(), static_cast<int>(path.size()));
  ag->targetRef = ref;
  dtVcopy(ag->targetPos, pos);
  return true;
}

void NavMeshWorld::Impl::pushParams(NavMeshAgent& a) {
  if (a.slot_ < 0) return;
  // Avoidance is on just while the agent really travels: not when standing, stopped, at speed 0 or
  // on the last stretch.
  bool moving = a.walking_ && !a.approach_.lastStretch && !a.stopped_ && a.speed_ > 0;
  dtCrowdAgentParams p = crowdParams(a.radius_, a.height_, a.acceleration_, a.stopped_ ? 0 : a.speed_, moving);
  p.userData = &a;
  crowd->updateAgentParameters(a.slot_, &p);
}

void NavMeshWorld::Impl::writePose(NavMeshAgent& a, vec3 meshPoint) {
  Transform& t = a.transform();
  vec3 p = meshPoint + vec3(0, a.baseOffset_, 0);
  if (p != t.position()) t.setPosition(p);
  // update compares these with the transform to tell its own writes from warps by other code.
  a.written_ = p;
  a.version_ = t.version();
}

float NavMeshWorld::Impl::remaining(const NavMeshAgent& a) const {
  if (!a.walking_) return a.arrived_ ? a.stopGap_ : 0.0f;
  const dtCrowdAgent* ag = crowd->getAgent(a.slot_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return dtVdist(ag->npos, fp(a.destination_));
  bool complete;
  float d = cornerDistance(*ag, complete);
  if (complete) return d;
  // The crowd keeps just the next few corners, so a longer path is measured along the whole
  // corridor.
  constexpr int kMax = 256;
  float verts[kMax * 3];
  int n = 0;
  query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                          verts, nullptr, nullptr, &n, kMax);
  if (n == 0) return d;
  float total = 0;
  for (int i = 1; i < n; ++i) total += dtVdist(&verts[(i - 1) * 3], &verts[i * 3]);
  // If 256 points did not reach the end, the rest counts as one straight leg; otherwise this adds
  // nothing.
  return total + dtVdist(&verts[(n - 1) * 3], ag->corridor.getTarget());
}

// Avoidance steers away from the mesh's edges and from agents standing at the goal, so on the
// last stretch it is off (collisions still keep agents apart), and an agent that stops gaining
// on its goal there has arrived as near as it can.
Approach approachGoal(const dtCrowdAgent& ag, NavApproach& s, float reach, float radius, bool canStall, float dt,
                      float& gap) {
  bool complete;
  gap = cornerDistance(ag, complete);
  if (complete && gap <= reach) return Approach::arrived;
  // With reach 0.05 and radius 0.5 the last stretch starts at 1.05 m; small agents get at least
  // 0.5 m beyond reach.
  bool close = complete && gap <= reach + std::max(2 * radius, 0.5f);
  if (close != s.lastStretch) {
    s.lastStretch = close;
    s.bestGap = gap;
    s.stalled = 0;
    return Approach::avoidanceChanged;
  }
  if (!close) return Approach::walking;
  // Gains of 1 cm or less leave the stall clock running: two calls with dt 0.25 and no larger gain
  // reach kStallTime. While canStall is false the clock holds.
  if (gap < s.bestGap - 0.01f) {
    s.bestGap = gap;
    s.stalled = 0;
  } else if (canStall && (s.stalled += dt) >= kStallTime) {
    return Approach::arrived;
  }
  return Approach::walking;
}

void NavMeshWorld::Impl::approach(NavMeshAgent& a, const dtCrowdAgent& ag, float dt) {
  float reach = std::max(a.stoppingDistance_, kArrivalTolerance);
  bool canStall = !a.stopped_ && a.speed_ > 0 && a.acceleration_ > 0;
  float gap;
  switch (approachGoal(ag, a.approach_, reach, a.radius_, canStall, dt, gap)) {
    case Approach::walking:
      break;
    case Approach::avoidanceChanged:
      pushParams(a);
      break;
    case Approach::arrived:
      // halt clears arrived_ through clearPath, so the outcome is recorded after it.
      halt(a);
      a.arrived_ = true;
      a.stopGap_ = gap;
      break;
  }
}

void NavMeshWorld::Impl::update(float dt) {
  // Positions written by code since the last frame are warps.
  for (NavMeshAgent* a : agents) {
    if (a->slot_ < 0) continue;
    Transform& t = a->transform();
    uint64_t v = t.version();
    if (v == a->version_) continue;
    vec3 p = t.position();
    // The version moved but the position did not, as when just the rotation was set, so this is no
    // warp.
    if (p == a->written_) {
      a->version_ = v;
      continue;
    }
    dtPolyRef ref;
    vec3 point;
    if (nearest(p - vec3(0, a->baseOffset_, 0), ref, point)) moveTo(*a, ref, point);
  }
  // Warps above are taken in even with no time to step; the negated test also turns away NaN.
  if (!(dt > 0)) return;
  crowd->update(dt, nullptr);
  for (NavMeshAgent* a : agents) {
    if (a->slot_ < 0) continue;
    dtCrowdAgent* ag = crowd->getEditableAgent(a->slot_);
    if (a->walking_) {
      if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        halt(*a);
      } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        approach(*a, *ag, dt);
      }
    }
    Transform& t = a->transform();
    vec3 p = toVec(ag->npos) + vec3(0, a->baseOffset_, 0);
    if (p != a->written_) {
      t.setPosition(p);
      a->written_ = p;
    }
    vec3 flat(ag->vel[0], 0, ag->vel[2]);
    // Turns by at most angularSpeed_ * dt towards the level direction of travel; below about 0.1
    // mm/s there is no direction worth facing.
    if (glm::dot(flat, flat) > 1e-8f && a->angularSpeed_ > 0) {
      quat now = t.rotation();
      quat next = rotateTowards(now, lookRotation(flat), a->angularSpeed_ * dt);
      if (next != now) t.setRotation(next);
    }
    // Taken after the writes above, so that the next update does not mistake them for outside
    // changes.
    a->version_ = t.version();
  }
}

// --- building ---

namespace {
void report(const NavBuildResult& r, const NavBuildSettings& s, const std::string& what) {
  if (r.cellSize > s.cellSize)
    Log::warning("navigation: the walkable area is very large; " + what + " uses cells of " + str(r.cellSize) + " m");
  if (r.mesh) return;
  std::string line = "navigation: " + what + " made no mesh: " + r.problem;
  if (r.fault)
    Log::error(line);
  else
    Log::warning(line + "; agents stand still");
}
}  // namespace

bool NavMeshWorld::Impl::build(const std::vector<GameObject*>* roots) {
  // Cleared even when no mesh comes of it, so that a scene without ground is not built again for
  // each query.
  stale = false;
  NavBuildInput input = collectSceneGeometry(*world, roots);
  if (!roots && input.surfaces.empty()) {
    // A scene without walkable ground is fine until an agent needs one.
    setMesh(nullptr, true);
    return false;
  }
  NavBuildResult r = buildNavMesh(input, owner->settings_);
  report(r, owner->settings_,
         roots ? "the rebuild from " + str(static_cast<int>(roots->size())) + " object(s)"
               : "scene \"" + world->activeScene() + "\"");
  bool ok = r.mesh != nullptr;
  setMesh(std::move(r.mesh), true);
  return ok;
}

void NavMeshWorld::Impl::ensureBuilt() {
  if (stale) build(nullptr);
}

// --- service ---

NavMeshWorld::NavMeshWorld(World& world) : impl_(std::make_unique<Impl>()) {
  impl_->world = &world;
  impl_->owner = this;
}

NavMeshWorld::~NavMeshWorld() {
  // Leaves no agent pointing at the service or at a slot in its crowd.
  for (NavMeshAgent* a : impl_->agents) {
    a->nav_ = nullptr;
    a->slot_ = -1;
  }
}

// May run the first build, so even this const query can be slow and place agents.
bool NavMeshWorld::hasMesh() const {
  impl_->ensureBuilt();
  return impl_->mesh != nullptr;
}

std::optional<vec3> NavMeshWorld::nearestPoint(vec3 p) const {
  impl_->ensureBuilt();
  dtPolyRef ref;
  vec3 out;
  if (!impl_->nearest(p, ref, out)) return std::nullopt;
  return out;
}

// Takes all the values or none, and does not rebuild: they apply from the next build.
void NavMeshWorld::setSettings(const NavBuildSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  bool ok = positive(s.cellSize) && positive(s.cellHeight) && positive(s.agentHeight) && positive(s.maxEdgeLength) &&
            positive(s.maxSimplificationError) && std::isfinite(s.agentRadius) && s.agentRadius >= 0 &&
            std::isfinite(s.maxClimb) && s.maxClimb >= 0 && std::isfinite(s.maxSlope) && s.maxSlope >= 0 &&
            s.maxSlope <= 90 && s.minRegionArea >= 0 && s.mergeRegionArea >= 0 &&
            std::isfinite(s.detailSampleDistance) && positive(s.detailSampleMaxError);
  if (!ok) {
    Log::warning("navigation: build settings with a value out of range are ignored; the last ones are kept");
    return;
  }
  settings_ = s;
}

bool NavMeshWorld::rebuild(const std::vector<GameObject*>& surfaces) { return impl_->build(&surfaces); }

void NavMeshWorld::sceneLoaded(World&) { impl_->build(nullptr); }

void NavMeshWorld::sceneUnloaded(World&) {
  // Keeps a query made between scenes from building; the next sceneLoaded does that.
  impl_->stale = false;
  impl_->noMeshWarned = false;
  impl_->setMesh(nullptr, false);
}

void NavMeshWorld::agentsStep(World&, float dt) {
  if (impl_->crowd) impl_->update(dt);
}

bool NavMesh::rebuild(const std::vector<GameObject*>& surfaces) {
  return World::current().service<NavMeshWorld>().rebuild(surfaces);
}

}  // namespace engine
