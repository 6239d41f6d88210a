/*
 * Drives the walking, turning, animation, fence and label helpers through a simulated world and
 * checks positions, headings and speeds against hand-worked numbers. PieceWalker joins the walk
 * helpers as a game would: the fixed step writes desiredPos, and the frame update reads it for the
 * turn and the animation. The expected values rest on a fixed step of 0.02 s and a frame of 1/60
 * s, so a frame can pass without a fixed step.
 */
#include "idle/common/walker.h"

#include <gtest/gtest.h>

#include <string>

#include "idle/common/fence.h"
#include "idle/common/walker_scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// A walker made only of the shared pieces.
class PieceWalker : public Behaviour {
 public:
  Ref<Joystick> joystick;
  Ref<Animator> animator;
  Controller walkAnim = makeController("walk", Motion::walk);
  Controller idleAnim = makeController("idle", Motion::idle);
  float speed = 3.5f;
  float turnRate = idle::kTurnRate;
  // Starts at -1, which swapAnimation() cannot return, so a reading of 0 shows that update() ran.
  float movingSpeed = -1;
  vec3 desiredPos{0};

  // Kept between fixed steps, so frames without one still turn toward the latest step.
  void fixedUpdate() override { desiredPos = idle::walk(transform(), joystick, speed); }
  void update() override {
    idle::turnToward(transform(), desiredPos, turnRate);
    movingSpeed = idle::swapAnimation(animator, desiredPos, walkAnim, idleAnim);
  }
};

struct WalkerFixture {
  TestWorld t;
  PieceWalker* walker = nullptr;
  Joystick* stick = nullptr;
  WalkerFixture() {
    t.build([&](World& w) {
      stick = &w.create("joystick").add<Joystick>();
      auto& body = w.create("walker");
      walker = &body.add<PieceWalker>();
      walker->joystick = stick;
      walker->animator = &body.add<Animator>();
    });
  }
  Transform& tr() { return walker->transform(); }
  float heading() { return toEuler(tr().rotation()).y; }
};

TEST(IdleWalk, MovesByAxesTimesSpeedPerFixedStepOnWorldXAndZ) {
  WalkerFixture f;
  f.stick->setAxes({0.6f, -0.8f});
  f.t.seconds(1);  // 50 fixed steps
  vec3 p = f.tr().position();
  // 50 steps x 0.02 s x 3.5 units per second x 0.6 gives 2.1 on x; the -0.8 axis gives -2.8 on z.
  EXPECT_NEAR(p.x, 0.6f * 3.5f, 1e-3f);
  EXPECT_NEAR(p.z, -0.8f * 3.5f, 1e-3f);
  EXPECT_EQ(p.y, 0);
  EXPECT_NEAR(f.walker->desiredPos.x, 0.6f * 3.5f * 0.02f, 1e-6f);
  // The walk is in world axes whatever the walker's heading.
  EXPECT_NE(f.heading(), 0);
}

TEST(IdleWalk, TurnsAt700DegreesPerSecondAndKeepsHeadingWhenStill) {
  WalkerFixture f;
  f.stick->setAxes({1, 0});  // heading 90 degrees, the walker starts at 0
  ASSERT_TRUE(f.t.stepUntil([&] { return f.walker->desiredPos != vec3(0); }, 0.1f));  // the frame of the first step
  // One frame's turn: 700 / 60 is about 11.67 degrees, because update() runs after the fixed step
  // in the same frame.
  EXPECT_NEAR(f.heading(), 700.0f / 60.0f, 1e-3f);
  f.t.step(6);
  EXPECT_NEAR(f.heading(), 7 * 700.0f / 60.0f, 1e-2f);
  f.t.step(1);  // 93.3 degrees of turn would overshoot: it lands on the heading
  EXPECT_NEAR(f.heading(), 90, 1e-3f);

  f.stick->setAxes({0, 0});
  f.t.step(10);
  EXPECT_NEAR(f.heading(), 90, 1e-3f);

  f.stick->setAxes({-1, 0});  // 180 degrees away: turns the shortest way, at the same rate
  f.t.step(3);
  // The turn may go either way round from 90, so only its size is checked: three frames make 35
  // degrees.
  EXPECT_NEAR(std::abs(f.heading() - 90), 3 * 700.0f / 60.0f, 1e-2f);
  EXPECT_EQ(f.t.errors(), 0);
}

TEST(IdleWalk, AnimationSwapFollowsTheLatestStepEveryFrame) {
  WalkerFixture f;
  Animator& anim = *f.walker->animator;
  // Two frames last about 33 ms, longer than the 20 ms fixed step, so at least one fixed step
  // falls in them and refreshes desiredPos.
  f.t.step(2);
  EXPECT_EQ(anim.controller(), f.walker->idleAnim);
  EXPECT_EQ(f.walker->movingSpeed, 0);

  f.stick->setAxes({0, 1});
  f.t.step(2);
  EXPECT_EQ(anim.controller(), f.walker->walkAnim);
  // The step of 0.07 units is divided by a frame of 1/60 s, giving 4.2 rather than the walking
  // speed of 3.5.
  EXPECT_NEAR(f.walker->movingSpeed, 3.5f * 0.02f * 60.0f, 0.2f);  // one fixed step over a frame

  // A paused walker keeps its last step, so it keeps walking in place without a NaN speed.
  f.t.setTimeScale(0);
  f.t.step(2);
  EXPECT_EQ(anim.controller(), f.walker->walkAnim);
  EXPECT_EQ(f.walker->movingSpeed, 0);
  f.t.setTimeScale(1);

  f.stick->setAxes({0, 0});
  f.t.step(2);
  EXPECT_EQ(anim.controller(), f.walker->idleAnim);
}

class DriftStopper : public Behaviour {
 public:
  void fixedUpdate() override { idle::stopDrift(gameObject()); }
};

TEST(IdleWalk, StopDriftDropsTheBodysOwnSpeedEachStep) {
  TestWorld t;
  Rigidbody* body = nullptr;
  t.build([&](World& w) {
    auto& walker = w.create("walker");
    body = &walker.add<Rigidbody>();
    body->useGravity = false;
    walker.add<DriftStopper>();
    // Runs the branch where stopDrift() finds no body; the error count at the end covers it.
    w.create("no body").add<DriftStopper>();
  });
  body->setVelocity({2, 0, 1});
  t.seconds(0.5f);
  EXPECT_EQ(body->velocity(), vec3(0));
  // Exactly zero: the speed is dropped before physics can move the body even once.
  EXPECT_EQ(body->transform().position(), vec3(0));
  EXPECT_EQ(t.errors(), 0);
}

struct FenceCase {
  const char* tag;
  // Expected shift of the walker for a step length of 0.07; zero for a tag that is no fence.
  vec3 push;
};

TEST(FencePushBack, EachTagPushesBackIntoTheAreaByTheStep) {
  const FenceCase cases[] = {
      {"fenceLeft", {0.07f, 0, 0}}, {"fenceRight", {-0.07f, 0, 0}}, {"fenceUp", {0, 0, -0.07f}},
      {"fenceDown", {0, 0, 0.07f}}, {"upgrade", {0, 0, 0}},
  };
  TestWorld t;
  GameObject* walker = nullptr;
  GameObject* fence = nullptr;
  t.build([&](World& w) {
    walker = &w.create("walker").at({1, 2, 3});
    fence = &w.create("fence");
  });
  idle::FencePushBack persisting{0.07f};
  using When = idle::FencePushBack::When;
  for (const FenceCase& c : cases) {
    SCOPED_TRACE(c.tag);
    fence->setTag(c.tag);
    // apply() moves the walker, so each case has to start from the same place.
    walker->transform().setPosition({1, 2, 3});
    EXPECT_FALSE(persisting.apply(walker->transform(), *fence, When::contactBegins));
    // True only when the walker was pushed, so the "upgrade" tag expects false.
    EXPECT_EQ(persisting.apply(walker->transform(), *fence, When::contactPersists), c.push != vec3(0));
    EXPECT_NEAR(distance(walker->transform().position(), vec3(1, 2, 3) + c.push), 0, 1e-6f);
  }

  idle::FencePushBack onEntry{0.06f, When::contactBegins};
  fence->setTag("fenceDown");
  walker->transform().setPosition({0, 0, 0});
  EXPECT_FALSE(onEntry.side(*fence, When::contactPersists).has_value());
  EXPECT_EQ(onEntry.side(*fence, When::contactBegins), idle::FenceSide::down);
  EXPECT_TRUE(onEntry.apply(walker->transform(), *fence, When::contactBegins));
  EXPECT_NEAR(walker->transform().position().z, 0.06f, 1e-6f);
}

TEST(FencedArea, EachEdgeHasItsFenceAndASolidWallRightBehindIt) {
  struct Case {
    const char* tag;
    vec3 outward;
    float edge;  // distance of the edge from the centre
    float span;  // length of the edge
  };
  // With half sizes 5 and 9, the left and right edges lie 5 from the centre and run 18 long; the
  // other two lie 9 away and run 10.
  const Case cases[] = {{"fenceLeft", {-1, 0, 0}, 5, 18},
                        {"fenceRight", {1, 0, 0}, 5, 18},
                        {"fenceUp", {0, 0, 1}, 9, 10},
                        {"fenceDown", {0, 0, -1}, 9, 10}};
  // An area round the origin, and one whose centre lies elsewhere (its y is not used).
  for (vec3 centre : {vec3(0), vec3(-7, 4, 0.5f)}) {
    SCOPED_TRACE(centre.x);
    TestWorld t;
    t.build([&](World& w) { idle::buildFences(w, {.halfWidth = 5, .halfLength = 9, .centre = centre}, nullptr); });
    // The second centre has a y of 4, yet the fences are expected at height 0.
    vec3 middle{centre.x, 0, centre.z};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.tag);
      GameObject* fence = t.find(c.tag);
      ASSERT_NE(fence, nullptr);
      EXPECT_TRUE(fence->compareTag(c.tag));
      const BoxCollider& zone = *fence->get<BoxCollider>();
      EXPECT_TRUE(zone.isTrigger);
      EXPECT_NEAR(distance(fence->transform().position(), middle + c.outward * c.edge), 0, 1e-5f);
      // Unit vector along the edge: for an outward of {-1, 0, 0} it is {0, 0, 1}, so the dot
      // product picks out the length.
      vec3 along = vec3(1, 0, 1) - glm::abs(c.outward);
      EXPECT_FLOAT_EQ(glm::dot(zone.size, along), c.span);
      float fenceOuterFace = c.edge + glm::dot(zone.size, glm::abs(c.outward)) / 2;

      GameObject* wall = t.find(std::string("wall ") + c.tag);
      ASSERT_NE(wall, nullptr);
      EXPECT_FALSE(wall->get<BoxCollider>()->isTrigger);
      Transform& wt = wall->transform();
      // The wall's size is read from its scale, the fence's from its collider; half the thickness
      // is taken off to reach the inner face.
      float wallInnerFace =
          glm::dot(wt.position() - middle, c.outward) - glm::dot(wt.localScale(), glm::abs(c.outward)) / 2;
      EXPECT_NEAR(wallInnerFace, fenceOuterFace, 1e-5f);
      EXPECT_GT(glm::dot(wt.localScale(), along), c.span);  // it closes the corners too
    }
  }
}

TEST(FacingText, LabelsTurnTowardAStillCameraWhereverTheyStand) {
  TestWorld t;
  const vec3 offset{0, 15, -10.5f};
  TextMesh* label = nullptr;
  t.build([&](World& w) {
    GameObject& pad = w.create("pad").at({4, 0, 3});
    pad.transform().setLocalEulerAngles({0, 90, 0});  // a turned parent changes nothing
    label = &idle::facingText(pad, "price", {0, 1.5f, 0}, 0.6f, offset);
  });
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->size, 0.6f);
  EXPECT_EQ(label->gameObject().parent()->name(), "pad");
  vec3 forward = label->transform().forward();
  EXPECT_NEAR(glm::dot(forward, -glm::normalize(offset)), 1, 1e-5f) << "its back is to the camera, so it reads";
}

}  // namespace
