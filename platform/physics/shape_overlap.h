#pragma once
// Exact overlap tests between collision shapes placed in the world, for trigger contacts and
// sphere queries: an overlap needs no contact manifold.

class btCollisionShape;
class btTransform;

namespace engine {

// True when the shapes share any volume; touching counts. Two triangle meshes never overlap.
bool shapesOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb);

}  // namespace engine
