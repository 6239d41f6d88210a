/*
 * Checks ray casts, sphere overlaps and screen rays against small scenes built in a TestWorld, and
 * the collision and trigger events of mesh colliders. The fixture lays shapes along +z, so a
 * query's answer can be compared as a list of object names, nearest first. A scene is built, a
 * frame of one fixed step runs, and then the static Physics calls are made, which take no world
 * argument. Several tests change the scene and query again with no frame between, because queries
 * have to notice changes by themselves. Each test also expects the world's error count to stay at
 * zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

using Names = std::vector<std::string>;

// Keeps the order of the hits, so comparing with a list of names also checks that hits come sorted
// by distance.
Names names(const std::vector<RaycastHit>& hits) {
  Names out;
  for (auto& h : hits) out.push_back(h.gameObject().name());
  return out;
}

Names names(const std::vector<Collider*>& colliders) {
  Names out;
  for (Collider* c : colliders) out.push_back(c->gameObject().name());
  return out;
}

// A miss gives an empty list, so hits and misses can share one table of expected names.
Names first(vec3 from, vec3 dir, float distance, bool triggers) {
  RaycastHit hit;
  if (!Physics::raycast(from, dir, hit, distance, triggers)) return {};
  return {hit.gameObject().name()};
}

// Holds the scene the tests below start from. They rely on its exact positions, so moving a shape
// here changes many of the expected lists.
class Queries : public ::testing::Test {
 protected:
  TestWorld tw;
  void SetUp() override {
    // Along +z from the origin: a trigger, a box, a ball, and a body with a part.
    tw.build([](World& w) {
      w.create("trigger").at({0, 0, 3}).add<BoxCollider>().isTrigger = true;
      w.create("box").at({0, 0, 5}).add<BoxCollider>();
      w.create("ball").at({0, 0, 8}).add<SphereCollider>();
      // The body's own box sits at y 3, clear of the z axis. Its child below is offset by -3,
      // which puts the arm at (0, 0, 11), on the ray. So a ray along the axis meets the part but
      // not the box of the body itself.
      GameObject& body = w.create("body").at({0, 3, 11});
      body.add<BoxCollider>();
      body.add<Rigidbody>().isKinematic = true;
      w.create("arm", &body).atLocal({0, -3, 0}).add<CapsuleCollider>(0.5f, 2.0f, 2);
    });
    tw.world().frame(World::kFixedStep);
  }
  void TearDown() override { EXPECT_EQ(tw.errors(), 0); }
};

// The shapes are one unit across, so the box spans z 4.5 to 5.5 and the ball 7.5 to 8.5. A reach
// of 4 therefore stops short of the box, and a reach of 9 takes in the ball but not the arm around
// z 11.
TEST_F(Queries, RaysAndSpheresCountTriggersOnlyWhenAsked) {
  const Ray ahead{vec3(0), kForward};
  const struct {
    const char* query;
    std::function<Names()> run;
    Names expected;
  } cases[] = {
      {"first hit", [] { return first(vec3(0), kForward, Physics::kInfinity, false); }, {"box"}},
      {"first hit with triggers", [] { return first(vec3(0), kForward, Physics::kInfinity, true); }, {"trigger"}},
      {"first hit out of reach", [] { return first(vec3(0), kForward, 4, false); }, {}},
      {"first hit backwards", [] { return first(vec3(0), -kForward, 100, true); }, {}},
      {"all hits", [&] { return names(Physics::raycastAll(ahead)); }, {"box", "ball", "arm"}},
      {"all hits with triggers",
       [&] { return names(Physics::raycastAll(ahead, 100, true)); },
       {"trigger", "box", "ball", "arm"}},
      {"all hits within 9", [&] { return names(Physics::raycastAll(ahead, 9)); }, {"box", "ball"}},
      {"sphere on the trigger",
       [] {
         // Radius 0.6 around z 3 reaches 3.6, well short of the box at 4.5, so the trigger is the
         // one shape in range and is left out unless asked for.
         return names(Physics::overlapSphere({0, 0, 3}, 0.6f));
       },
       {}},
      {"sphere on the trigger with triggers",
       [] {
         return names(Physics::overlapSphere({0, 0, 3}, 0.6f, true));
       },
       {"trigger"}},
      {"sphere between box and ball",
       [] {
         // Spans z 5.4 to 7.8, which cuts 0.1 into the box and 0.3 into the ball.
         return names(Physics::overlapSphere({0, 0, 6.6f}, 1.2f));
       },
       {"box", "ball"}},
      {"sphere just short of the ball",
       [] {
         // The same centre with a smaller radius spans z 5.75 to 7.45, which ends 0.05 before the
         // ball and also clears the box.
         return names(Physics::overlapSphere({0, 0, 6.6f}, 0.85f));
       },
       {}},
      {"sphere on the body",
       [] {
         // The arm belongs to this body but lies three units lower, so the answer names the
         // collider's own object and not its parts.
         return names(Physics::overlapSphere({0, 3, 11}, 0.1f));
       },
       {"body"}},
  };
  for (auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.query;
}

TEST_F(Queries, HitsTellColliderBodyPointNormalAndDistance) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Ray{vec3(0), kForward}, hit));
  // The box centre at z 5 less its half size 0.5 gives 4.5. The ray starts at the origin, so
  // distance and point.z agree.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3);
  // The normal points out of the surface, back towards the start of the ray.
  EXPECT_NEAR(hit.normal.z, -1, 1e-3);
  // The box has no Rigidbody on itself or on a parent, so the field is null and callers must check
  // it.
  EXPECT_EQ(hit.rigidbody, nullptr);
  // The part of a body is hit as itself, and tells its body.
  ASSERT_TRUE(Physics::raycast(vec3(0, 0, 9), kForward, hit));
  EXPECT_EQ(hit.gameObject().name(), "arm");
  EXPECT_EQ(hit.rigidbody, tw.find("body")->get<Rigidbody>());
}

// No frame runs between the changes and the queries, so the answers must come from the current
// transforms and active flags and not from the last step.
TEST_F(Queries, QueriesSeeMovesMadeSinceTheLastStep) {
  tw.find("box")->transform().setPosition({0, 0, 30});
  tw.find("ball")->setActive(false);
  EXPECT_EQ(first(vec3(0), kForward, 100, false), Names{"arm"});
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 30}, 0.1f)), Names{"box"});
}

// Queries skip the refresh while nothing changed; each of these changes shows at the next one.
TEST_F(Queries, QueriesSeeWhatChangedSinceTheLastQuery) {
  // Each case names what the ray along +z should meet after one change. Hiding the body takes the
  // arm away too, since a child is inactive along with its parent.
  const struct {
    const char* change;
    std::function<void(World&)> act;
    Names hits;
  } cases[] = {
      {"nothing", [](World&) {}, {"box", "ball", "arm"}},
      {"box moved",
       [](World& w) {
         // Raised to y 5 the box leaves the ray while staying active.
         w.find("box")->transform().setPosition({0, 5, 5});
       },
       {"ball", "arm"}},
      {"ball hidden", [](World& w) { w.find("ball")->setActive(false); }, {"box", "arm"}},
      {"ball collider off", [](World& w) { w.find("ball")->get<Collider>()->setEnabled(false); }, {"box", "arm"}},
      {"ball destroyed", [](World& w) { w.destroy(*w.find("ball")); }, {"box", "arm"}},
      {"body hidden", [](World& w) { w.find("body")->setActive(false); }, {"box", "ball"}},
      {"a new collider",
       [](World& w) {
         // Radius 0.2 around z 6.5 fits in the gap between box and ball, so the new name must
         // appear in the middle of the list and not at its end.
         w.create("new").at({0, 0, 6.5f}).add<SphereCollider>(0.2f);
       },
       {"box", "new", "ball", "arm"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.change);
    // Builds the scene anew for each case, so one change does not carry over into the next. The
    // test framework has already called this once before the first case.
    SetUp();
    // Besides checking the start, this query brings the physics state up to date, so the next one
    // has to detect the change on its own.
    EXPECT_EQ(names(Physics::raycastAll(Ray{vec3(0), kForward})), (Names{"box", "ball", "arm"}));
    c.act(tw.world());
    EXPECT_EQ(names(Physics::raycastAll(Ray{vec3(0), kForward})), c.hits);
  }
}

// Only the colliders switched, shown, hidden or destroyed are checked again at the next
// refresh, up to a few; past them every collider is. Either way each change holds, and the
// rest of a long row stays as it was.
TEST(QueriesOverARow, EveryChangedColliderLeavesAndTheOthersStay) {
  constexpr int kRow = 200;
  const struct {
    const char* change;
    std::function<void(GameObject&)> act;
  } changes[] = {
      {"hidden", [](GameObject& o) { o.setActive(false); }},
      {"collider off", [](GameObject& o) { o.get<Collider>()->setEnabled(false); }},
      {"destroyed", [](GameObject& o) { o.world().destroy(o); }},
  };
  // Runs each kind of change at each density, so both the short path for a few changes and the
  // full check are exercised.
  for (auto& change : changes)
    for (int every : {kRow, 4, 3, 1}) {  // 1, 50, 66 and all 200 of the row
      SCOPED_TRACE(std::string(change.change) + ", every " + std::to_string(every));
      TestWorld tw;
      tw.build([](World& w) {
        for (int i = 0; i < kRow; ++i)
          w.create("box " + std::to_string(i)).at({0, 0, 2.0f + static_cast<float>(i)}).add<BoxCollider>(vec3(0.5f));
      });
      tw.world().frame(World::kFixedStep);
      // Filled in row order, which is also the order in which the ray meets the boxes.
      Names left;
      for (int i = 0; i < kRow; ++i) {
        GameObject& box = *tw.find("box " + std::to_string(i));
        // Picks the last box of each group: with every 4 these are 3, 7 and so on up to 199, which
        // makes 50. With every 200 it is box 199 alone, and with every 1 the whole row.
        if (i % every == every - 1)
          change.act(box);
        else
          left.push_back(box.name());
      }
      EXPECT_EQ(names(Physics::raycastAll(Ray{vec3(0), kForward})), left);
      // The second look follows a full step, which must neither bring a changed box back nor lose
      // one that stayed.
      tw.world().frame(World::kFixedStep);
      EXPECT_EQ(names(Physics::raycastAll(Ray{vec3(0), kForward})), left);
      EXPECT_EQ(tw.errors(), 0);
    }
}

// A destroyed collider is freed at the end of its frame, and a new one may take its memory
// before the next refresh: the new one comes in and the old one stays out.
TEST(QueriesOverARow, CollidersMadeWhereDestroyedOnesWereFreedComeIn) {
  TestWorld tw;
  // Used for destroying the objects and not after that, because the short frame below frees what
  // these point to.
  std::vector<GameObject*> old;
  tw.build([&](World& w) {
    for (int i = 0; i < 20; ++i) {
      old.push_back(&w.create("old").at({0, 0, 2.0f + static_cast<float>(i)}));
      old.back()->add<BoxCollider>(vec3(0.5f));
    }
  });
  tw.world().frame(World::kFixedStep);
  for (GameObject* o : old) tw.world().destroy(*o);
  tw.world().frame(World::kFixedStep / 4);  // no fixed step: nothing is refreshed, the dead are freed
  // The new row starts at z 30, beyond the old one that ended at 21, and has as many boxes, so
  // freed memory is likely to be used again.
  for (int i = 0; i < 20; ++i)
    tw.world().create("new").at({0, 0, 30.0f + static_cast<float>(i)}).add<BoxCollider>(vec3(0.5f));
  // The exact list catches both failures: an old box still present would add a name, and a new one
  // taken for its dead predecessor would be absent.
  EXPECT_EQ(names(Physics::raycastAll(Ray{vec3(0), kForward})), Names(20, "new"));
  EXPECT_EQ(tw.errors(), 0);
}

TEST_F(Queries, ScaleSizesTheShapes) {
  GameObject& holder = tw.world().create("holder").at({20, 0, 0});
  holder.scaled(vec3(2, 1, 1));
  tw.world().create("big", &holder).atLocal({0, 0, 0}).scaled(vec3(1, 3, 1)).add<SphereCollider>();
  tw.world().create("long", &holder).atLocal({0, 0, 4}).add<BoxCollider>();
  // Lossy scales (2, 3, 1) and (2, 1, 1): the sphere takes the largest, the box each axis.
  EXPECT_EQ(names(Physics::overlapSphere({21.4f, 0, 0}, 0.01f)), Names{"big"});
  // The box is twice as wide in x, reaching from 19 to 21, but keeps its height of 0.5 above the
  // centre, so the next probe at y 0.6 misses.
  EXPECT_EQ(names(Physics::overlapSphere({20.9f, 0, 4}, 0.01f)), Names{"long"});
  EXPECT_EQ(names(Physics::overlapSphere({20, 0.6f, 4}, 0.01f)), Names{});
  // With the parent's scale back at 1 the box ends at x 20.5, so the probe that hit before must
  // miss, again without a frame between.
  holder.scaled(vec3(1));
  EXPECT_EQ(names(Physics::overlapSphere({20.9f, 0, 4}, 0.01f)), Names{});
}

TEST_F(Queries, TheRayThroughAScreenPoint) {
  GameObject& eye = tw.world().create("eye").at({0, 0, -10});
  Camera& camera = eye.add<Camera>();
  RaycastHit hit;
  // The middle of the screen looks straight along +z from z -10, so this ray meets the fixture's
  // row as the rays from the origin do.
  vec2 centre = tw.world().screenSize() * 0.5f;
  ASSERT_TRUE(Physics::raycastFromScreen(camera.projection(), centre, hit));
  EXPECT_EQ(hit.gameObject().name(), "box");
  ASSERT_TRUE(Physics::raycastFromScreen(camera.projection(), centre, hit, Physics::kInfinity, true));
  EXPECT_EQ(hit.gameObject().name(), "trigger");
  EXPECT_FALSE(Physics::raycastFromScreen(camera.projection(), {0, 0}, hit));  // the corner looks past everything
}

TEST_F(Queries, BadRaysAndSpheresFindNothing) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast(vec3(0), vec3(0), hit));
  EXPECT_FALSE(Physics::raycast(vec3(NAN), kForward, hit));
  // The centre lies inside the box, so it is the negative radius alone that makes the result
  // empty.
  EXPECT_TRUE(Physics::overlapSphere(vec3(0, 0, 5), -1).empty());
  EXPECT_TRUE(Physics::raycastAll(Ray{vec3(0), kForward}, 0).empty());
}

// Static ground made of triangles, and a convex hull on a dynamic body.
TEST(MeshColliders, GroundMeshCarriesBodiesAndTriggersSeeIt) {
  TestWorld tw;
  int hits = 0, entries = 0;
  // Both objects that carry this share the same two counters, so the totals cover the rock and the
  // pad together.
  struct Count : Behaviour {
    int *hits, *entries;
    void onCollisionEnter(const Collision&) override { ++*hits; }
    void onTriggerEnter(GameObject&) override { ++*entries; }
  };
  tw.build([&](World& w) {
    GameObject& ground = w.create("ground");
    ground.scaled(vec3(10, 1, 10));
    // The square runs from -1 to 1 and the scale stretches it to 10 each way. Both triangles are
    // wound so that their normals point up, towards the falling rock.
    ground.add<MeshCollider>().setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
    GameObject& rock = w.create("rock").at({3, 2, 3});
    auto& hull = rock.add<MeshCollider>();
    hull.convex = true;
    // A hull needs points but no triangles, hence the empty index list. Its lowest points are at y
    // -0.5, so at rest on the ground its origin is at 0.5.
    hull.setMesh({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, -0.5f, 0.5f}, {0, 0.5f, 0}}, {});
    rock.add<Rigidbody>();
    auto& count = rock.add<Count>();
    count.hits = &hits;
    count.entries = &entries;
    GameObject& pad = w.create("pad").at({-5, 0, -5});
    pad.add<BoxCollider>(vec3(1, 0.2f, 1)).isTrigger = true;
    auto& padCount = pad.add<Count>();
    padCount.hits = &hits;
    padCount.entries = &entries;
  });
  for (int i = 0; i < 100; ++i) tw.world().frame(World::kFixedStep);
  // One enter event for the whole fall and rest: contact that continues must not be reported as
  // new.
  EXPECT_EQ(hits, 1);
  EXPECT_NEAR(tw.find("rock")->transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(entries, 1);  // the pad lies on the ground mesh
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(vec3(-8, 5, 8), -kUp, hit));
  EXPECT_EQ(hit.gameObject().name(), "ground");
  EXPECT_NEAR(hit.distance, 5, 1e-3);
  EXPECT_FALSE(Physics::raycast(vec3(-11, 5, 8), -kUp, hit));  // past the scaled edge
  EXPECT_EQ(tw.errors(), 0);
}

}  // namespace
