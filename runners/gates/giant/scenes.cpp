// The two giant tracks. The giant starts at the origin and runs along +z (x -1.7 to 1.7).
// Rows of "good" and "bad" gates stand in a left and a right lane; at each attack zone, a
// line across the track, its opponents wait in two groups beside the track a little further
// on, and walk in over the navigation mesh of the ground when the giant stops there.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/collider.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/gates/common/puppet.h"
#include "runners/gates/giant/giant.h"

using namespace engine;

namespace {

// One step of a track: a row of gates ("G" good, "B" bad, "." none, left lane first), or,
// with a group size, an attack zone.
struct Step {
  // Read at places 0 and 1 when opCount is 0, so a row needs two characters. A zone leaves it
  // empty because it is not read there.
  const char* gates;
  int opCount = 0;
};
// The steps in running order, placed at even distances by buildTrack(), and the two ground
// colours.
struct Track {
  std::vector<Step> steps;
  Colour ground;
  Colour land;
};

// Group sizes have to be ones that giantAttacker::attack() accepts, or the zone stops the giant
// and sends nobody. With the spacing below, the zones of this track lie at z 28 and 55 and its
// finish at 65.
const Track kGiant{{{"GB"}, {"BG"}, {"", 5}, {"GB"}, {"BG"}, {"", 7}}, {0.9f, 0.88f, 0.84f, 1}, kit::colours::grass};
const Track kGiant2{
    {{"BG"}, {"GB"}, {"BG"}, {"", 8}, {"GB"}, {"BG"}, {"", 10}}, {0.86f, 0.9f, 0.97f, 1}, {0.55f, 0.75f, 0.45f, 1}};

constexpr float kFirstStepZ = 10;
constexpr float kStepGap = 9;
// Counted from the last step, not from the place where a next step would stand.
constexpr float kFinishAfterSteps = 10;
constexpr float kTrackFromZ = -6;
constexpr float kTrackAfterFinish = 20;
constexpr float kTrackWidth = 4.2f;
constexpr float kLaneX = 1.05f;
constexpr vec3 kGateSize{1.9f, 4, 0.3f};
constexpr vec3 kZoneSize{kTrackWidth, 4, 0.6f};
constexpr vec3 kRunnerBox{1.2f, 2.8f, 1.2f};
constexpr float kGiantFigure = 2;
constexpr vec3 kCameraAt{0, 8, -9};
constexpr vec3 kCameraLooksAt{0, 2, 6};

// The opponents' groups: the first column's distance from the middle, the spacing of their
// places, and how far beyond the zone they begin.
constexpr float kGroupX = 3;
// Wider than two agent radii (0.7), so neighbours start 0.4 apart and do not overlap.
constexpr float kGroupSpacing = 1.1f;
constexpr float kGroupFromZ = 2;
// The radius of the trigger that touches the giant. It is larger than the agent's radius of 0.35,
// so contact begins before the bodies would meet.
constexpr float kOpponentReach = 0.6f;
constexpr float kOpponentReachHeight = 0.7f;
constexpr float kOpponentRadius = 0.35f;
constexpr float kOpponentSpeed = 4;

constexpr Colour kGiantShirt{0.25f, 0.7f, 0.3f, 1};
constexpr Colour kOpponentShirt{0.75f, 0.2f, 0.25f, 1};
constexpr Colour kZoneColour{0.85f, 0.2f, 0.2f, 1};

// The text is captured by value because the builder runs later, when the bubble is instantiated,
// and by then this call's argument is gone. The giantBubble on the root is what hides the bubble
// again.
Template bubbleTemplate(std::string name, std::string says) {
  return Template{name, [says](GameObject& root) {
                    root.add<giantBubble>();
                    GameObject& text = root.world().create("says", &root);
                    auto& mesh = text.add<TextMesh>();
                    mesh.text = says;
                    mesh.size = 0.6f;
                    mesh.colour = kit::colours::white;
                  }};
}

GameObject& buildOpponent(World& w, vec3 at, const Template& defeat, const Controller& punch) {
  GameObject& root = w.create("opponent").at(at).setTag("opponent");
  // A trigger, because the fight runs on trigger contacts: the opponent's own entry starts its
  // punch, and the giant's stay handler trades the hits.
  root.add<SphereCollider>(kOpponentReach, vec3(0, kOpponentReachHeight, 0)).isTrigger = true;
  auto& agent = root.add<NavMeshAgent>();
  agent.setRadius(kOpponentRadius);
  agent.setSpeed(kOpponentSpeed);
  agent.setAngularSpeed(540);
  // Stays off until giantOpponent::attack() turns it on; this is what keeps the group waiting
  // beside the track.
  agent.setEnabled(false);
  auto& o = root.add<giantOpponent>();
  o.destroyPar = defeat;
  o.animPunch = punch;
  o.puppet = &runners::puppetFigure(w, root, vec3(0), kOpponentShirt);
  gates::animatePuppet(o.puppet, kit::idleController());
  return root;
}

void buildZone(World& w, float z, int opCount, const Template& defeat, const Controller& punch) {
  GameObject& zone =
      kit::zone(w, "attack zone").tag("case").at({0, 0, z}).size(kZoneSize).centre({0, kZoneSize.y / 2, 0});
  // A slab 0.02 thick centred at height 0.01, so it rests on the ground at height 0.
  kit::shape(zone, "line")
      .at({0, 0.01f, 0})
      .size({kTrackWidth, 0.02f, kZoneSize.z})
      .material(kit::material("attack line", kZoneColour))
      .decalLayer(1);
  auto& attacker = zone.add<giantAttacker>();
  attacker.opCount = opCount;
  // These point at the zone's own fields, so the assignment in the loop fills op1, op2 and so on.
  // The places are filled from the front, which is the order in which attack() reads them.
  auto ops = attacker.opponents();
  for (int i = 0; i < opCount && i < static_cast<int>(ops.size()); ++i) {
    // Even places go left and odd ones right, in rows of two on each side. For a zone at z 28,
    // opponent 0 stands at (-3, 30), 1 at (3, 30), 2 at (-4.1, 30), 3 at (4.1, 30), and 4 starts
    // the next row at (-3, 31.1). An odd group has one more on the left.
    float side = i % 2 == 0 ? -1.0f : 1.0f;
    int place = i / 2;
    float x = side * (kGroupX + kGroupSpacing * static_cast<float>(place % 2));
    float at = z + kGroupFromZ + kGroupSpacing * static_cast<float>(place / 2);
    *ops[static_cast<size_t>(i)] = &buildOpponent(w, {x, 0, at}, defeat, punch);
  }
}

void buildTrack(World& w, const Track& track, const Controller& punch) {
  // One template serves the opponents of all zones on the track.
  Template defeat = runners::burstEffect("destroyPar", kOpponentShirt);
  float z = kFirstStepZ;
  for (const Step& step : track.steps) {
    if (step.opCount > 0) {
      buildZone(w, z, step.opCount, defeat, punch);
    } else {
      for (int lane = 0; lane < 2; ++lane) {
        char kind = step.gates[lane];
        if (kind == '.') continue;
        bool good = kind == 'G';
        // The label has to agree with kGateSizes in giant.cpp, since the gate carries only a tag
        // and the giant decides the amount.
        gates::valueGate(w, good ? "good" : "bad", {lane == 0 ? -kLaneX : kLaneX, 0, z}, kGateSize,
                         good ? kit::colours::good : kit::colours::bad, good ? "+5" : "-5");
      }
    }
    z += kStepGap;
  }
  // The loop has already moved z one gap past the last step, so that gap is taken back first. Six
  // steps end with z at 64, which puts the finish at 64 - 9 + 10 = 65.
  float finishZ = z - kStepGap + kFinishAfterSteps;
  runners::finishLine(w, "finish", finishZ, kTrackWidth, 5);
  runners::TrackGround ground =
      runners::trackGround(w, kTrackFromZ, finishZ + kTrackAfterFinish, kTrackWidth, track.ground, track.land);
  // The opponents walk over the track and the land beside it alike.
  ground.track.add<NavSurface>();
  // The groups start at least 3 from the middle, beyond the track's edge at 2.1, so without this
  // surface they would stand off the mesh.
  ground.land.add<NavSurface>();
}

playerGiant& buildGiant(World& w) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  playerGiant& giant = runner.add<playerGiant>();
  GameObject& figure = runners::puppetFigure(w, runner, vec3(0), kGiantShirt);
  // This scale is on the figure, while checkSize() scales the runner above it, so the two
  // multiply: at size 4 the figure shows at 2 * 0.7 = 1.4.
  figure.transform().setLocalScale(vec3(kGiantFigure));
  giant.puppet = &figure;
  // The parts are found by name and used without a check, so the puppet must have children called
  // "body" and "head". fail() hides both.
  giant.bodyPart = &figure.transform().find("body")->gameObject();
  giant.bodyPart2 = &figure.transform().find("head")->gameObject();
  giant.animIdle = kit::idleController();
  giant.animWalk = kit::walkController();
  giant.animPunch = makeController("punch", Motion::punch);
  giant.animDance = makeController("dance", Motion::dance);
  giant.greenPar = runners::burstEffect("greenPar", kit::colours::good);
  giant.bubHaha = bubbleTemplate("bubHaha", "HA HA!");
  giant.bubNo = bubbleTemplate("bubNo", "NO!");
  giant.bubNoOne = bubbleTemplate("bubNoOne", "NO ONE?");
  giant.winPar = kit::winConfetti(runner, "winPar").at({0, 3, 1});
  return giant;
}

void buildInterface(World& w, playerGiant& giant) {
  GameObject& ui = kit::canvas(w);
  giant.joystick = &kit::joystick(ui);
  giant.levelText = kit::text(ui, "levelText").at({0, 820}).size({900, 140}).fontSize(80).get<Text>();
  kit::text(ui, "hint")
      .at({0, 700})
      .size({1000, 110})
      .value("Grow big, then fight!")
      .fontSize(60)
      .colour(kit::colours::dark);
  giant.beginButton =
      kit::button(ui, "beginButton").at({0, -700}).size({620, 190}).label("START").onClick(giant, &playerGiant::begin);
  kit::levelPanels(ui, giant, {"YOU WIN!", "NEXT", "DEFEATED", "RESTART"});
}

// The giant comes first, because the track borrows its punch animation for the opponents and the
// camera and interface refer to it.
void buildGiantScene(World& w, const Track& track) {
  kit::sun(w);
  playerGiant& giant = buildGiant(w);
  buildTrack(w, track, giant.animPunch);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(giant.gameObject());
  buildInterface(w, giant);
}

// The names must match those in the rotation in giant.cpp, which is how the next scene is chosen.
SceneRegistration giant{"giant", [](World& w) { buildGiantScene(w, kGiant); }};
SceneRegistration giant2{"giant2", [](World& w) { buildGiantScene(w, kGiant2); }};

}  // namespace
