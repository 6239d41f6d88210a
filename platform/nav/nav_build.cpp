/*
 * Turns boxes, spheres, capsules and loose obstacle triangles into a Detour mesh by way of a
 * Recast voxel grid. buildNavMesh sizes the grid from the walkable surfaces, and rasterise fills
 * it column by column with the heights where a vertical line enters and leaves a shape. Recast
 * then filters, erodes and outlines the walkable spans into polygons, which detourMesh packs into
 * the data Detour loads. The stages build on one another, so their order is fixed, and a failing
 * one ends the build with its name and Recast's last error in the result.
 */
#include "platform/nav/nav_build.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Enough for a 300 m square at the default cell size; larger areas get coarser cells.
constexpr double kMaxCells = 4.0 * 1024 * 1024;
// Detour's default query filter passes over polygons whose flags are zero, so walkable ones need
// at least one bit set.
constexpr unsigned short kWalkableFlag = 1;

class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
  }
};

// Grows to the hull of the ranges added, with their ends in either order; a gap between two ranges
// is filled. Adding (1, 2) and then (5, 4) gives 1 to 5.
struct Interval {
  float lo = 0, hi = 0;
  bool hit = false;
  void add(float a, float b) {
    if (a > b) std::swap(a, b);
    if (!hit) {
      lo = a, hi = b, hit = true;
    } else {
      lo = std::min(lo, a), hi = std::max(hi, b);
    }
  }
};

// The vertical extent of a box along the world-up line through (x, z), and whether the face
// the line leaves through on top is walkable.
struct BoxColumns {
  vec3 center, half;
  glm::mat3 toLocal;  // world direction to box axes
  vec3 upLocal;
  bool topWalkable[6];  // face index: axis * 2 + (positive side ? 1 : 0)

  BoxColumns(const NavShape& s, float cosSlope) : center(s.center), half(glm::abs(s.halfSize)) {
    glm::mat3 r = glm::mat3_cast(glm::normalize(s.rotation));
    toLocal = glm::transpose(r);
    upLocal = toLocal * kUp;
    for (int axis = 0; axis < 3; ++axis) {
      // A face's slope shows in the y of its outward normal. For an unturned box r[1].y is 1, so
      // face 3 is walkable and face 2, at -1, is not.
      topWalkable[axis * 2] = -r[axis].y >= cosSlope;
      topWalkable[axis * 2 + 1] = r[axis].y >= cosSlope;
    }
  }

  // Slab test: the line starts at y = 0 and its direction has length 1, so enter and leave are
  // world heights. An unturned box centred at y = 1 with half height 1 gives t1 = 0 and t2 = 2 on
  // its vertical axis.
  bool column(float x, float z, Interval& out, bool& walkable) const {
    vec3 o = toLocal * (vec3(x, 0, z) - center);
    float enter = -INFINITY, leave = INFINITY;
    int leaveFace = 0;
    for (int i = 0; i < 3; ++i) {
      float d = upLocal[i];
      if (std::fabs(d) < 1e-7f) {
        if (o[i] < -half[i] || o[i] > half[i]) return false;
        continue;
      }
      float t1 = (-half[i] - o[i]) / d, t2 = (half[i] - o[i]) / d;
      int face2 = i * 2 + 1;
      // With d negative the line leaves through the negative face, so the face index changes along
      // with the swapped ends.
      if (t1 > t2) {
        std::swap(t1, t2);
        face2 = i * 2;
      }
      enter = std::max(enter, t1);
      if (t2 < leave) leave = t2, leaveFace = face2;
    }
    if (enter > leave) return false;
    out.add(enter, leave);
    walkable = topWalkable[leaveFace];
    return true;
  }
};

// h is half the chord the vertical line cuts: radius 5 at a horizontal distance of 3 gives 4, so
// the range is c.y - 4 to c.y + 4. A line that just touches gives a range of zero height.
bool sphereColumn(vec3 c, float r, float x, float z, Interval& out) {
  float dx = x - c.x, dz = z - c.z;
  float h2 = r * r - dx * dx - dz * dz;
  if (h2 < 0) return false;
  float h = std::sqrt(h2);
  out.add(c.y - h, c.y + h);
  return true;
}

// Joins the two end spheres with the cylinder between them. The early exits return out.hit rather
// than false, since a line that misses the cylinder may already have hit a sphere.
bool capsuleColumn(const NavShape& s, float x, float z, Interval& out) {
  sphereColumn(s.a, s.radius, x, z, out);
  sphereColumn(s.b, s.radius, x, z, out);
  vec3 axis = s.b - s.a;
  float length = glm::length(axis);
  if (length > 1e-6f) {
    axis /= length;
    vec3 w0 = vec3(x, 0, z) - s.a;
    // u and v are the parts of the up direction and of the start offset at right angles to the
    // axis; the wall is where |v + t * u| equals the radius, a quadratic in the height t.
    vec3 u = kUp - axis.y * axis;
    vec3 v = w0 - glm::dot(w0, axis) * axis;
    float lo = -INFINITY, hi = INFINITY;
    float qa = glm::dot(u, u), qb = glm::dot(u, v), qc = glm::dot(v, v) - s.radius * s.radius;
    // An upright capsule: the distance to the axis is the same at every height, so the line is
    // inside the wall throughout or outside it, and the end planes below set the limits.
    if (qa < 1e-9f) {
      if (qc > 0) return out.hit;
    } else {
      float disc = qb * qb - qa * qc;
      if (disc < 0) return out.hit;
      float root = std::sqrt(disc);
      lo = (-qb - root) / qa, hi = (-qb + root) / qa;
    }
    float s0 = glm::dot(w0, axis);
    if (std::fabs(axis.y) < 1e-7f) {
      if (s0 < 0 || s0 > length) return out.hit;
    } else {
      float t1 = -s0 / axis.y, t2 = (length - s0) / axis.y;
      if (t1 > t2) std::swap(t1, t2);
      lo = std::max(lo, t1), hi = std::min(hi, t2);
    }
    if (lo <= hi && std::isfinite(lo) && std::isfinite(hi)) out.add(lo, hi);
  }
  return out.hit;
}

void shapeBounds(const NavShape& s, vec3& lo, vec3& hi) {
  switch (s.kind) {
    case NavShape::Kind::box: {
      glm::mat3 r = glm::mat3_cast(glm::normalize(s.rotation));
      vec3 h = glm::abs(s.halfSize);
      // Sums how far each turned half axis reaches along the world axes. A cube of half size 1
      // turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 in x.
      vec3 e = glm::abs(r[0]) * h.x + glm::abs(r[1]) * h.y + glm::abs(r[2]) * h.z;
      lo = s.center - e, hi = s.center + e;
      break;
    }
    case NavShape::Kind::sphere:
      lo = s.center - vec3(std::fabs(s.radius)), hi = s.center + vec3(std::fabs(s.radius));
      break;
    case NavShape::Kind::capsule:
      lo = glm::min(s.a, s.b) - vec3(std::fabs(s.radius)), hi = glm::max(s.a, s.b) + vec3(std::fabs(s.radius));
      break;
  }
}

struct Grid {
  rcHeightfield* hf;
  BuildContext* ctx;
  const float* bmin;
  float cs, ch;
  int climb;
};

// Fills every cell column the shape covers at its centre from the shape's bottom to its top:
// solid through, so tall obstacles leave no walkable pocket inside them.
void rasterise(const Grid& g, const NavShape& s, bool surface, float cosSlope) {
  vec3 lo, hi;
  shapeBounds(s, lo, hi);
  int x0 = std::max(0, static_cast<int>(std::floor((lo.x - g.bmin[0]) / g.cs)));
  int x1 = std::min(g.hf->width - 1, static_cast<int>(std::floor((hi.x - g.bmin[0]) / g.cs)));
  int z0 = std::max(0, static_cast<int>(std::floor((lo.z - g.bmin[2]) / g.cs)));
  int z1 = std::min(g.hf->height - 1, static_cast<int>(std::floor((hi.z - g.bmin[2]) / g.cs)));
  float top = static_cast<float>(RC_SPAN_MAX_HEIGHT) * g.ch;
  std::optional<BoxColumns> box;
  if (s.kind == NavShape::Kind::box) box.emplace(s, cosSlope);
  for (int iz = z0; iz <= z1; ++iz) {
    float z = g.bmin[2] + (static_cast<float>(iz) + 0.5f) * g.cs;
    for (int ix = x0; ix <= x1; ++ix) {
      float x = g.bmin[0] + (static_cast<float>(ix) + 0.5f) * g.cs;
      Interval in;
      // Set for boxes only, so spheres and capsules go in as unwalkable volume even among the
      // surfaces.
      bool walkable = false;
      bool hit = box                                ? box->column(x, z, in, walkable)
                 : s.kind == NavShape::Kind::sphere ? sphereColumn(s.center, s.radius, x, z, in)
                                                    : capsuleColumn(s, x, z, in);
      if (!hit) continue;
      float y0 = in.lo - g.bmin[1], y1 = in.hi - g.bmin[1];
      if (y1 < 0 || y0 > top) continue;
      int smin = std::clamp(static_cast<int>(std::floor(y0 / g.ch)), 0, RC_SPAN_MAX_HEIGHT);
      int smax = std::clamp(static_cast<int>(std::ceil(y1 / g.ch)), 0, RC_SPAN_MAX_HEIGHT);
      // A flat shape still fills one voxel: with both ends at 0.5 m and voxels of 0.25 m, smin and
      // smax are both 2, and smax becomes 3.
      if (smax <= smin) smax = std::min(smin + 1, RC_SPAN_MAX_HEIGHT);
      if (smax <= smin) continue;
      unsigned char area = surface && walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
      // Recast merges overlapping spans of a column; where their tops lie within climb of each
      // other, the merged span is walkable if one of them was.
      rcAddSpan(g.ctx, *g.hf, ix, iz, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                g.climb);
    }
  }
}

template <class T, void (*Free)(T*)>
struct Owned {
  T* p;
  explicit Owned(T* ptr) : p(ptr) {}
  ~Owned() { Free(p); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
};

}  // namespace

// Turns metres into voxel counts, rounding height and radius up so that clearance is not cut
// short, and climb down so that steps do not grow. A radius of 0.5 m with 0.3 m cells gives 2
// cells; a climb of 0.4 m with 0.25 m voxels gives 1.
void recastConfig(const NavBuildSettings& s, float cs, rcConfig& cfg) {
  float ch = s.cellHeight;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cs);
  cfg.maxSimplificationError = s.maxSimplificationError;
  cfg.minRegionArea = s.minRegionArea;
  cfg.mergeRegionArea = s.mergeRegionArea;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = ch * s.detailSampleMaxError;
}

NavMeshPtr detourMesh(rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh, const NavBuildSettings& s,
                      const rcConfig& cfg) {
  for (int i = 0; i < pmesh.npolys; ++i) pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof params);
  params.verts = pmesh.verts;
  params.vertCount = pmesh.nverts;
  params.polys = pmesh.polys;
  params.polyAreas = pmesh.areas;
  params.polyFlags = pmesh.flags;
  params.polyCount = pmesh.npolys;
  params.nvp = pmesh.nvp;
  params.detailMeshes = dmesh.meshes;
  params.detailVerts = dmesh.verts;
  params.detailVertsCount = dmesh.nverts;
  params.detailTris = dmesh.tris;
  params.detailTriCount = dmesh.ntris;
  // These three are in metres, unlike the voxel counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, pmesh.bmin);
  rcVcopy(params.bmax, pmesh.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
  NavMeshPtr mesh(dtAllocNavMesh());
  // DT_TILE_FREE_DATA hands the buffer to the mesh, but only once init succeeds; until then it
  // must be freed here.
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return nullptr;
  }
  return mesh;
}

NavBuildResult buildNavMesh(const NavBuildInput& input, const NavBuildSettings& s) {
  NavBuildResult result;
  if (input.surfaces.empty()) {
    result.problem = "no walkable surface";
    return result;
  }
  vec3 lo(INFINITY), hi(-INFINITY);
  for (const NavShape& shape : input.surfaces) {
    vec3 a, b;
    shapeBounds(shape, a, b);
    lo = glm::min(lo, a), hi = glm::max(hi, b);
  }
  float cs = s.cellSize, ch = s.cellHeight;
  lo -= vec3(cs, ch, cs);
  hi += vec3(cs, s.agentHeight + ch, cs);
  // With 0.1 m cells a 300 m square needs 9,000,000, over the limit of 4,194,304, so cs becomes
  // 300 / 2048, about 0.146 m. The cell height stays as set.
  double cells = static_cast<double>(hi.x - lo.x) * (hi.z - lo.z) / (static_cast<double>(cs) * cs);
  if (cells > kMaxCells)
    cs = static_cast<float>(std::sqrt(static_cast<double>(hi.x - lo.x) * (hi.z - lo.z) / kMaxCells));
  result.cellSize = cs;

  rcConfig cfg;
  recastConfig(s, cs, cfg);
  // recastConfig clears the whole struct, so the bounds and grid size go in after it.
  rcVcopy(cfg.bmin, &lo.x);
  rcVcopy(cfg.bmax, &hi.x);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  BuildContext ctx;
  auto fail = [&](const char* step) {
    result.fault = true;
    result.problem = std::string(step) + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
    return std::move(result);
  };

  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid.p || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("voxel grid");
  float cosSlope = std::cos(glm::radians(s.maxSlope));
  Grid grid{solid.p, &ctx, cfg.bmin, cfg.cs, cfg.ch, cfg.walkableClimb};
  for (const NavShape& shape : input.surfaces) rasterise(grid, shape, true, cosSlope);
  for (const NavShape& shape : input.obstacles) rasterise(grid, shape, false, cosSlope);
  if (!input.obstacleTriangles.empty()) {
    int nt = static_cast<int>(input.obstacleTriangles.size() / 3);
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    if (!rcRasterizeTriangles(&ctx, &input.obstacleTriangles[0].x, areas.data(), nt, *solid, cfg.walkableClimb))
      return fail("obstacle meshes");
  }
  // This filter can make spans walkable, so it runs before the two that take walkable spans away.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("compact voxels");
  // Pulls the walkable area back from walls and edges by the agent's radius, so that its centre
  // may follow the mesh's border.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!cset.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("contours");
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygons");
  // An empty outcome rather than a build failure, so fault stays false.
  if (pmesh->npolys == 0) {
    result.problem = "the surfaces leave no walkable area";
    return result;
  }
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh.p || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail("detail mesh");
  NavMeshPtr mesh = detourMesh(*pmesh, *dmesh, s, cfg);
  if (!mesh) return fail("mesh data (too many vertices?)");
  result.mesh = std::move(mesh);
  return result;
}

}  // namespace engine
