// Bullet shapes for colliders; colliders of equal primitive geometry share one.
#include <algorithm>

#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace engine {

using namespace physics_internal;

namespace {
constexpr size_t kSweepSlack = 64;  // shapes let go before a sweep, past half the entries
}  // namespace

bool PhysicsWorld::Impl::buildShape(ColliderState& s, Collider& c, const ColliderShape& key, vec3 scale,
                                    bool convexOnly) {
  if (s.shape) {
    ++shapesLetGo;
    graveyard.push_back(std::move(s.shape));
  }
  s.mesh.reset();
  s.key = key;
  s.scale = scale;
  s.convexOnly = convexOnly;
  constexpr float kMin = 0.001f;
  auto shared = [&](std::array<float, 5> id, auto make) {
    auto& slot = primitives[id];
    s.shape = slot.lock();
    if (!s.shape) {
      s.shape = make();
      slot = s.shape;
    }
  };
  switch (key.type) {
    case ColliderShape::Type::box: {
      btVector3 half = bt(glm::max(key.size * scale * 0.5f, vec3(kMin * 0.5f)));
      shared({0, half.x(), half.y(), half.z(), 0}, [&] {
        auto box = std::make_shared<btBoxShape>(half);
        box->setMargin(std::min(btScalar(0.04), half[half.minAxis()] * btScalar(0.2)));
        return box;
      });
      break;
    }
    case ColliderShape::Type::sphere: {
      float r = std::max(key.size.x * std::max({scale.x, scale.y, scale.z}), kMin);
      shared({1, r, 0, 0, 0}, [&] { return std::make_shared<btSphereShape>(r); });
      break;
    }
    case ColliderShape::Type::capsule: {
      int ax = key.axis;
      float across = std::max(scale[(ax + 1) % 3], scale[(ax + 2) % 3]);
      float r = std::max(key.size.x * across, kMin);
      float cylinder = std::max(key.size.y * scale[ax] - 2 * r, 0.0f);
      shared({2, r, cylinder, static_cast<float>(ax), 0}, [&]() -> std::shared_ptr<btCollisionShape> {
        if (ax == 0) return std::make_shared<btCapsuleShapeX>(r, cylinder);
        if (ax == 2) return std::make_shared<btCapsuleShapeZ>(r, cylinder);
        return std::make_shared<btCapsuleShape>(r, cylinder);
      });
      break;
    }
    case ColliderShape::Type::convexMesh:
    case ColliderShape::Type::triangleMesh: {
      auto& mc = static_cast<MeshCollider&>(c);
      const auto& vs = mc.vertices();
      const auto& tris = mc.triangles();
      bool hull = key.type == ColliderShape::Type::convexMesh || convexOnly;
      if (vs.empty() || (!hull && tris.empty())) {
        Log::warning("MeshCollider on " + named(c.gameObject()) + " has no mesh; it takes no part in physics");
        return false;
      }
      if (!hull || key.type == ColliderShape::Type::triangleMesh) {
        s.meshPoints.clear();
        for (vec3 v : vs) {
          vec3 p = v * scale;
          s.meshPoints.insert(s.meshPoints.end(), {p.x, p.y, p.z});
        }
      }
      if (hull) {
        if (key.type == ColliderShape::Type::triangleMesh)
          Log::warning("MeshCollider on " + named(c.gameObject()) +
                       ": a triangle mesh on a dynamic body or as a trigger acts as its convex hull");
        auto h = std::make_unique<btConvexHullShape>();
        for (vec3 v : vs) h->addPoint(bt(v * scale), false);
        h->recalcLocalAabb();
        h->setMargin(0.01f);
        s.shape = std::shared_ptr<btCollisionShape>(std::move(h));
      } else {
        s.meshIndices = tris;
        s.mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(tris.size() / 3), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(vs.size()), s.meshPoints.data(), 3 * static_cast<int>(sizeof(btScalar)));
        s.shape = std::make_shared<btBvhTriangleMeshShape>(s.mesh.get(), true);
      }
      break;
    }
  }
  return true;
}

void PhysicsWorld::Impl::releaseShapes() {
  graveyard.clear();
  compoundGraveyard.clear();
  // Entries of shapes no collider holds keep their memory, and resized colliders leave one for
  // every size they pass through. A sweep reads every entry, so it waits until the shapes let
  // go since the last one could come to half the entries that one left: a sweep costs a few
  // entries for each shape let go, and the stale ones never outnumber the others by much.
  if (2 * shapesLetGo <= primitivesSwept + kSweepSlack) return;
  std::erase_if(primitives, [](const auto& entry) { return entry.second.expired(); });
  primitivesSwept = primitives.size();
  shapesLetGo = 0;
}

}  // namespace engine
