/*
 * Builds a runner's root, whose kinematic body follows the transform instead of forces and
 * gravity.
 */
#include "runners/common/runner_scene.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

using namespace engine;

namespace runners {

GameObject& runnerObject(World& w, vec3 box, std::string name) {
  GameObject& runner = w.create(std::move(name)).setTag("Player");
  // A box 2 high is centred at y 1, so it spans 0 to 2.
  runner.add<BoxCollider>(box, vec3(0, box.y / 2, 0)).isTrigger = true;
  Rigidbody& body = runner.add<Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  return runner;
}

}  // namespace runners
