#include "runners/common/runner_scene.h"

#include "common/scene_kit.h"
#include "platform/physics/particle_system.h"

using namespace engine;

namespace runners {

GameObject& runnerObject(World& w, vec3 box, std::string name) {
  GameObject& runner = w.create(std::move(name)).setTag("Player");
  runner.add<BoxCollider>(box, vec3(0, box.y / 2, 0)).isTrigger = true;
  Rigidbody& body = runner.add<Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  return runner;
}

GameObject& winConfetti(World& w, std::string name, vec3 localPosition, GameObject* parent) {
  GameObject& o = w.create(std::move(name), parent);
  o.atLocal(localPosition).rotated({-90, 0, 0});
  ParticleSystem& fx = o.add<ParticleSystem>();
  fx.emissionRate = 80;
  fx.startSpeed = 6;
  fx.startLifetime = 2.5f;
  fx.startSize = 0.15f;
  fx.coneAngle = 40;
  fx.gravityModifier = 0.6f;
  fx.startColour = kit::colours::coin;
  fx.useUnscaledTime = true;
  o.setActive(false);
  return o;
}

}  // namespace runners
