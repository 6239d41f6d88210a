/*
 * Checks which contact callbacks objects hear, in which order and at which step, and how bodies,
 * layers, forces and bad input behave in a world driven by hand. A test builds a small scene,
 * advances it with `steps`, then compares positions or the lines that recorders append to the
 * fixture's shared `heard` list. `count` reads that list and leaves it as it is, while `take`
 * empties it, so successive takes split a run into phases. Tests with a table of cases rebuild the
 * scene for each case, and lines left from the case before must be gone by then.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_access.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Writes every contact it hears as "self verb other".
class Recorder : public Behaviour {
 public:
  // Must be set before the first callback, because `put` writes through it unchecked. `object`
  // does this for each recorder it adds.
  std::vector<std::string>* out = nullptr;
  std::function<void(GameObject&)> onEnter;
  void put(const char* verb, GameObject& other) {
    out->push_back(gameObject().name() + " " + verb + " " + other.name());
  }
  void onTriggerEnter(GameObject& o) override {
    put("enter", o);
    // Runs after the line is recorded, so a handler that hides the other object still leaves its
    // own enter in the list.
    if (onEnter) onEnter(o);
  }
  void onTriggerStay(GameObject& o) override { put("stay", o); }
  void onTriggerExit(GameObject& o) override { put("exit", o); }
  void onCollisionEnter(const Collision& c) override { put("hit", *c.other); }
  void onCollisionStay(const Collision& c) override { put("touch", *c.other); }
  void onCollisionExit(const Collision& c) override { put("leave", *c.other); }
};

using Build = std::function<void(GameObject&)>;

void trigger(GameObject& o) { o.add<BoxCollider>().isTrigger = true; }
void solid(GameObject& o) { o.add<BoxCollider>(); }
void kinematic(GameObject& o) {
  o.add<BoxCollider>();
  o.add<Rigidbody>().isKinematic = true;
}
// Without gravity the body stays where it is put, so a test can place or translate it and count
// the exact steps of an overlap.
void floating(GameObject& o) {
  o.add<SphereCollider>();
  o.add<Rigidbody>().useGravity = false;
}
void dynamic(GameObject& o) {
  o.add<BoxCollider>();
  o.add<Rigidbody>();
}

class Contacts : public ::testing::Test {
 protected:
  TestWorld tw;
  std::vector<std::string> heard;

  // Runs after each test of the fixture, so an error counted by the world fails a test whose own
  // expectations all held.
  void TearDown() override { EXPECT_EQ(tw.errors(), 0); }
  World& world() { return tw.world(); }
  // Adds the recorder after the setup and returns the object, so a caller can chain a parent, a
  // layer or a recorder hook. The order of these calls within a scene matters, as it decides which
  // object hears first.
  GameObject& object(World& w, std::string name, vec3 at, const Build& setup = {}) {
    GameObject& o = w.create(std::move(name));
    o.at(at);
    if (setup) setup(o);
    o.add<Recorder>().out = &heard;
    return o;
  }
  GameObject& get(std::string_view name) { return *tw.findAny(name); }
  // One frame holding exactly one fixed step.
  void steps(int n = 1) {
    for (int i = 0; i < n; ++i) world().frame(World::kFixedStep);
  }
  int count(const std::string& line) const { return static_cast<int>(std::count(heard.begin(), heard.end(), line)); }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    // Swapping keeps the recorders' pointers valid, since they point at the vector itself and not
    // at its contents. The next take then returns just the lines written after this one.
    out.swap(heard);
    return out;
  }
};

using Lines = std::vector<std::string>;

// The zone reaches 1 from the origin and the mover 0.5, so they overlap while the mover's x lies
// between -1.5 and 1.5. It starts at -4.9 and gains 0.5 before each step: the seventh move gives
// -1.4, the twelfth 1.1 and the thirteenth 1.6.
TEST_F(Contacts, TriggerPairsWhateverTheBodyTypes) {
  const struct {
    const char* mover;
    Build setup;
  } cases[] = {
      {"another trigger", trigger},
      {"a static collider moved by its transform", solid},
      {"a kinematic body moved like an agent", kinematic},
      {"a dynamic body", floating},
      {"a capsule", [](GameObject& o) { o.add<CapsuleCollider>(0.5f, 2.0f); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.mover);
    tw.build([&](World& w) {
      object(w, "zone", {0, 0, 0}, [](GameObject& o) { o.add<BoxCollider>(vec3(2)).isTrigger = true; });
      object(w, "mover", {-4.9f, 0, 0}, c.setup);
    });
    heard.clear();
    // Overlapping from x = -1.4 to 1.1: six steps.
    for (int i = 0; i < 20; ++i) {
      get("mover").transform().translate({0.5f, 0, 0}, Space::world);
      steps();
    }
    EXPECT_EQ(count("zone enter mover"), 1);
    EXPECT_EQ(count("mover enter zone"), 1);
    // Six overlapping steps make one enter and five stays, since the step that reports the enter
    // reports no stay.
    EXPECT_EQ(count("zone stay mover"), 5);
    EXPECT_EQ(count("mover stay zone"), 5);
    EXPECT_EQ(count("zone exit mover"), 1);
    EXPECT_EQ(count("mover exit zone"), 1);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], "zone enter mover");  // the earlier-created object hears first
    // Two listeners with one enter, five stays and one exit each give 2 * 7 = 14 lines, so nothing
    // else was heard, collision callbacks included.
    EXPECT_EQ(heard.size(), 14u);
  }
}

TEST_F(Contacts, BeginWhenArrivingInsideAndEndAfterTeleportingOut) {
  // An instantiated box does not pass through `object`, so the template has to add the recorder
  // itself.
  Template box{"box", [this](GameObject& r) {
                 r.add<BoxCollider>();
                 r.add<Recorder>().out = &heard;
               }};
  const struct {
    const char* how;
    std::function<void(World&)> before, arrive;
  } cases[] = {
      {"instantiated", {}, [&](World& w) { w.instantiate(box, vec3(0), kIdentity); }},
      {"shown",
       [this](World& w) {
         object(w, "box", {0, 0, 0}, solid).setActive(false);
       },
       [this](World&) { get("box").setActive(true); }},
      {"teleported",
       [this](World& w) {
         object(w, "box", {9, 0, 0}, solid);
       },
       [this](World&) { get("box").transform().setPosition(vec3(0.2f, 0, 0)); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    tw.build([&](World& w) {
      object(w, "zone", {0, 0, 0}, trigger);
      // The instantiated case has nothing to prepare, and calling an empty std::function would
      // throw.
      if (c.before) c.before(w);
    });
    steps(3);
    // The box is absent, hidden or 9 units away here, so silence shows that the enter below comes
    // from the arrival and not from the build.
    EXPECT_EQ(take(), Lines{});
    c.arrive(world());
    steps();
    EXPECT_EQ(take(), (Lines{"zone enter box", "box enter zone"}));
    steps();
    EXPECT_EQ(take(), (Lines{"zone stay box", "box stay zone"}));
    get("box").transform().setPosition(vec3(9, 0, 0));
    steps();
    EXPECT_EQ(take(), (Lines{"zone exit box", "box exit zone"}));
  }
}

// The first step of an overlap reports the enter and each later one a stay, so n steps give n - 1
// stays: none for 1, one for 2 and nine for 10.
TEST_F(Contacts, PersistOncePerPairAtEveryStep) {
  for (int n : {1, 2, 10}) {
    SCOPED_TRACE(n);
    tw.build([&](World& w) {
      object(w, "zone", {0, 0, 0}, [](GameObject& o) { o.add<BoxCollider>(vec3(3)).isTrigger = true; });
      object(w, "box", {0, 0, 0}, solid);
    });
    // Drops the lines of the previous case, which would otherwise be added to this one's counts.
    heard.clear();
    steps(n);
    EXPECT_EQ(count("zone enter box"), 1);
    EXPECT_EQ(count("zone stay box"), n - 1);
    EXPECT_EQ(count("box stay zone"), n - 1);
  }
}

// A contact that ends because an object is hidden, disabled or destroyed gives no exit to either
// side, unlike one that ends by moving apart. When the object comes back, the pair starts again
// with an enter.
TEST_F(Contacts, LeavingSilentlyAndComingBack) {
  const struct {
    const char* how;
    std::function<void(GameObject&)> leave, back;
  } cases[] = {
      {"hidden, shown", [](GameObject& o) { o.setActive(false); }, [](GameObject& o) { o.setActive(true); }},
      {"parent hidden", [](GameObject& o) { o.parent()->setActive(false); },
       [](GameObject& o) { o.parent()->setActive(true); }},
      {"collider off, on", [](GameObject& o) { o.get<Collider>()->setEnabled(false); },
       [](GameObject& o) { o.get<Collider>()->setEnabled(true); }},
      {"destroyed", [this](GameObject& o) { world().destroy(o); }, {}},
      {"hidden and shown in one frame",
       [](GameObject& o) {
         o.setActive(false);
         o.setActive(true);
       },
       {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    tw.build([&](World& w) {
      object(w, "zone", {0, 0, 0}, trigger);
      GameObject& holder = w.create("holder");
      // The box gets a parent so that one case can hide it through the holder while its own active
      // flag stays set.
      object(w, "box", {0, 0, 0}, solid).setParent(&holder);
    });
    steps(2);
    take();
    c.leave(get("box"));
    steps(2);
    Lines after = take();
    // Counts exits heard by either side, so neither the box nor the zone it left may report one.
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](auto& l) { return l.find("exit") != l.npos; }), 0);
    if (std::string(c.how) == "hidden and shown in one frame") {
      // Hiding ends the pair even when the object is shown again before the next step, so the
      // first line is a fresh enter and not a stay. The second step adds stays, which is why the
      // whole list is not compared with empty below.
      EXPECT_EQ(after.front(), "zone enter box");
      continue;
    }
    EXPECT_EQ(after, Lines{});
    // A destroyed box cannot return, so that case ends here.
    if (!c.back) continue;
    c.back(get("box"));
    steps();
    EXPECT_EQ(take(), (Lines{"zone enter box", "box enter zone"}));
  }
}

// Creating and destroying an unrelated collider must not disturb a running pair, whatever the
// visitor's body type. A pair that was dropped and found again would show up as an extra exit or
// enter.
TEST_F(Contacts, APairGoesOnUntouchedWhileOtherObjectsAreDestroyed) {
  const struct {
    const char* with;
    Build setup;
  } cases[] = {
      {"a trigger", trigger}, {"a solid", solid}, {"a kinematic body", kinematic}, {"a dynamic body", floating}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.with);
    tw.build([&](World& w) {
      object(w, "zone", {0, 0, 0}, trigger);
      object(w, "visitor", {0.5f, 0, 0}, c.setup);
    });
    steps(2);
    take();
    for (int i = 0; i < 3; ++i) {
      GameObject& passer = world().create("passer");
      // Far from the pair and without a recorder, so the passer can neither touch the visitor nor
      // write a line.
      passer.at({20, 0, 20});
      solid(passer);
      steps();
      world().destroy(passer);
      steps(2);
    }
    Lines after = take();
    EXPECT_EQ(std::count(after.begin(), after.end(), "zone enter visitor"), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), "zone exit visitor"), 0);
    // Three rounds of one step before the destroy and two after it make nine steps. The enter and
    // the first stay were taken before the loop.
    EXPECT_EQ(std::count(after.begin(), after.end(), "zone stay visitor"), 9) << "once at every step";
  }
}

// Two solids report a collision when at least one of them is dynamic. Static and kinematic movers
// are pushed right into the ground and must still stay silent.
TEST_F(Contacts, CollisionsNeedADynamicBody) {
  const struct {
    const char* pair;
    Build ground, mover;
    bool hits;
  } cases[] = {
      {"dynamic onto static", solid, dynamic, true},
      {"dynamic onto kinematic", kinematic, dynamic, true},
      {"kinematic into static", solid, kinematic, false},
      {"static into static", solid, solid, false},
      {"kinematic into kinematic", kinematic, kinematic, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.pair);
    tw.build([&](World& w) {
      object(w, "ground", {0, 0, 0}, c.ground);
      object(w, "mover", {0, 2, 0}, c.mover);
    });
    heard.clear();
    // Movers without a body, or with a kinematic one, do not fall and have to be carried by the
    // loop. The null check comes first because a static mover has no Rigidbody.
    bool moveByHand = !get("mover").get<Rigidbody>() || get("mover").get<Rigidbody>()->isKinematic;
    for (int i = 0; i < 40; ++i) {
      // Fifteen moves of 0.1 take the mover from y = 2 to 0.5. The boxes meet at y = 1, so it ends
      // half a unit deep in the ground.
      if (moveByHand && i < 15) get("mover").transform().translate({0, -0.1f, 0}, Space::world);
      steps();
    }
    EXPECT_EQ(count("mover hit ground"), c.hits ? 1 : 0);
    EXPECT_EQ(count("ground hit mover"), c.hits ? 1 : 0);
    // A dynamic mover falls 1 unit in about 0.45 s, or 23 steps, which leaves some 17 of the 40
    // steps for touching. Pairs that do not collide have a count of 0, so the comparison is false
    // for them.
    EXPECT_EQ(count("mover touch ground") > 10, c.hits);
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](auto& l) { return l.find("enter") != l.npos; }), 0);
  }
}

TEST_F(Contacts, CollisionReportsTheOtherSideTheNormalAndTheClosingSpeed) {
  // The probe writes through pointers to these locals, so they have to stay in scope while the
  // world is stepped.
  vec3 normal{0}, closing{0};
  struct Probe : Behaviour {
    vec3 *normal, *closing;
    void onCollisionEnter(const Collision& c) override {
      *normal = c.normal;
      *closing = c.relativeVelocity;
    }
  };
  tw.build([&](World& w) {
    object(w, "ground", {0, -0.5f, 0}, [](GameObject& o) { o.add<BoxCollider>(vec3(10, 1, 10)); });
    GameObject& box = object(w, "box", {0, 2, 0}, dynamic);
    auto& p = box.add<Probe>();
    p.normal = &normal;
    p.closing = &closing;
  });
  steps(60);
  EXPECT_EQ(count("box hit ground"), 1);
  EXPECT_NEAR(normal.y, 1, 1e-3);  // from the ground towards the box
  // The ground's top is at y = 0 and the box's underside starts at 1.5. Falling 1.5 units gives
  // sqrt(2 * 9.81 * 1.5), about 5.4 units per second downwards, so the reported speed is the one
  // before the impact stops the box.
  EXPECT_LT(closing.y, -5);        // the box's velocity minus the ground's
  EXPECT_NEAR(get("box").transform().position().y, 0.5f, 0.02f);
}

// One teleport makes a pair end, another begin and a third go on within a single step, which shows
// the order of the three phases. Within a pair the object created earlier hears first.
TEST_F(Contacts, CallbacksGoEndsThenBeginsThenPersistsEarlierObjectsFirst) {
  tw.build([&](World& w) {
    object(w, "b", {10, 0, 0}, trigger);
    object(w, "a", {0, 0, 0}, trigger);
    // Long enough to hold m at both places, beside a and b.
    object(w, "c", {5, 0, 1.2f}, [](GameObject& o) { o.add<BoxCollider>(vec3(30, 1, 1)).isTrigger = true; });
    // Its z runs from -1.5 to 1.5 and c's from 0.7 to 1.7, so m overlaps c at x = 0 and at x = 10.
    // The triggers a and b end at z = 0.5 and stay clear of c, which would otherwise add lines of
    // its own.
    object(w, "m", {0, 0, 0}, [](GameObject& o) { o.add<BoxCollider>(vec3(1, 1, 3)); });
  });
  steps(2);
  take();
  get("m").transform().setPosition(vec3(10, 0, 0));
  steps();
  // Pair order alone would put b (created first) before a.
  EXPECT_EQ(take(), (Lines{"a exit m", "m exit a", "b enter m", "m enter b", "c stay m", "m stay c"}));
}

// With two colliders on one object, its contacts are sorted by when the other objects were
// created, not by which of its colliders is touched. Sorting by collider would report z first,
// because x's first collider touches z.
TEST_F(Contacts, AnObjectsCollidersHearInTheOrderOfTheOtherObjects) {
  tw.build([&](World& w) {
    GameObject& x = object(w, "x", {0, 0, 0}, trigger);
    object(w, "y", {10, 0, 0}, solid);
    object(w, "z", {0, 0, 0}, solid);
    // Registered after y's and z's, and touching y, created before z.
    BoxCollider& far = x.add<BoxCollider>();
    far.center = vec3(10, 0, 0);
    far.isTrigger = true;
  });
  steps();
  EXPECT_EQ(take(), (Lines{"x enter y", "y enter x", "x enter z", "z enter x"}));
  get("y").transform().setPosition(vec3(30, 0, 0));
  get("z").transform().setPosition(vec3(30, 0, 0));
  steps();
  // Both boxes now sit at x = 30 inside each other, but two static solids report nothing, so only
  // the exits from x remain.
  EXPECT_EQ(take(), (Lines{"x exit y", "y exit x", "x exit z", "z exit x"}));
}

// A contact belongs to the colliders and not to the behaviours that listen. The replacement
// therefore joins a running pair and hears a stay, without a new enter.
TEST_F(Contacts, ABehaviourAddedInPlaceOfARemovedOneHearsContacts) {
  tw.build([&](World& w) {
    object(w, "zone", {0, 0, 0}, trigger);
    object(w, "box", {0, 0, 0}, solid);
  });
  steps(2);
  take();
  GameObject& box = get("box");
  world().destroy(*box.get<Recorder>());
  box.add<Recorder>().out = &heard;
  world().frame(0.001f);  // no step: the removed one is freed before the next contact
  steps();
  EXPECT_EQ(take(), (Lines{"zone stay box", "box stay zone"}));
}

// Adds a recorder to its object when "late" arrives; it hears no stays itself.
class Joiner : public Behaviour {
 public:
  std::vector<std::string>* out = nullptr;
  void onTriggerEnter(GameObject& o) override {
    // The check for an existing recorder keeps a second enter by "late" from adding another one,
    // which would double each line.
    if (o.name() == "late" && !gameObject().get<Recorder>()) gameObject().add<Recorder>().out = out;
  }
};

// Stays nobody overrides are passed over, but a behaviour that joins in an earlier callback of
// the step hears that step's stays.
TEST_F(Contacts, ABehaviourJoiningInAnEnterHearsThatStepsStays) {
  tw.build([&](World& w) {
    GameObject& zone = w.create("zone");
    zone.add<BoxCollider>(vec3(3)).isTrigger = true;
    zone.add<Joiner>().out = &heard;
    w.create("box").add<BoxCollider>();
    w.create("late").at({10, 0, 0}).add<BoxCollider>();
  });
  steps(3);
  // The pair of zone and box is already running, but nobody records it yet: the zone has just its
  // Joiner, and neither box nor late has a behaviour.
  EXPECT_TRUE(take().empty());
  get("late").transform().setPosition({1, 0, 0});
  steps();
  // Enters are delivered before stays, so the recorder added during late's enter is there in time
  // for the box's stay. Late's own pair has only begun in this step and gives its first stay in
  // the next.
  EXPECT_EQ(take(), (Lines{"zone stay box"}));
  steps();
  EXPECT_EQ(take(), (Lines{"zone stay box", "zone stay late"}));
}

// Once a callback has hidden an object, contacts of the same step still waiting for it are dropped
// for both sides. The box therefore never hears the zone, and zone2 never hears the box.
TEST_F(Contacts, ACallbackHidingAnObjectStopsItsFurtherContacts) {
  tw.build([&](World& w) {
    object(w, "zone", {0, 0, 0}, trigger).get<Recorder>()->onEnter = [](GameObject& other) {
      if (other.name() == "box") other.setActive(false);
    };
    object(w, "zone2", {0, 0, 0}, trigger);
    object(w, "box", {0, 0, 0}, solid);
  });
  steps();
  // zone2 overlaps zone as well; box was hidden by the first callback and hears nothing.
  EXPECT_EQ(take(), (Lines{"zone enter zone2", "zone2 enter zone", "zone enter box"}));
  steps(2);
  // Two steps of the remaining pair. The hidden box gives neither a stay nor an exit.
  EXPECT_EQ(take(), (Lines{"zone stay zone2", "zone2 stay zone", "zone stay zone2", "zone2 stay zone"}));
}

// Colliders on children without a Rigidbody join the nearest body above them, yet callbacks go to
// the object that owns the collider. The ground therefore hears "part" by name and not just
// "body".
TEST_F(Contacts, BodiesGroupTheirCollidersAndDeliverToEachColliderObject) {
  tw.build([&](World& w) {
    object(w, "ground", {0, -0.5f, 0}, [](GameObject& o) { o.add<BoxCollider>(vec3(20, 1, 20)); });
    GameObject& body = object(w, "body", {0, 3, 0}, dynamic);
    // Overlapping its body: no contact with it. The trigger rides along with the body.
    object(w, "part", {0.3f, 3, 0}, solid).setParent(&body);
    object(w, "sensor", {0, 3, 0}, [](GameObject& o) {
      o.add<SphereCollider>(1.0f).isTrigger = true;
    }).setParent(&body);
  });
  steps(3);
  // After three steps the body has barely begun to fall, so a contact within the compound would be
  // the only thing to hear.
  EXPECT_EQ(take(), Lines{});
  steps(120);
  // The part lands beside the body's own box; both land as one compound.
  EXPECT_GE(count("part hit ground"), 1);
  // Landing may break and remake a contact, so the exact number is left open, but both sides must
  // hear the same number of hits.
  EXPECT_EQ(count("ground hit part"), count("part hit ground"));
  EXPECT_GE(count("sensor enter ground"), 1);
  for (auto& line : heard) {
    // The pieces of one body must not report each other, in either direction and with any verb.
    EXPECT_EQ(line.find("body") != line.npos && (line.find("part") != line.npos || line.find("sensor") != line.npos),
              false)
        << line;
  }
  EXPECT_NEAR(get("part").transform().position().x - get("body").transform().position().x, 0.3f, 1e-3);
  // The ground, the part and the sensor add nothing to the count, which shows that the children
  // did not get bodies of their own.
  EXPECT_EQ(world().service<PhysicsWorld>().bodyCount(), 1);
}

// Children with their own Rigidbody stay separate bodies, so siblings collide with each other and
// with their parent's collider. The runner's top is at 0.5, which puts low's centre at 1.0 and
// high's at 2.0.
TEST_F(Contacts, DynamicChildrenOfOneParentLandOnEachOther) {
  tw.build([&](World& w) {
    GameObject& runner = object(w, "runner", {0, 0, 0}, [](GameObject& o) { o.add<BoxCollider>(vec3(4, 1, 4)); });
    object(w, "low", {0, 1.5f, 0}, dynamic).setParent(&runner);
    object(w, "high", {0, 4, 0}, dynamic).setParent(&runner);
  });
  steps(150);
  EXPECT_EQ(count("low hit runner"), 1);
  EXPECT_EQ(count("high hit low"), 1);
  EXPECT_EQ(count("low hit high"), 1);
  EXPECT_NEAR(get("low").transform().position().y, 1.0f, 0.03f);
  EXPECT_NEAR(get("high").transform().position().y, 2.0f, 0.05f);
}

// A dynamic body moves along with its parent's transform. Fifty moves of 0.1 carry the runner to x
// = 5, and the rider must arrive there too. Being carried by the parent and dragged by the
// platform's friction as well would take it further.
TEST_F(Contacts, ADynamicChildRidesItsMovingParent) {
  const struct {
    const char* how;
    bool onPlatform;
  } cases[] = {{"floating", false}, {"standing on the parent's platform", true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    tw.build([&](World& w) {
      GameObject& runner = object(w, "runner", {0, 0, 0}, [&](GameObject& o) {
        // In the floating case the runner has no collider, so nothing but the parent link can move
        // the rider.
        if (c.onPlatform) o.add<BoxCollider>(vec3(4, 1, 4));
      });
      object(w, "rider", {0, 1, 0}, [&](GameObject& o) {
        o.add<BoxCollider>();
        o.add<Rigidbody>().useGravity = c.onPlatform;
      }).setParent(&runner);
    });
    // Lets the rider settle on the platform before it starts to move. Its underside starts exactly
    // at the top face, y = 0.5.
    steps(10);
    for (int i = 0; i < 50; ++i) {
      get("runner").transform().translate({0.1f, 0, 0}, Space::world);
      steps();
    }
    vec3 p = get("rider").transform().position();
    EXPECT_NEAR(p.x, 5.0f, 0.05f);
    EXPECT_NEAR(p.y, 1.0f, 0.05f);
  }
}

// A body's colliders keep their offsets while the body is carried and turned: worked out
// again from the turned poses they differ only by rounding, and the body keeps its place in
// Bullet instead of being rebuilt at every turn (which loses its contacts' warm start).
TEST_F(Contacts, ABodyCarriedAndTurnedIsNotRebuilt) {
  tw.build([&](World& w) {
    GameObject& carrier = w.create("carrier");
    GameObject& cart = object(w, "cart", {0, 1, 0}, [](GameObject& o) {
      o.add<BoxCollider>(vec3(1, 0.5f, 1), vec3(0, -0.25f, 0));  // its origin on its top face
      o.add<Rigidbody>().isKinematic = true;
    });
    cart.setParent(&carrier);
    w.create("lid", &cart).atLocal({0, 0.1f, 0}).add<BoxCollider>(vec3(0.8f, 0.2f, 0.8f));
  });
  steps();
  // Bullet gives a collision object its broadphase proxy when it is added to the world and drops
  // it on removal. An id that stays the same shows that the body was not taken out and added
  // again. The handle is read only after a first step, when the body is in the world.
  auto proxyId = [&] {
    return PhysicsAccess::bullet(*get("cart").get<Rigidbody>())->getBroadphaseHandle()->m_uniqueId;
  };
  int id = proxyId();
  for (int i = 1; i <= 120; ++i) {
    Transform& carrier = tw.findAny("carrier")->transform();
    // Only the carrier is moved, so the cart's pose changes purely through its parent. The tilt of
    // 7 and 11 degrees and the growing yaw, 156 degrees at the last turn, give the offsets new
    // rounding each time.
    carrier.setPositionAndRotation({0, 0, 0.37f * static_cast<float>(i)},
                                   quat(glm::radians(vec3(7, 1.3f * static_cast<float>(i), 11))));
    steps();
    ASSERT_EQ(proxyId(), id) << "at turn " << i;
  }
  // The lid's collider went along: a ray down onto the middle of its top face meets it there.
  vec3 top = tw.findAny("lid")->transform().transformPoint({0, 0.1f, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(top + vec3(0, 5, 0), vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.gameObject().name(), "lid");
  EXPECT_LT(glm::distance(hit.point, top), 1e-3f);
}

// Moving a dynamic body by its transform must not carry it through a solid. Without the wall, 150
// moves of 0.1 would take the walker to x = 15; it is blocked after about 40 and keeps pushing for
// the rest.
TEST_F(Contacts, SolidWallsStopAWalkerMovedByItsTransform) {
  tw.build([&](World& w) {
    object(w, "wall", {5, 0, 0}, [](GameObject& o) { o.add<BoxCollider>(vec3(1, 4, 4)); });
    object(w, "walker", {0, 0, 0}, [](GameObject& o) {
      o.add<CapsuleCollider>(0.5f, 2.0f);
      auto& rb = o.add<Rigidbody>();
      rb.useGravity = false;
      // Keeps the capsule upright, as tipping over would change how far it reaches towards the
      // wall.
      rb.constraints = RigidbodyConstraints::freezeRotation;
    });
  });
  float furthest = 0;
  for (int i = 0; i < 150; ++i) {
    get("walker").transform().translate({0.1f, 0, 0}, Space::world);
    steps();
    // Tracked at each step, because the final position alone would not show a deep push into the
    // wall that was corrected later.
    furthest = std::max(furthest, get("walker").transform().position().x);
  }
  EXPECT_LT(furthest, 4.0f + 0.15f);  // the wall's face is at 4.5, the walker's radius 0.5
  // The wall may hold the walker back but not throw it away, and the single hit below shows that
  // the contact lasted through the pushing.
  EXPECT_GT(get("walker").transform().position().x, 3.8f);
  EXPECT_EQ(count("walker hit wall"), 1);
}

// A fixed step lasts 0.02 s, so a force of 700 on mass 1 gives 700 * 0.02 = 14, and on mass 2
// gives 7. Acceleration and velocityChange ignore the mass, while an impulse is divided by it but
// not multiplied by the step.
TEST_F(Contacts, ForcesAtOneFixedStep) {
  const struct {
    ForceMode mode;
    float amount, mass, speed;
  } cases[] = {
      {ForceMode::force, 700, 1, 14},  {ForceMode::force, 700, 2, 7},  {ForceMode::acceleration, 700, 2, 14},
      {ForceMode::impulse, 14, 1, 14}, {ForceMode::impulse, 14, 2, 7}, {ForceMode::velocityChange, 14, 2, 14},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SCOPED_TRACE(c.mass);
    tw.build([&](World& w) {
      object(w, "ball", {0, 0, 0}, [&](GameObject& o) {
        o.add<SphereCollider>();
        auto& rb = o.add<Rigidbody>();
        rb.mass = c.mass;
        rb.useGravity = false;
      });
    });
    steps();
    Rigidbody& rb = *get("ball").get<Rigidbody>();
    // Added outside a fixed step: held through a frame without one, applied once at the next.
    rb.addForce({c.amount, 0, 0}, c.mode);
    world().frame(0.005f);
    EXPECT_EQ(rb.velocity().x, 0);
    // Together with the 0.005 before it this makes 0.02, enough for exactly one fixed step.
    world().frame(0.015f);
    EXPECT_NEAR(rb.velocity().x, c.speed, 1e-3);
    steps(3);
    // Three further steps leave the speed as it was, so the force was not applied again. Gravity
    // is off and nothing else acts on the ball.
    EXPECT_NEAR(rb.velocity().x, c.speed, 1e-3);
  }
}

TEST_F(Contacts, VelocityGravityAndConstraints) {
  tw.build([&](World& w) {
    object(w, "faller", {0, 10, 0}, dynamic);
    object(w, "pinned", {5, 10, 0}, dynamic).get<Rigidbody>()->constraints = RigidbodyConstraints::freezePositionY;
    object(w, "weightless", {10, 10, 0}, dynamic).get<Rigidbody>()->useGravity = false;
  });
  get("weightless").get<Rigidbody>()->setVelocity({1, 0, 0});
  get("weightless").get<Rigidbody>()->setAngularVelocity({0, 90, 0});
  steps(50);
  EXPECT_NEAR(get("faller").get<Rigidbody>()->velocity().y, -9.81f, 0.01f);
  // Bullet moves a body by its already updated velocity, so 50 steps cover 9.81 * 0.0004 * (1 + 2
  // + ... + 50), about 5.00 units, against 4.905 by the formula. The tolerance of 0.15 allows for
  // that.
  EXPECT_NEAR(get("faller").transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
  // Compared exactly: a frozen axis must not drift at all, not even by rounding.
  EXPECT_EQ(get("pinned").transform().position().y, 10);
  EXPECT_NEAR(get("weightless").transform().position().x, 11, 1e-3);
  // 90 degrees per second for one second, less the default angular drag.
  EXPECT_NEAR(get("weightless").transform().eulerAngles().y, 90 * 0.975f, 3);
  // The drag leaves about 95 % of the spin after one second. The average over that second is
  // therefore about 97.5 %, which is the factor used for the angle above.
  EXPECT_NEAR(get("weightless").get<Rigidbody>()->angularVelocity().y, 90 * 0.95f, 1);
}

// The matrix holds in both directions, so a pair of layers is tried both ways round. It covers
// triggers as well as solids: the zone shares the ground's layer and surrounds the box from the
// start.
TEST_F(Contacts, LayerMatrix) {
  int orange = Layers::index("orange"), pass = Layers::index("pass through");
  const struct {
    const char* box;
    const char* ground;
    bool lands;
  } cases[] = {
      {"Default", "Default", true}, {"orange", "pass through", false}, {"pass through", "orange", false},
      {"orange", "orange", true},   {"Default", "pass through", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " on " + c.ground);
    tw.build([&](World& w) {
      // Set inside the build because each scene starts with a fresh matrix, as a later test
      // checks.
      Physics::ignoreLayerCollision(orange, pass);
      object(w, "ground", {0, -0.5f, 0}, [](GameObject& o) { o.add<BoxCollider>(vec3(10, 1, 10)); }).setLayer(c.ground);
      object(w, "zone", {0, 3, 0}, trigger).setLayer(c.ground);
      object(w, "box", {0, 3, 0}, dynamic).setLayer(c.box);
    });
    heard.clear();
    steps(100);
    // An unhindered box falls about 19.6 units in these 100 steps and ends far below 0, while a
    // landed one rests at 0.5.
    EXPECT_EQ(get("box").transform().position().y > 0, c.lands);
    EXPECT_EQ(count("box hit ground"), c.lands ? 1 : 0);
    EXPECT_EQ(count("box enter zone"), c.lands ? 1 : 0);
  }
}

TEST_F(Contacts, LayerChangesHoldFromTheNextStep) {
  int orange = Layers::index("orange"), pass = Layers::index("pass through");
  tw.build([&](World& w) {
    object(w, "ground", {0, -0.5f, 0}, [](GameObject& o) {
      o.add<BoxCollider>(vec3(10, 1, 10));
    }).setLayer("pass through");
    object(w, "box", {0, 0.5f, 0}, dynamic);
  });
  steps(20);
  EXPECT_NEAR(get("box").transform().position().y, 0.5f, 0.02f);
  get("box").setLayer(orange);
  steps(20);
  EXPECT_NEAR(get("box").transform().position().y, 0.5f, 0.02f);  // the matrix still lets them collide
  Physics::ignoreLayerCollision(orange, pass);
  steps(30);
  // Thirty steps are 0.6 s, enough to fall about 1.8 units from 0.5.
  EXPECT_LT(get("box").transform().position().y, -1);
  // Contacts ended by the matrix do report an exit, unlike those ended by hiding. The count covers
  // the whole run, so the change of layer alone did not break the contact.
  EXPECT_EQ(count("box leave ground"), 1);
}

// Bullet does not simulate a sleeping body until something wakes it, so each change here has to
// wake the boxes it leaves without support. Otherwise the top box would hang in the air at 1.5.
TEST_F(Contacts, ASleepingStackFallsWhenWhatHeldItGoes) {
  int orange = Layers::index("orange"), pass = Layers::index("pass through");
  // The lower ground's top is at -20, so a stack of two unit boxes has its upper centre at -20 +
  // 1.5 = -18.5. If only the base goes, the top box drops onto the floor, whose top is at 0, and
  // rests at 0.5.
  constexpr float kOnGround = -18.5f, kOnFloor = 0.5f;  // where the top box comes to rest
  const struct {
    const char* change;
    std::function<void(World&)> act;
    float lands;
  } cases[] = {
      {"floor hidden", [this](World&) { get("floor").setActive(false); }, kOnGround},
      {"floor collider off", [this](World&) { get("floor").get<Collider>()->setEnabled(false); }, kOnGround},
      {"floor destroyed", [this](World& w) { w.destroy(get("floor")); }, kOnGround},
      {"floor moved away",
       [this](World&) {
         get("floor").transform().setPosition({30, -0.5f, 0});
       },
       kOnGround},
      {"bottom box to a layer that ignores the floor", [this, orange](World&) { get("base").setLayer(orange); },
       kOnFloor},
      {"matrix separates boxes and floor",
       [pass](World&) { Physics::ignoreLayerCollision(Layers::index("Default"), pass); }, kOnGround},
      {"bottom box hidden", [this](World&) { get("base").setActive(false); }, kOnFloor},
      {"bottom box teleported",
       [this](World&) {
         get("base").transform().setPosition({30, 0.5f, 0});
       },
       kOnFloor},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.change);
    tw.build([&](World& w) {
      Physics::ignoreLayerCollision(orange, pass);
      object(w, "ground", {0, -20.5f, 0}, [](GameObject& o) { o.add<BoxCollider>(vec3(100, 1, 100)); });
      object(w, "floor", {0, -0.5f, 0}, [](GameObject& o) { o.add<BoxCollider>(vec3(4, 1, 4)); }).setLayer(pass);
      object(w, "base", {0, 0.5f, 0}, dynamic);
      object(w, "box", {0, 1.5f, 0}, dynamic);
    });
    steps(250);  // long enough to fall asleep
    ASSERT_NEAR(get("box").transform().position().y, 1.5f, 0.02f);
    c.act(world());
    // Falling 20 units takes about 2 s, or 101 steps, so 150 leave time to come to rest.
    steps(150);
    EXPECT_NEAR(get("box").transform().position().y, c.lands, 0.05f);
  }
}

TEST_F(Contacts, EachSceneSetsItsOwnLayerMatrix) {
  int orange = Layers::index("orange"), pass = Layers::index("pass through");
  tw.build([&](World&) { Physics::ignoreLayerCollision(orange, pass); }, "separated");
  // Asked with the layers swapped, as the setting does not depend on their order.
  EXPECT_TRUE(Physics::getIgnoreLayerCollision(pass, orange));
  {
    TestWorld other;  // another world has its own matrix
    EXPECT_FALSE(Physics::getIgnoreLayerCollision(pass, orange));
  }
  // The static Physics calls answer for the current world, so the first one has to be made current
  // again after the other was used.
  tw.world().makeCurrent();
  EXPECT_TRUE(Physics::getIgnoreLayerCollision(pass, orange));
  tw.build([&](World& w) {
    object(w, "ground", {0, -0.5f, 0}, [](GameObject& o) { o.add<BoxCollider>(vec3(10, 1, 10)); }).setLayer(pass);
    object(w, "box", {0, 1, 0}, dynamic).setLayer(orange);
  });
  // The new scene did not set the pair, so nothing of the earlier scene's matrix is left.
  EXPECT_FALSE(Physics::getIgnoreLayerCollision(pass, orange));
  steps(50);
  EXPECT_EQ(count("box hit ground"), 1);
}

// A name the project does not define gets an index in the current world when it is first used. The
// same number can thus mean "blade" in one world and "shield" in another, so an index must not be
// carried between worlds.
TEST(Layers, NamesBeyondTheProjectsAreEachWorldsOwn) {
  TestWorld a;
  EXPECT_EQ(Layers::index("Default"), 0);
  EXPECT_EQ(Layers::index("orange"), 1);
  EXPECT_EQ(Layers::index("pass through"), 2);
  int blade = Layers::index("blade");
  {
    TestWorld b;
    EXPECT_EQ(Layers::index("shield"), blade);
    EXPECT_EQ(Layers::name(blade), "shield");
  }
  a.world().makeCurrent();
  EXPECT_EQ(Layers::name(blade), "blade");
  EXPECT_EQ(a.world().create("sword").setLayer("blade").layer(), blade);
}

TEST_F(Contacts, KeptObjectsKeepTheirContactsAcrossLoads) {
  tw.build([&](World& w) {
    object(w, "zone", {0, 0, 0}, trigger).keepAcrossLoads();
    object(w, "box", {0, 0, 0}, solid).keepAcrossLoads();
    object(w, "other", {0, 0, 0}, solid);
  });
  steps(2);
  take();
  tw.build([&](World& w) { object(w, "newcomer", {0, 0, 0}, solid); }, "next");
  steps();
  // The kept pair goes on with stays, after the enters of the newcomer. The unkept "other" goes
  // with its scene, and the zone hears no exit for it.
  EXPECT_EQ(take(), (Lines{"zone enter newcomer", "newcomer enter zone", "zone stay box", "box stay zone"}));
}

// Each case spoils a box that is already falling. The world must log a fitting warning and keep
// simulating the box with finite values.
TEST_F(Contacts, BadInputIsRefusedAndTheWorldRuns) {
  std::vector<std::string> warnings;
  Log::setSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::warning) warnings.emplace_back(line);
  });
  const struct {
    const char* input;
    std::function<void(GameObject&)> spoil;
    const char* logged;
  } cases[] = {
      {"zero mass", [](GameObject& o) { o.get<Rigidbody>()->mass = 0; }, "mass 0 must be positive"},
      {"negative mass", [](GameObject& o) { o.get<Rigidbody>()->mass = -2; }, "mass -2 must be positive"},
      {"zero size", [](GameObject& o) { o.get<BoxCollider>()->size = vec3(1, 0, 1); }, "must be positive"},
      {"negative size", [](GameObject& o) { o.get<BoxCollider>()->size = vec3(-1); }, "must be positive"},
      {"NaN position", [](GameObject& o) { o.transform().setPosition(vec3(NAN, 0, 0)); }, "not finite"},
      {"NaN force", [](GameObject& o) { o.get<Rigidbody>()->addForce(vec3(0, NAN, 0)); }, "not finite; refused"},
      {"NaN velocity", [](GameObject& o) { o.get<Rigidbody>()->setVelocity(vec3(NAN)); }, "not finite; refused"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.input);
    warnings.clear();
    tw.build([&](World& w) {
      object(w, "ground", {0, -0.5f, 0}, [](GameObject& o) { o.add<BoxCollider>(vec3(10, 1, 10)); });
      object(w, "box", {0, 2, 0}, dynamic);
    });
    steps(5);
    c.spoil(get("box"));
    steps(100);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
    // A hundred steps with the bad value in place may not repeat the warning at each of them.
    EXPECT_LE(warnings.size(), 2u);
    vec3 p = get("box").transform().position();
    EXPECT_TRUE(finite(p));
    // The default box rests with its centre at 0.5 and a flat one would rest near 0, so the range
    // covers the size cases too. A box that fell through would be far below it.
    EXPECT_GT(p.y, -0.05f);  // landed on the ground: the box still simulates
    EXPECT_LT(p.y, 1);
  }
  Log::setSink({});
}

}  // namespace
