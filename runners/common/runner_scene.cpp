#include "runners/common/runner_scene.h"

#include "common/scene_kit.h"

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
  kit::ConfettiBuilder shower = parent ? kit::confetti(*parent, std::move(name)) : kit::confetti(w, std::move(name));
  return shower.at(localPosition).look({.rate = 80, .lifetime = 2.5f, .size = 0.15f, .coneAngle = 40, .gravity = 0.6f});
}

}  // namespace runners
