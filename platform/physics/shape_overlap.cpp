/*
 * Tells whether two Bullet shapes overlap at given transforms, as a yes or no without contact
 * points. Meshes are split off first and tested triangle by triangle against the other shape.
 * Convex pairs are put in a fixed type order, then go to exact formulas for boxes, spheres and
 * capsules where there is one, and to GJK otherwise. Touching counts as overlapping, and distances
 * are compared squared where possible to save a root.
 */
#include "platform/physics/shape_overlap.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Segment {
  btVector3 a, b;
  btScalar radius;
};

// A capsule is the set of points within its radius of a segment, so capsule tests become distances
// to this segment. The half height leaves out the round caps.
Segment capsuleSegment(const btCapsuleShape& c, const btTransform& t) {
  btVector3 axis = t.getBasis().getColumn(c.getUpAxis()) * c.getHalfHeight();
  return {t.getOrigin() + axis, t.getOrigin() - axis, c.getRadius()};
}

btVector3 closestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  btVector3 ab = b - a;
  btScalar len2 = ab.length2();
  // A segment of no length is a point, and dividing by its length would fail.
  if (len2 <= btScalar(0)) return a;
  btScalar t = std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1));
  return a + ab * t;
}

// Squared distance between segments p1-q1 and p2-q2.
btScalar segmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  // Below this squared length a segment is treated as a point. The branches that follow make sure
  // that neither a nor e is divided by when it is near zero.
  const btScalar eps = btScalar(1e-12);
  btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= eps && e <= eps) return r.length2();
  if (a <= eps) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    btScalar c = d1.dot(r);
    if (e <= eps) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      btScalar b = d1.dot(d2), denom = a * e - b * b;
      // The closest point on the first line, clamped to the segment. For parallel lines the
      // denominator vanishes and many points are equally close, so s starts at 0 and t is worked
      // out from it.
      s = denom > eps ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
      t = (b * s + f) / e;
      // Clamping t moves the second point, so s must be found again for that end. From
      // (0,0,0)-(4,0,0) to (3,1,0)-(3,5,0), s is 0.75 and t is -0.25. With t set to 0, s stays
      // 0.75 and the squared distance is 1.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

// Clamps the point in the box's own space, where the faces line up with the axes. A point inside
// comes back as itself, so its distance is 0.
btVector3 closestOnBox(const btVector3& p, const btVector3& half, const btTransform& t) {
  btVector3 local = t.invXform(p);
  local.setValue(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                 std::clamp(local.z(), -half.z(), half.z()));
  return t * local;
}

// Separating axis test: two boxes are apart exactly when their projections are apart on one of 15
// axes, namely three face normals of each and the nine cross products of their edges. The first
// gap found ends the test.
bool boxBox(const btVector3& ha, const btTransform& ta, const btVector3& hb, const btTransform& tb) {
  const btMatrix3x3& A = ta.getBasis();
  const btMatrix3x3& B = tb.getBasis();
  btScalar R[3][3], AR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = A.getColumn(i).dot(B.getColumn(j));
      // For parallel edges the cross product is near zero and rounding could show a gap that is
      // not there. The small addition widens the boxes slightly, so such cases lean towards
      // overlap.
      AR[i][j] = std::abs(R[i][j]) + btScalar(1e-6);
    }
  btVector3 d = tb.getOrigin() - ta.getOrigin();
  btScalar t[3] = {d.dot(A.getColumn(0)), d.dot(A.getColumn(1)), d.dot(A.getColumn(2))};
  btScalar a[3] = {ha.x(), ha.y(), ha.z()}, b[3] = {hb.x(), hb.y(), hb.z()};
  // Face normals of the first box. For aligned boxes of half size 0.5 set 1.2 apart in x, 1.2
  // exceeds 0.5 + 0.5, so they are apart.
  for (int i = 0; i < 3; ++i)
    if (std::abs(t[i]) > a[i] + b[0] * AR[i][0] + b[1] * AR[i][1] + b[2] * AR[i][2]) return false;
  for (int j = 0; j < 3; ++j)
    if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
        a[0] * AR[0][j] + a[1] * AR[1][j] + a[2] * AR[2][j] + b[j])
      return false;
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // Reach of each box along the cross product of edge i of the first and edge j of the second,
      // written with the matrix terms so that the axis itself is never built.
      btScalar ra = a[i1] * AR[i2][j] + a[i2] * AR[i1][j];
      btScalar rb = b[j1] * AR[i][j2] + b[j2] * AR[i][j1];
      if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// Finds which part of the triangle is nearest: a corner, an edge or the face. The order matters,
// because the last formula holds only once corners and edges are ruled out. For a (0,0,0), b
// (2,0,0), c (0,0,2) and p (1,1,-1), d1 is 2, d3 is -2 and vc is -8, so the answer is on edge ab
// at 2 / 4, which is (1,0,0).
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  btVector3 ab = b - a, ac = c - a, ap = p - a;
  btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  btVector3 bp = p - b;
  btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  btVector3 cp = p - c;
  btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  btScalar denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// GJK on the shapes' cores, then their margins.
bool convexConvex(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
  btGjkEpaSolver2::sResults r;
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  // The guess is a search direction, so shapes with the same origin need some other start than
  // zero.
  if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
  // Distance returns false when it finds no gap between the cores, and that is taken as an
  // overlap.
  if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, r)) return true;
  return r.distance <= a.getMargin() + b.getMargin();
}

bool convexPair(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb) {
  int ka = a.getShapeType(), kb = b.getShapeType();
  // Swapping so that the lower type number comes first means each mixed pair is handled once.
  // Bullet numbers boxes before spheres and spheres before capsules, and the tests below depend on
  // that.
  if (ka > kb) return convexPair(b, tb, a, ta);
  if (ka == BOX_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
    return boxBox(static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), ta,
                  static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin(), tb);
  if (kb == SPHERE_SHAPE_PROXYTYPE) {
    btScalar r = static_cast<const btSphereShape&>(b).getRadius();
    const btVector3& c = tb.getOrigin();
    if (ka == SPHERE_SHAPE_PROXYTYPE) {
      btScalar sum = r + static_cast<const btSphereShape&>(a).getRadius();
      return (c - ta.getOrigin()).length2() <= sum * sum;
    }
    if (ka == BOX_SHAPE_PROXYTYPE)
      return (closestOnBox(c, static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), ta) - c).length2() <= r * r;
  }
  if (ka == SPHERE_SHAPE_PROXYTYPE && kb == CAPSULE_SHAPE_PROXYTYPE) {
    Segment s = capsuleSegment(static_cast<const btCapsuleShape&>(b), tb);
    btScalar sum = s.radius + static_cast<const btSphereShape&>(a).getRadius();
    return (closestOnSegment(ta.getOrigin(), s.a, s.b) - ta.getOrigin()).length2() <= sum * sum;
  }
  if (ka == CAPSULE_SHAPE_PROXYTYPE && kb == CAPSULE_SHAPE_PROXYTYPE) {
    Segment s = capsuleSegment(static_cast<const btCapsuleShape&>(a), ta);
    Segment u = capsuleSegment(static_cast<const btCapsuleShape&>(b), tb);
    btScalar sum = s.radius + u.radius;
    return segmentDistance2(s.a, s.b, u.a, u.b) <= sum * sum;
  }
  return convexConvex(static_cast<const btConvexShape&>(a), ta, static_cast<const btConvexShape&>(b), tb);
}

struct TriangleOverlap : btTriangleCallback {
  const btConvexShape* convex;
  btTransform local;  // the convex shape in the mesh's space
  bool hit = false;
  void processTriangle(btVector3* v, int, int) override {
    // The callback cannot stop the walk over the mesh, so triangles after the first hit are passed
    // over cheaply.
    if (hit) return;
    if (convex->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      btScalar r = static_cast<const btSphereShape*>(convex)->getRadius();
      const btVector3& c = local.getOrigin();
      hit = (closestOnTriangle(c, v[0], v[1], v[2]) - c).length2() <= r * r;
      return;
    }
    btTriangleShape tri(v[0], v[1], v[2]);
    // The triangle has no thickness of its own, so only the convex shape's margin counts in the
    // distance.
    tri.setMargin(0);
    hit = convexConvex(tri, btTransform::getIdentity(), *convex, local);
  }
};

bool meshConvex(const btConcaveShape& mesh, const btTransform& tm, const btCollisionShape& convex,
                const btTransform& tc) {
  // Two meshes are never reported as overlapping, and this check also guards the cast below.
  if (!convex.isConvex()) return false;
  TriangleOverlap cb;
  cb.convex = static_cast<const btConvexShape*>(&convex);
  // Moving the convex shape into the mesh's space once avoids transforming each triangle, and the
  // bounds below must be in that space too.
  cb.local = tm.inverse() * tc;
  btVector3 lo, hi;
  convex.getAabb(cb.local, lo, hi);
  mesh.processAllTriangles(&cb, lo, hi);
  return cb.hit;
}

}  // namespace

// Concave shapes are sorted out first, since convexPair casts both arguments to convex types. A
// shape that is neither, such as a compound, gives false.
bool shapesOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb) {
  if (a.isConcave()) return meshConvex(static_cast<const btConcaveShape&>(a), ta, b, tb);
  if (b.isConcave()) return meshConvex(static_cast<const btConcaveShape&>(b), tb, a, ta);
  if (!a.isConvex() || !b.isConvex()) return false;
  return convexPair(a, ta, b, tb);
}

}  // namespace engine
