/*
 * Builds the templates from which the scenes and the multiplier balls create minion units. A
 * template holds a builder function: the materials and death effect are made once with the
 * template and shared by its units, while the builder assembles the body and then adds the side's
 * behaviour. The body part knows nothing of that behaviour, so other unit classes can reuse it.
 * Each side's template is made on first request and kept for later calls.
 */
#include "battles/crowd/minion_templates.h"

#include "battles/crowd/minion.h"
#include "common/scene_kit.h"
#include "platform/physics/particle_system.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

constexpr float kAgentRadius = 0.3f;
// Two units' volumes overlap once their centres are less than 0.8 apart, while two agents of
// radius 0.3 touch at 0.6, so units make contact before avoidance holds them apart.
constexpr float kReach = 0.4f;  // radius of the trigger volume, beyond the agents' spacing
constexpr float kSpeed = 2.2f;
// With a radius of 0.4 the sphere spans heights 0.2 to 1.0 above the root.
constexpr float kTriggerHeight = 0.6f;  // clear of the ground, so its only contacts are units and balls
constexpr float kAcceleration = 10;
constexpr float kTurnSpeed = 540;
constexpr vec3 kBodyAt{0, 0.45f, 0};
constexpr vec3 kBodySize{0.42f, 0.42f, 0.42f};
constexpr vec3 kHeadAt{0, 1.02f, 0};
constexpr float kHeadSize = 0.36f;
constexpr vec3 kFistAt{0.2f, 0.6f, 0.18f};
constexpr float kFistSize = 0.14f;

// The builders keep a reference to these looks, so both must live as long as the templates do.
const crowd::UnitLook kOurs{"ourMinion", "ourMinion", kit::colours::blue, {0.6f, 0.8f, 1, 1}};
const crowd::UnitLook kEnemy{"enemyMinion", "enemyMinion", kit::colours::bad, {1, 0.6f, 0.4f, 1}};

template <class Unit>
void buildMinion(GameObject& root, const crowd::UnitLook& look, const MaterialRef& skin, const MaterialRef& head,
                 const Template& self, const Template& death) {
  crowd::buildUnitBody(root, look, skin, head);
  Unit& unit = root.add<Unit>();
  unit.animWalk = kit::walkController();
  unit.animPunch = crowd::punchController();
  unit.destroyPar = death;
  unit.minion = self;
}

// `self` is passed as a function, not as a template, because the template it returns is still
// being made here. The builder calls it only when a unit is built; calling it in this body would
// re-enter the initialisation of the caller's static.
template <class Unit>
Template minionTemplate(const crowd::UnitLook& look, Template (*self)()) {
  MaterialRef skin = crowd::unitBodyMaterial(look);
  MaterialRef head = crowd::unitHeadMaterial();
  Template death = crowd::unitDeathEffect(look);
  return Template{look.name, [&look, skin, head, self, death](GameObject& root) {
                    buildMinion<Unit>(root, look, skin, head, self(), death);
                  }};
}

}  // namespace

namespace crowd {

const UnitLook& ourLook() { return kOurs; }
const UnitLook& enemyLook() { return kEnemy; }

const Controller& punchController() {
  static const Controller c = makeController("punch", Motion::punch, 1.6f);
  return c;
}

MaterialRef unitBodyMaterial(const UnitLook& look) {
  return kit::material(std::string(look.name) + " body", look.body);
}

MaterialRef unitHeadMaterial() { return kit::material("minion head", {0.98f, 0.82f, 0.66f, 1}); }

// The spark colour is copied into the builder, so `look` may end before the effect is used.
Template unitDeathEffect(const UnitLook& look) {
  return Template{std::string(look.name) + " death", [spark = look.spark](GameObject& root) {
                    kit::burst(root, spark, 18, kit::BurstLook{3, 0.6f, 0.12f, 0.5f});
                  }};
}

// The look's tag also names the layer, so a new side needs a layer of the same name.
void buildUnitBody(GameObject& root, const UnitLook& look, const MaterialRef& skin, const MaterialRef& head) {
  World& w = root.world();
  root.setTag(look.tag);
  int layer = Layers::index(look.tag);
  // A unit acts on no contact with its own side: leaving those pairs out saves a dense crowd
  // most of its contact work.
  if (!Physics::getIgnoreLayerCollision(layer, layer)) Physics::ignoreLayerCollision(layer, layer);
  root.setLayer(layer);
  root.add<SphereCollider>(kReach, vec3(0, kTriggerHeight, 0)).isTrigger = true;
  NavMeshAgent& agent = root.add<NavMeshAgent>();
  agent.setRadius(kAgentRadius);
  agent.setHeight(1.2f);
  agent.setSpeed(kSpeed);
  agent.setAcceleration(kAcceleration);
  agent.setAngularSpeed(kTurnSpeed);

  GameObject& model = w.create("model", &root);
  model.add<Animator>();
  kit::shape(model, "body").mesh(Mesh::capsule).at(kBodyAt).size(kBodySize).material(skin);
  kit::shape(model, "head").mesh(Mesh::sphere).at(kHeadAt).size(kHeadSize).material(head);
  kit::shape(model, "fist").mesh(Mesh::sphere).at(kFistAt).size(kFistSize).material(head);
}

Template ourMinionTemplate() {
  static const Template t = minionTemplate<minionOfOurs>(kOurs, &ourMinionTemplate);
  return t;
}

Template enemyMinionTemplate() {
  static const Template t = minionTemplate<minionOfEnemy>(kEnemy, &enemyMinionTemplate);
  return t;
}

}  // namespace crowd
