/*
 * Turns the stick's axis into this step's angle and swings both objects by it; full deflection
 * over 0.02 s gives 6 degrees.
 */
#include "runners/gates/common/orbit_pair.h"

using namespace engine;

namespace gates {

OrbitTurn turnPair(const Ref<Joystick>& joystick, Transform& left, Transform& right, vec3 pivot) {
  float h = joystick->horizontal();
  OrbitTurn turn{h, h * kOrbitDegreesPerSecond, {h, 0}};
  float degrees = turn.moveSpd * Time::deltaTime();
  // Read before the loop, since the loop changes the right object's rotation too.
  quat facing = right.rotation();
  for (Transform* t : {&left, &right}) {
    t->rotateAround(pivot, kUp, degrees);
    t->setRotation(facing);
  }
  return turn;
}

}  // namespace gates
