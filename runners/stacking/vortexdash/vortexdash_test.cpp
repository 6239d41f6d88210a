/*
 * Checks the game in its real scene, stepping a test world frame by frame. Most tests share a
 * fixture that loads the scene, looks up the runner and the hole, and then places the runner or an
 * object where a contact must happen instead of driving there. Scene loads are only counted by
 * default, so the looked-up pointers stay valid after a reload request. The last test uses its own
 * world and plays a whole run through the joystick, including the reload.
 */
#include "runners/stacking/vortexdash/vortexdash.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/test_world.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
// These repeat the layout constants of the scene, which are private to its own source, so moving a
// gate or the finish there means changing them here.
constexpr float kGateOrangeZ = 30;  // "trigger"
constexpr float kGateBlueZ = 14;    // "trigger 2"
constexpr float kFinishZ = 64;

// The real scene, with scene loads recorded rather than carried out unless a test asks.
class VortexDash : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use player and hole
  // without null checks.
  void SetUp() override {
    ASSERT_TRUE(t.load("vortex dash"));
    t.followSceneLoads(false);
    t.step();
    player = t.findComponent<vortexdashPlayer>();
    ASSERT_NE(player, nullptr);
    hole = t.findComponent<vortexdashHole>();
    ASSERT_NE(hole, nullptr);
  }
  // Makes every fixture test fail if the world has counted an error, even when its own checks
  // pass.
  void TearDown() override { EXPECT_EQ(t.errors(), 0); }

  Transform& runner() { return player->transform(); }
  // Holds the runner where a test puts it.
  void standStill() { player->speed = 0; }
  void putRunnerAt(float x, float z) { runner().setPosition({x, 0, z}); }
  // Puts the runner right in the gate and leaves three frames for the contact. Gates stand in gaps
  // between clusters: at z 14 the suction zone spans 12.25 to 15.75, while objects end at z 10 and
  // start again at 18, so nothing is swallowed by accident.
  void driveThrough(float z) {
    putRunnerAt(0, z);
    t.step(3);
  }
  // The first object of that colour still on the track.
  vortexdashObj& object(int32_t color) {
    for (vortexdashObj* o : t.findComponents<vortexdashObj>())
      if (o->color == color && o->gameObject().activeInHierarchy()) return *o;
    // The failure is recorded without leaving the function, which still has to return a reference.
    ADD_FAILURE() << "no object of colour " << color;
    return *t.findComponent<vortexdashObj>();
  }
  // Steps until the hole has swallowed it.
  void dropIntoHole(vortexdashObj& o) {
    // Moves the object, not the runner, so no other object comes within reach.
    o.transform().setPosition(hole->transform().position());
    EXPECT_TRUE(t.stepUntil([&] { return !o.gameObject().activeSelf(); }, 0.2f));
  }
  int live(std::string_view name) {
    int n = 0;
    for (auto& o : t.world().objects())
      if (o->name() == name && o->activeInHierarchy()) ++n;
    return n;
  }
  std::string label() { return player->failText->getInChildren<Text>(true)->text; }
  int requests() { return t.world().sceneRequests(); }
  double now() { return t.world().time(); }

  TestWorld t;
  vortexdashPlayer* player = nullptr;
  vortexdashHole* hole = nullptr;
};

TEST_F(VortexDash, SuctionPullsAtMostTheSuckSpeedAndLandsOnTheHole) {
  standStill();
  hole->getComponent<Collider>()->setEnabled(false);  // lets the object land instead of being swallowed
  vortexdashObj& obj = object(kVortexOrange);
  auto& body = *obj.getComponent<Rigidbody>();
  ASSERT_TRUE(body.isKinematic);
  // The suction zone reaches 1.75 units to each side, so 1.4 is inside it but well away from the
  // hole.
  obj.transform().setPosition(runner().position() + vec3(1.4f, 0.25f, 1.4f));

  ASSERT_TRUE(t.stepUntil([&] { return obj.beingSucked; }, 0.2f));
  EXPECT_FALSE(body.useGravity);
  EXPECT_FALSE(body.isKinematic);

  // A few frames of pull, then the zone moves off: the object stays where it is, held again.
  for (int i = 0; i < 5; ++i) {
    vec3 before = obj.transform().position();
    t.step();
    vec3 after = obj.transform().position();
    vec3 target = hole->transform().position();
    EXPECT_LE(distance(before, after), player->objSuckSpeed * kFrame + 1e-5f);
    // The two parts add up to the whole distance only if the new position lies on the line to the
    // hole.
    EXPECT_NEAR(distance(before, after) + distance(after, target), distance(before, target), 1e-4f) << "straight";
  }
  vec3 leftAt = obj.transform().position();
  putRunnerAt(-2.5f, -8);
  t.step(3);
  EXPECT_FALSE(obj.beingSucked);
  EXPECT_TRUE(body.useGravity);
  EXPECT_TRUE(body.isKinematic);
  // Half a second would show a fall: gravity is switched on again, but a kinematic body ignores
  // it.
  t.seconds(0.5f);
  EXPECT_EQ(obj.transform().position(), leftAt);

  // Back in the zone it is pulled the rest of the way and lands exactly on the hole.
  putRunnerAt(0, 0);
  // Exact equality is intended: the last step ends on the target itself, and the ten frames after
  // it show that the object does not drift or overshoot.
  ASSERT_TRUE(t.stepUntil([&] { return obj.transform().position() == hole->transform().position(); }, 2));
  t.step(10);
  EXPECT_EQ(obj.transform().position(), hole->transform().position());
}

TEST_F(VortexDash, HoleSpinsFlatAt125DegreesPerSecond) {
  quat before = hole->transform().rotation();
  t.step(12);  // 0.2 s
  // The turn since before, in the hole's own axes: 0.2 s at 125 degrees per second makes 25
  // degrees.
  quat turned = glm::inverse(before) * hole->transform().rotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), 25, 1e-2f);
  EXPECT_NEAR(glm::dot(hole->transform().forward(), kUp), 1, 1e-4f) << "spins about its own forward axis, which is up";
}

struct SwallowCase {
  int32_t objectColor;
  int32_t runnerColor;
  const char* burst;
  bool loses;
};
// GoogleTest finds this by argument type and prints it for a failing case instead of the raw
// bytes.
void PrintTo(const SwallowCase& c, std::ostream* os) {
  *os << "object " << c.objectColor << ", runner " << c.runnerColor;
}

class VortexSwallow : public VortexDash, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(VortexSwallow, BurstsHidesAndLosesOnAMismatch) {
  const SwallowCase& c = GetParam();
  standStill();
  // The runner starts orange, so only the blue cases need a gate.
  if (c.runnerColor == kVortexBlue) driveThrough(kGateBlueZ);
  ASSERT_EQ(player->color, c.runnerColor);
  vortexdashObj& obj = object(kVortexOrange);
  // Recolouring an orange object allows codes that no object in the scene has, such as 3.
  obj.color = c.objectColor;
  Random::scriptReals({12, -20});  // tilt about x, then about z

  dropIntoHole(obj);
  EXPECT_FALSE(obj.gameObject().activeSelf());
  ASSERT_EQ(live(c.burst), 1);
  // The std::string makes this compare text; two const char pointers would compare addresses.
  EXPECT_EQ(live(c.burst == std::string("orange burst") ? "blue burst" : "orange burst"), 0);
  Transform& burst = t.find(c.burst)->transform();
  EXPECT_EQ(burst.position(), hole->transform().position());
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::abs(glm::dot(burst.rotation(), euler(12, 0, -20))), 1, 1e-6f);
  EXPECT_EQ(player->over, c.loses);
  EXPECT_EQ(player->failText->activeSelf(), c.loses);
  // Longer than the 3 second delay, so a count of 0 means that no reload was scheduled.
  t.seconds(3.5f);
  EXPECT_EQ(requests(), c.loses ? 1 : 0);
}

// Colours are 1 for orange and 2 for blue. Code 3 is neither: it takes the hole's blue branch and
// matches no runner, so it loses against both.
INSTANTIATE_TEST_SUITE_P(
    Colours, VortexSwallow,
    ::testing::Values(SwallowCase{1, 1, "orange burst", false}, SwallowCase{2, 1, "blue burst", true},
                      SwallowCase{2, 2, "blue burst", false}, SwallowCase{1, 2, "orange burst", true},
                      SwallowCase{3, 1, "blue burst", true}, SwallowCase{3, 2, "blue burst", true}));

TEST_F(VortexDash, AMismatchFailsOnceAndReloadsThreeSecondsLater) {
  standStill();
  dropIntoHole(object(kVortexBlue));
  ASSERT_TRUE(player->over);
  EXPECT_TRUE(player->failText->activeSelf());
  EXPECT_EQ(label(), "WRONG COLOR!");
  double failedAt = now();

  // Later mismatches only burst.
  t.seconds(1);
  // The first blue object is inactive by now, so this returns another one.
  vortexdashObj& late = object(kVortexBlue);
  dropIntoHole(late);
  EXPECT_FALSE(late.gameObject().activeSelf());
  // The first burst has run out during the second that passed; this one belongs to the late
  // object.
  EXPECT_EQ(live("blue burst"), 1);

  EXPECT_EQ(requests(), 0);
  ASSERT_TRUE(t.stepUntil([&] { return requests() > 0; }, 5));
  EXPECT_NEAR(now() - failedAt, 3, 2 * kFrame);
  EXPECT_EQ(t.requestedScene(), "vortex dash");
  // A second loss, about 1 s after the first, would reload at about 4 s; this waits until 5 s.
  t.seconds(2);
  EXPECT_EQ(requests(), 1) << "the late mismatch reported a second loss";
}

TEST_F(VortexDash, FinishShowsNiceAndReloadsWithoutTouchingTimeScaleOrLevel) {
  t.setTimeScale(0.5f);
  // At x 1 the runner is clear of the clamp at 2.5, so any steering after the finish would show as
  // movement.
  putRunnerAt(1, kFinishZ - 0.5f);
  ASSERT_TRUE(t.stepUntil([&] { return player->over; }, 1));
  double finishedAt = now();
  EXPECT_TRUE(player->winPar->activeSelf());
  EXPECT_TRUE(player->failText->activeSelf());
  EXPECT_EQ(label(), "NICE!");
  EXPECT_EQ(Time::timeScale(), 0.5f);
  // -7 is the fallback for a missing key, so getting it back shows that no level was saved.
  EXPECT_EQ(Prefs::getInt("level", -7), -7);

  // Over: no forward motion, no steering.
  vec3 stoppedAt = runner().position();
  player->joystick->setAxes({1, 1});
  t.seconds(1);
  EXPECT_EQ(runner().position(), stoppedAt);

  // A mismatch after the win bursts only.
  dropIntoHole(object(kVortexBlue));
  EXPECT_EQ(label(), "NICE!");
  EXPECT_EQ(requests(), 0);
  // At half time scale the 3 scaled seconds last 6 real ones, hence the wide limit.
  ASSERT_TRUE(t.stepUntil([&] { return requests() > 0; }, 10));
  EXPECT_NEAR(now() - finishedAt, 3, kFrame) << "scaled seconds";
  EXPECT_EQ(t.requestedScene(), "vortex dash");
  t.seconds(8);
  EXPECT_EQ(requests(), 1);
  EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(VortexDash, GatesPaintThePropellerAndSparkleAtTheRunner) {
  standStill();
  auto& propeller = *player->propeller->get<MeshRenderer>();
  EXPECT_EQ(propeller.material(), player->orangeMat);

  struct Pass {
    float z;
    int32_t color;
  };
  // The orange gate while already orange repeats the effect and changes nothing else.
  const Pass passes[] = {{kGateOrangeZ, kVortexOrange}, {kGateBlueZ, kVortexBlue}, {46, kVortexBlue}};
  for (const Pass& p : passes) {
    SCOPED_TRACE(p.z);
    driveThrough(p.z);
    EXPECT_EQ(player->color, p.color);
    EXPECT_EQ(propeller.material(), p.color == kVortexOrange ? player->orangeMat : player->blueMat);
    ASSERT_EQ(live("gate sparkle"), 1) << "one per gate; the last one has run out";
    GameObject* sparkle = t.find("gate sparkle");
    EXPECT_EQ(sparkle->transform().position(), runner().position());
    EXPECT_NEAR(glm::dot(sparkle->transform().forward(), kUp), 1, 1e-4f) << "keeps its own rotation";
    // Outlasts the sparkle's 0.8 s lifetime, so the next pass counts only its own effect.
    t.seconds(1.5f);
  }
  for (GameObject* gate : {t.findAny("trigger"), t.findAny("trigger 2")}) EXPECT_FALSE(gate->activeSelf());
  EXPECT_FALSE(player->over);
}

TEST_F(VortexDash, SteersNineUnitsASecondWithinTheClampAndStandsWhenOver) {
  player->joystick->setAxes({0.5f, -0.5f});
  vec3 from = runner().position();
  t.seconds(0.5f);
  vec3 moved = runner().position() - from;
  // 2.25 units, just short of the clamp at 2.5, which would otherwise hide the true speed.
  EXPECT_NEAR(moved.x, 0.5f * 9 * 0.5f, 1e-3f);
  // Forward motion comes in fixed steps and steering in frames, so the sum may be off by 0.02 s of
  // driving.
  EXPECT_NEAR(moved.z, player->speed * 0.5f - 0.5f * 9 * 0.5f, player->speed * 0.02f + 1e-3f);
  // Despite its name, desiredPos holds the movement of one frame: 0.5 * 9 / 60 = 0.075 units.
  EXPECT_EQ(player->desiredPos, vec3(0.5f * 9 * kFrame, 0, -0.5f * 9 * kFrame));

  player->joystick->setAxes({1, 0});
  t.seconds(0.5f);
  EXPECT_EQ(runner().position().x, 2.5f);

  t.tapKey("space");
  t.step();
  ASSERT_TRUE(player->over);
  // The joystick is still pushed to the right, so staying at -2.5 also shows that steering is off.
  putRunnerAt(-4, 1);
  t.seconds(0.5f);
  EXPECT_EQ(runner().position(), vec3(-2.5f, 0, 1)) << "clamped while over, and nothing else moves it";
}

TEST_F(VortexDash, SpaceLosesAndTheFirstCallReloadsTheScene) {
  // Loads are carried out from here on, so player must not be used after the reload; the last
  // check looks up the new one.
  t.followSceneLoads(true);
  int loads = t.world().scenesLoaded();
  t.tapKey("space");
  t.step();
  ASSERT_TRUE(player->over);
  EXPECT_TRUE(player->failText->activeSelf());
  double from = now();
  t.seconds(1);
  t.tapKey("space");  // after the end: schedules another reload
  t.step();
  ASSERT_TRUE(t.stepUntil([&] { return t.world().scenesLoaded() > loads; }, 5));
  EXPECT_NEAR(now() - from, 3, 2 * kFrame);
  EXPECT_EQ(t.activeScene(), "vortex dash");
  // The second call would have fired about 1 s after the reload, well within this wait.
  t.seconds(3);
  EXPECT_EQ(t.world().scenesLoaded(), loads + 1) << "the second call died with the old scene";
  EXPECT_FALSE(t.findComponent<vortexdashPlayer>()->over);
}

TEST_F(VortexDash, PSavesScreenJpgInTheDataFolder) {
  t.tapKey("p");  // headless: no screenshot function, nothing happens
  t.step();
  std::string saved;
  t.world().setDataFolder("/data/arcade");
  t.world().screenshot = [&](const std::string& path) {
    saved = path;
    return true;
  };
  t.tapKey("p");
  t.step();
  EXPECT_EQ(saved, "/data/arcade/screen.jpg");
  EXPECT_FALSE(player->over);
}

// Drives the real scene as a player would: the colour sections, the steer to the right in the
// orange-right section and back to the middle for the last blue one, the finish, the reload.
TEST(VortexDashPlay, ScriptedRunReachesTheFinishAndTheGameReloads) {
  TestWorld t;
  ASSERT_TRUE(t.load("vortex dash"));
  auto* player = t.findComponent<vortexdashPlayer>();
  ASSERT_NE(player, nullptr);
  int loads = t.world().scenesLoaded();
  int objects = static_cast<int>(t.findComponents<vortexdashObj>().size());

  bool won = t.stepUntil(
      [&] {
        // Stops on a win or a loss alike; the label checked below tells which it was.
        if (player->over) return true;
        vec3 p = player->transform().position();
        // At x 2.5 the suction zone reaches left to 0.75, clear of the blue objects, whose edge is
        // at -0.5. From z 44 the runner returns to the middle, because the last section has orange
        // at x 3.
        float wantX = p.z > 27 && p.z < 44 ? 2.5f : 0.0f;
        // Full deflection from half a unit away, then easing off so that the runner settles on the
        // line.
        player->joystick->setAxes({clamp((wantX - p.x) * 2, -1.0f, 1.0f), 0});
        return false;
      },
      30);
  ASSERT_TRUE(won);
  EXPECT_EQ(player->failText->getInChildren<Text>(true)->text, "NICE!")
      << "lost at z " << player->transform().position().z;
  int swallowed = 0;
  for (vortexdashObj* o : t.findComponents<vortexdashObj>()) {
    if (o->gameObject().activeSelf()) continue;
    ++swallowed;
  }
  // Of 199 objects, 144 lie in the four blocks on the runner's path (45 + 3 * 33), so half is a
  // loose lower bound.
  EXPECT_GT(swallowed, objects / 2) << "of " << objects;

  ASSERT_TRUE(t.stepUntil([&] { return t.world().scenesLoaded() > loads; }, 3.5f));
  EXPECT_EQ(t.activeScene(), "vortex dash");
  t.step();
  // The earlier pointer belongs to the scene that was replaced, so the runner is looked up again.
  auto* again = t.findComponent<vortexdashPlayer>();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->over);
  EXPECT_EQ(again->color, kVortexOrange);
  EXPECT_FALSE(again->failText->activeSelf());
  EXPECT_LT(again->transform().position().z, 1);
  for (vortexdashObj* o : t.findComponents<vortexdashObj>()) EXPECT_TRUE(o->gameObject().activeSelf());
  EXPECT_EQ(t.errors(), 0);
}

}  // namespace
