/*
 * Checks the order and number of callbacks that objects, components and services get as a world is
 * built, stepped, changed and unloaded. Most tests build a small scene in a TestWorld, attach
 * Recorders that write to one shared journal, step some frames and compare the journal, or the
 * part of it that only() picks out. The rest check tag searches, parenting, animator time and
 * transform versions through the world's own state. The journal is global and outlives the worlds,
 * so each test that reads it must start from an empty one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Global so that callbacks running while a world is torn down can still write to it.
std::vector<std::string> journal;

// Writes every callback it gets into the journal as "name:callback".
class Recorder : public Behaviour {
 public:
  std::string id;
  void awake() override { journal.push_back(id + ":awake"); }
  void start() override { journal.push_back(id + ":start"); }
  void update() override { journal.push_back(id + ":update"); }
  void fixedUpdate() override { journal.push_back(id + ":fixed"); }
  void lateUpdate() override { journal.push_back(id + ":late"); }
  void onEnable() override { journal.push_back(id + ":enable"); }
  void onDisable() override { journal.push_back(id + ":disable"); }
  void onDestroy() override { journal.push_back(id + ":destroy"); }
  void ping() { journal.push_back(id + ":ping"); }
  void pong() { journal.push_back(id + ":pong"); }
};

// The id is set after add() returns. Inside a scene build or a template that is early enough,
// because waking comes after the builder has run, so even the awake entry carries the name.
Recorder& recorder(GameObject& o, std::string id) {
  auto& r = o.add<Recorder>();
  r.id = std::move(id);
  return r;
}

// Entries ending in the suffix, in journal order. An entry must be longer than the suffix, so one
// written by a Recorder without an id is left out.
std::vector<std::string> only(const std::string& suffix) {
  std::vector<std::string> out;
  for (auto& e : journal)
    if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
  return out;
}

// Leaves objects behind when it goes, as effects and drops do.
class Dropper : public Behaviour {
 public:
  int count = 40;  // enough to make the object list grow while a scene unloads
  void onDisable() override { drop("dropped on disable"); }
  void onDestroy() override { drop("dropped on destroy"); }
  void drop(const std::string& name) {
    // The builder holds its own copy of the name, which also becomes the recorder's id, so these
    // objects show up in the journal.
    Template effect{name, [name](GameObject& root) { recorder(root, name); }};
    for (int i = 0; i < count; ++i) instantiate(effect);
  }
};

class Lifecycle : public ::testing::Test {
 protected:
  // Runs after the fixture's world is constructed, so each test starts with an empty journal and a
  // new world.
  void SetUp() override { journal.clear(); }
  TestWorld t;
};

TEST_F(Lifecycle, SceneWakesEverythingInBuildOrderBeforeAnyCreation) {
  t.build([](World& w) {
    auto& a = w.create("a");
    recorder(a, "a");
    auto& b = w.create("b");
    recorder(b, "b");
    recorder(w.create("a1", &a), "a1");  // built after b, though a child of a
  });
  // Each object gets awake and enable together before the next one wakes; it is not all awakes and
  // then all enables.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable", "a1:awake", "a1:enable"}));
  journal.clear();
  t.step();
  // Start waits for the first step and follows the same build order, with a1 last although its
  // parent came first.
  EXPECT_EQ(only(":start"), (std::vector<std::string>{"a:start", "b:start", "a1:start"}));
}

TEST_F(Lifecycle, HiddenObjectsWakeAtFirstShowAndNeverAgain) {
  GameObject* hidden = nullptr;
  t.build([&](World& w) {
    hidden = &w.create("h");
    recorder(*hidden, "h");
    hidden->setActive(false);
  });
  t.step(3);
  EXPECT_TRUE(journal.empty());
  // The object still has the default tag, but tag searches pass over hidden objects.
  EXPECT_EQ(t.world().findWithTag("Untagged"), nullptr);
  hidden->setActive(true);
  t.step();
  // Hiding and showing again between two steps still delivers both callbacks, which is why the
  // counts below are two enables and one disable. Awake and start stay at one.
  hidden->setActive(false);
  hidden->setActive(true);
  t.step();
  EXPECT_EQ(only(":awake").size(), 1u);
  EXPECT_EQ(only(":start").size(), 1u);
  EXPECT_EQ(only(":enable").size(), 2u);
  EXPECT_EQ(only(":disable").size(), 1u);
}

TEST_F(Lifecycle, HiddenParentSilencesChildren) {
  GameObject* parent = nullptr;
  t.build([&](World& w) {
    parent = &w.create("p");
    recorder(w.create("c", parent), "c");
  });
  t.step();
  parent->setActive(false);
  // Cleared after the hide, so the child's own disable entry does not count against the silence
  // checked next.
  journal.clear();
  t.step(5);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(t.find("c"), nullptr);
}

// Journals the frame steps services take part in.
struct StepRecorder : Service {
  explicit StepRecorder(World&) {}
  void inputSampled(World&) override { journal.push_back("service:input"); }
  void physicsStep(World&, float) override { journal.push_back("service:physics"); }
  void contacts2DStep(World&, float) override { journal.push_back("service:contacts 2D"); }
  void agentsStep(World&, float) override { journal.push_back("service:agents"); }
  void particlesStep(World&, float) override { journal.push_back("service:particles"); }
  void animationStep(World&, float) override { journal.push_back("service:animation"); }
};

TEST_F(Lifecycle, FrameOrder) {
  struct Order : Recorder {
    void update() override {
      Recorder::update();
      // Queued again in each update, so one ping is expected in every frame.
      invoke(&Recorder::ping, 0.0f);
    }
  };
  // Asking for the service is enough to make it take part in the frames. It is done before the
  // build, yet the awake entries come first because services are only called once a frame runs.
  t.world().service<StepRecorder>();
  t.build([](World& w) { w.create("o").add<Order>().id = "o"; });
  // The first frame (1/60 s) runs no fixed step; the second reaches 0.0333 s and runs one.
  t.step();
  // A zero-delay call made in update fires in the same frame's timed-call pass.
  EXPECT_EQ(journal, (std::vector<std::string>{"o:awake", "o:enable", "service:input", "o:start", "o:update", "o:ping",
                                               "o:late", "service:agents", "service:particles", "service:animation"}));
  journal.clear();
  t.step();
  // Fixed update, physics and 2D contacts run between input and update. Awake, enable and start do
  // not appear again.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"service:input", "o:fixed", "service:physics", "service:contacts 2D", "o:update",
                                      "o:ping", "o:late", "service:agents", "service:particles", "service:animation"}));
}

TEST_F(Lifecycle, TimeScaleZeroFreezesStepsAndTimedCallsButNotFrames) {
  Recorder* r = nullptr;
  t.build([&](World& w) { r = &recorder(w.create("o"), "o"); });
  t.step();
  r->invoke(&Recorder::ping, 0.1f);
  t.setTimeScale(0);
  journal.clear();
  // Sixty frames at scale 0 add no scaled time, so the 0.1 s call stays pending and no fixed step
  // comes due, while update still runs 60 times with a delta of 0.
  t.step(60);
  EXPECT_EQ(only(":fixed").size(), 0u);
  EXPECT_EQ(only(":ping").size(), 0u);
  EXPECT_EQ(only(":update").size(), 60u);
  EXPECT_EQ(t.world().deltaTime(), 0.0f);
  t.setTimeScale(1);
  t.seconds(0.2f);
  EXPECT_EQ(only(":ping").size(), 1u);
  // The first frame left 1/60 s unspent; with 0.2 s more that is about 0.217 s, enough for ten
  // fixed steps of about 0.02 s and not for an eleventh.
  EXPECT_EQ(only(":fixed").size(), 10u);
}

TEST_F(Lifecycle, DestroyHidesAtOnceAndFreesAtFrameEnd) {
  GameObject* o = nullptr;
  t.build([&](World& w) {
    o = &w.create("o").setTag("good");
    recorder(w.create("child", o), "child");
  });
  t.step();
  Ref<GameObject> ref(o);
  // Both references are taken before the destroy, so that the test can watch the parent and the
  // child become empty together.
  Ref<GameObject> child(t.find("child"));
  destroy(*o);
  EXPECT_EQ(findWithTag("good"), nullptr);
  EXPECT_TRUE(ref);  // still readable until the frame ends
  // The child's onDestroy has already run here, during destroy() on its parent; only the freeing
  // waits for the frame.
  EXPECT_EQ(only(":destroy").size(), 1u);
  t.step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(child);
}

TEST_F(Lifecycle, CallingThroughNoneIsAnErrorNotACrash) {
  GameObject* o = nullptr;
  t.build([&](World& w) { o = &w.create("o"); });
  Ref<GameObject> ref(o);
  destroy(*o);
  t.step();
  int before = Log::errorCount();
  ref->setActive(true);
  EXPECT_EQ(Log::errorCount(), before + 1);
  // The error was expected, so the count is set back to zero.
  Log::resetErrorCount();
}

TEST_F(Lifecycle, DelayedDestroyRunsOnScaledTime) {
  GameObject* o = nullptr;
  t.build([&](World& w) { o = &w.create("o").setTag("x"); });
  destroy(*o, 0.5f);
  // 0.4 s is short of the 0.5 s delay, and the 0.2 s below brings the total to 0.6 s. Both checks
  // keep 0.1 s away from the limit, so rounding to whole frames does not matter.
  t.seconds(0.4f);
  EXPECT_NE(findWithTag("x"), nullptr);
  t.seconds(0.2f);
  EXPECT_EQ(findWithTag("x"), nullptr);
}

TEST_F(Lifecycle, TagSearchFollowsBuildThenInstantiationOrder) {
  Template coin{"coin", [](GameObject& root) { root.setTag("coin"); }};
  t.build([](World& w) {
    w.create("first").setTag("coin");
    w.create("other");
    w.create("second").setTag("coin");
  });
  // Made at run time, so it sorts behind everything from the build and takes its name from the
  // template.
  instantiate(coin, vec3(1, 0, 0), kIdentity);
  auto all = findAllWithTag("coin");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->name(), "first");
  EXPECT_EQ(all[1]->name(), "second");
  EXPECT_EQ(all[2]->name(), "coin");
  EXPECT_EQ(findWithTag("coin")->name(), "first");
  // A tag set at run time joins the search in creation order, not in the order of tagging.
  t.find("other")->setTag("coin");
  t.find("first")->setTag("spent");
  all = findAllWithTag("coin");
  ASSERT_EQ(all.size(), 3u);
  // "other" was created between "first" and "second", so it leads the list although it was tagged
  // last.
  EXPECT_EQ(all[0]->name(), "other");
  EXPECT_EQ(all[1]->name(), "second");
  EXPECT_EQ(findWithTag("spent")->name(), "first");
  destroy(*all[0]);
  t.step();
  EXPECT_EQ(findWithTag("coin")->name(), "second");
}

// Tag searches and isActiveAndEnabled keep what they know of each object's activity: every
// way it changes must reach them.
TEST_F(Lifecycle, TagSearchesAndActivityFollowEveryShowHideAndDestroy) {
  GameObject *parent = nullptr, *first = nullptr, *second = nullptr;
  t.build([&](World& w) {
    parent = &w.create("parent");
    first = &w.create("first", parent).setTag("coin");
    second = &w.create("second").setTag("coin");
  });
  Recorder& r = recorder(*first, "first");
  EXPECT_TRUE(r.isActiveAndEnabled());
  parent->setActive(false);
  // "first" is created earlier but is hidden through its parent, so the search moves on to the
  // next match.
  EXPECT_EQ(findWithTag("coin"), second);
  EXPECT_FALSE(r.isActiveAndEnabled());
  Recorder& later = recorder(*first, "later");  // added while hidden
  EXPECT_FALSE(later.isActiveAndEnabled());
  first->setTag("gem");  // retagged while hidden: found once shown
  EXPECT_EQ(findWithTag("gem"), nullptr);
  parent->setActive(true);
  EXPECT_EQ(findWithTag("gem"), first);
  EXPECT_TRUE(r.isActiveAndEnabled());
  EXPECT_TRUE(later.isActiveAndEnabled());
  r.setEnabled(false);
  EXPECT_FALSE(r.isActiveAndEnabled());
  EXPECT_TRUE(later.isActiveAndEnabled());
  // No step follows in this test, so the destroyed component can still be read when it is asked
  // for its activity.
  destroy(later);
  EXPECT_FALSE(later.isActiveAndEnabled());
  second->setActive(false);
  EXPECT_TRUE(findAllWithTag("coin").empty());
  second->setActive(true);
  destroy(*second);
  EXPECT_EQ(findWithTag("coin"), nullptr);
  EXPECT_EQ(findWithTag("gem"), first);
}

// Frees only what was destroyed: the rest of a large scene keeps its callbacks, children and
// animation, whatever the order of objects and components destroyed.
TEST_F(Lifecycle, DestroyingSomeOfManyLeavesTheRestWhole) {
  // The 60 objects fall into groups by index. Multiples of 3 are destroyed with their models (20),
  // those with remainder 1 lose their Recorder (20), and those with remainder 2 after division by
  // 6 lose the model's Animator (10). That leaves 20 Recorders, 40 tagged objects and 30
  // Animators.
  constexpr int kCount = 60;
  Controller walk = makeController("walk", Motion::walk);
  t.build([&](World& w) {
    for (int i = 0; i < kCount; ++i) {
      GameObject& o = w.create("o" + std::to_string(i)).setTag(i % 2 ? "odd" : "even");
      recorder(o, std::to_string(i));
      w.create("model" + std::to_string(i), &o).add<Animator>().setController(walk);
    }
  });
  t.step();
  for (int i = 0; i < kCount; i += 3) destroy(t.object("o" + std::to_string(i)));
  for (int i = 1; i < kCount; i += 3) destroy(*t.object("o" + std::to_string(i)).get<Recorder>());
  for (int i = 2; i < kCount; i += 6) destroy(*t.object("model" + std::to_string(i)).get<Animator>());
  t.step();
  journal.clear();
  // Each surviving animator with its time before the next step, to show afterwards that it still
  // advances.
  std::vector<std::pair<Animator*, float>> animated;
  for (int i = 0; i < kCount; ++i) {
    GameObject* model = t.findAny("model" + std::to_string(i));
    EXPECT_EQ(model != nullptr, i % 3 != 0) << i;
    if (!model) continue;
    EXPECT_NE(model->parent(), nullptr) << i;
    Animator* a = model->get<Animator>();
    EXPECT_EQ(a != nullptr, i % 6 != 2) << i;
    if (a) animated.emplace_back(a, a->stateTime());
  }
  t.step();
  // Only objects whose index leaves remainder 2 after division by 3 still have a Recorder: 60 / 3
  // = 20 updates.
  EXPECT_EQ(only(":update").size(), static_cast<size_t>(kCount / 3));
  EXPECT_EQ(animated.size(), static_cast<size_t>(kCount * 2 / 3 - kCount / 6));
  for (auto [a, time] : animated) EXPECT_GT(a->stateTime(), time) << a->gameObject().name();
  EXPECT_EQ(findAllWithTag("even").size() + findAllWithTag("odd").size(), static_cast<size_t>(kCount * 2 / 3));
}

// An animator's state time runs with the frames only while it is active and enabled, at its
// speed times its controller's, and keeps what it had through a pause.
TEST_F(Lifecycle, AnimatorTimeRunsWhileActiveAndEnabledAtItsRate) {
  Animator* a = nullptr;
  GameObject* parent = nullptr;
  t.build([&](World& w) {
    parent = &w.create("parent");
    a = &w.create("model", parent).add<Animator>();
  });
  // The controller's speed of 2 multiplies the animator's own, so at first each frame counts
  // double.
  a->setController(makeController("walk", Motion::walk, 2));
  // Steps n frames and returns how far the state time moved.
  auto frames = [&](int n) {
    float before = a->stateTime();
    t.step(n);
    return a->stateTime() - before;
  };
  float frame = frames(1) / 2;  // one frame's time at speed 1
  ASSERT_GT(frame, 0);
  EXPECT_NEAR(frames(10), 20 * frame, 1e-4);
  // 0.5 times the controller's 2 gives a rate of 1, so ten frames now add ten frame times.
  a->setSpeed(0.5f);
  EXPECT_NEAR(frames(10), 10 * frame, 1e-4);
  float kept = a->stateTime();
  parent->setActive(false);
  EXPECT_FLOAT_EQ(frames(5), 0);
  parent->setActive(true);
  a->setEnabled(false);
  EXPECT_FLOAT_EQ(frames(5), 0);
  EXPECT_FLOAT_EQ(a->stateTime(), kept);
  a->setEnabled(true);
  EXPECT_NEAR(frames(4), 4 * frame, 1e-4);
  t.setTimeScale(0);
  EXPECT_FLOAT_EQ(frames(3), 0);
  t.setTimeScale(1);
  // A new controller starts its state time at 0, while the animator keeps its own speed of 0.5;
  // two frames therefore add one frame time.
  a->setController(makeController("punch", Motion::punch));
  EXPECT_FLOAT_EQ(a->stateTime(), 0);
  EXPECT_NEAR(frames(2), frame, 1e-4);
  a->play("punch");
  EXPECT_FLOAT_EQ(a->stateTime(), 0);
}

TEST_F(Lifecycle, InstantiateWakesBeforeReturningAndPlacesTheRoot) {
  Template t1{"thing", [](GameObject& root) {
                recorder(root, "root");
                recorder(root.world().create("kid", &root).atLocal({0, 1, 0}), "kid");
              }};
  t.build([](World&) {});
  // The parent stands at x = 10 so that the checks can tell world from local placement: the root
  // must end at x = 1, not 11.
  GameObject* parent = &t.world().create("parent").at({10, 0, 0});
  GameObject& g = instantiate(t1, vec3(1, 2, 3), vec3(0, 90, 0), parent);
  EXPECT_EQ(only(":awake"), (std::vector<std::string>{"root:awake", "kid:awake"}));
  EXPECT_EQ(g.parent(), parent);
  EXPECT_NEAR(g.transform().position().x, 1, 1e-5);
  EXPECT_NEAR(g.transform().position().z, 3, 1e-5);
  EXPECT_NEAR(g.transform().eulerAngles().y, 90, 1e-3);
  // Awake has run inside instantiate(), but start waits for the next step.
  EXPECT_TRUE(only(":start").empty());
  t.step();
  EXPECT_EQ(only(":start").size(), 2u);
}

TEST_F(Lifecycle, InstantiateAtAPositionKeepsTheTemplatesOwnRotation) {
  Template turned{"turned", [](GameObject& root) {
                    root.rotated({0, 45, 0});
                    recorder(root.world().create("tip", &root).atLocal({0, 0, 1}), "tip");
                  }};
  Template plain{"plain", [](GameObject&) {}};
  t.build([](World& w) { w.create("parent").at({10, 0, 0}).rotated({0, 90, 0}); });
  GameObject* parent = t.find("parent");
  // The yaw is the expected world value. The parent is turned by 90 degrees, so adding its
  // rotation would give 135 for the turned template and 90 for the plain one instead of 45 and 0.
  struct Case {
    const Template& tmpl;
    GameObject* parent;
    float yaw;
  } cases[] = {{turned, nullptr, 45}, {turned, parent, 45}, {plain, parent, 0}};
  for (const Case& c : cases) {
    GameObject& g = instantiate(c.tmpl, vec3(1, 2, 3), c.parent);
    EXPECT_EQ(g.parent(), c.parent);
    EXPECT_LT(glm::length(g.transform().position() - vec3(1, 2, 3)), 1e-5f);
    EXPECT_NEAR(g.transform().eulerAngles().y, c.yaw, 1e-3);
    // Only the turned template has a tip. Its position shows that the root's rotation also carries
    // its children: one unit forward, turned by 45 degrees, from (1, 2, 3).
    if (Transform* tip = g.transform().find("tip")) {
      vec3 expected = vec3(1, 2, 3) + euler({0, 45, 0}) * vec3(0, 0, 1);
      EXPECT_LT(glm::length(tip->position() - expected), 1e-5f);
    }
  }
  // Two of the three cases use the turned template, and each makes one tip.
  EXPECT_EQ(only(":awake").size(), 2u);  // woken before instantiate returned
}

TEST_F(Lifecycle, SceneLoadIsDeferredLastRequestWinsAndUnknownIsIgnored) {
  SceneRegistry::add("lifecycle a", [](World& w) { w.create("in a"); });
  SceneRegistry::add("lifecycle b", [](World& w) {
    auto& kept = w.create("kept");
    kept.keepAcrossLoads();
    recorder(kept, "kept");
  });
  t.build([](World& w) { w.create("old"); });
  Scenes::load("lifecycle a");
  Scenes::load("lifecycle b");
  int errors = Log::errorCount();
  // An unknown name logs an error but leaves the pending request for "lifecycle b" in place.
  Scenes::load("no such scene");
  EXPECT_EQ(Log::errorCount(), errors + 1);
  Log::resetErrorCount();
  // Nothing has switched yet: the built scene stays active and its objects stay findable until the
  // step.
  EXPECT_EQ(Scenes::active(), "test");
  EXPECT_NE(t.find("old"), nullptr);
  t.step();
  EXPECT_EQ(Scenes::active(), "lifecycle b");
  EXPECT_EQ(t.find("old"), nullptr);
  EXPECT_EQ(t.find("in a"), nullptr);
  ASSERT_NE(t.find("kept"), nullptr);
  // Loading another scene must leave the kept object in place, with no destroy entry.
  Scenes::load("lifecycle a");
  t.step();
  EXPECT_NE(t.find("kept"), nullptr);
  EXPECT_NE(t.find("in a"), nullptr);
  EXPECT_TRUE(only(":destroy").empty());
}

TEST_F(Lifecycle, ComponentLookupWorksOnHiddenObjectsAndReadsNoneWhenAbsent) {
  GameObject* o = nullptr;
  t.build([&](World& w) {
    o = &w.create("o");
    recorder(*o, "o");
    o->setActive(false);
  });
  EXPECT_NE(o->get<Recorder>(), nullptr);
  EXPECT_EQ(o->get<Animator>(), nullptr);
}

TEST_F(Lifecycle, ObjectsMadeWhileASceneUnloadsGoWithIt) {
  t.build([](World& w) {
    w.create("dropper").add<Dropper>();
    // Comes after the dropper, so the unload still has an object to handle once the list has grown
    // under it.
    w.create("after the dropper");
  });
  // Building a second scene unloads the first, which triggers both of the dropper's callbacks.
  t.build([](World& w) { w.create("next"); }, "next");
  EXPECT_EQ(t.findAny("dropped on disable"), nullptr);
  EXPECT_EQ(t.findAny("dropped on destroy"), nullptr);
  EXPECT_NE(t.find("next"), nullptr);
  // Each object made during the unload was woken and then destroyed like the rest.
  EXPECT_EQ(only(":awake").size(), 80u);
  EXPECT_EQ(only(":destroy").size(), 80u);
}

TEST(LifecycleTeardown, ObjectsMadeWhileTheWorldClosesGoWithIt) {
  // This test does not use the fixture, so it has to empty the journal itself.
  journal.clear();
  {
    // The world closes at the end of this block, and its teardown must wake and destroy the 80
    // drops before the counts are read.
    TestWorld closing;
    closing.build([](World& w) {
      w.create("dropper").add<Dropper>();
      w.create("after the dropper");
    });
  }
  EXPECT_EQ(only(":awake").size(), 80u);
  EXPECT_EQ(only(":destroy").size(), 80u);
}

TEST_F(Lifecycle, ADestroyedObjectTakesNoNewChildren) {
  Template kid{"instantiated", [](GameObject&) {}};
  t.build([](World& w) {
    w.create("doomed").at({5, 0, 0});
    w.create("mover").at({1, 2, 3});
  });
  GameObject& doomed = *t.find("doomed");
  GameObject& mover = *t.find("mover");
  // Not stepped yet, so the reference to the doomed object can still be used for the three
  // attempts below.
  destroy(doomed);
  LogCapture log;
  mover.setParent(&doomed);
  GameObject& made = t.world().create("made", &doomed);
  GameObject& instantiated = instantiate(kid, &doomed);
  // One warning each for setParent, create and instantiate.
  EXPECT_EQ(log.count(LogLevel::warning, "which is destroyed"), 3);
  t.step();
  // All three end up at the root and stay active after the doomed object has been freed.
  for (GameObject* o : {&mover, &made, &instantiated}) {
    EXPECT_EQ(o->parent(), nullptr) << o->name();
    EXPECT_TRUE(o->activeInHierarchy()) << o->name();
  }
  EXPECT_EQ(mover.transform().position(), vec3(1, 2, 3));
}

TEST(TransformVersion, CountsPerWorldIn64Bits) {
  static_assert(std::is_same_v<decltype(std::declval<const Transform&>().version()), uint64_t>);
  TestWorld a;
  a.build([](World& w) { w.create("o"); });
  GameObject& o = *a.find("o");
  const uint64_t before = a.world().transformVersion();
  {
    TestWorld b;
    b.build([](World& w) { w.create("busy"); });
    // A hundred moves in the second world must leave the first world's count alone.
    for (int i = 0; i < 100; ++i) b.find("busy")->transform().translate({1, 0, 0});
  }
  // The second world was in use in between, so the first is made current again before its count is
  // read and its object moved.
  a.world().makeCurrent();
  EXPECT_EQ(a.world().transformVersion(), before);
  o.transform().translate({1, 0, 0});
  // A moved transform takes the world's new count as its version, so both read one more than
  // before.
  EXPECT_EQ(o.transform().version(), before + 1);
  EXPECT_EQ(a.world().transformVersion(), before + 1);
}

TEST_F(Lifecycle, ObjectsMadeInsideAnothersWakingStartAfterIt) {
  struct Spawner : Recorder {
    void awake() override {
      Recorder::awake();
      // Runs while "first" is waking, before "second" has woken. The spawned object must still
      // start after both objects of the scene.
      instantiate(Template{"spawned", [](GameObject& root) { recorder(root, "spawned"); }});
    }
  };
  t.build([](World& w) {
    w.create("first").add<Spawner>().id = "first";
    recorder(w.create("second"), "second");
  });
  t.step();
  EXPECT_EQ(only(":start"), (std::vector<std::string>{"first:start", "second:start", "spawned:start"}));
}

TEST_F(Lifecycle, AKeptChildOfAParentThatGoesMovesToTheRoot) {
  t.build([](World& w) {
    GameObject& parent = w.create("parent").at({1, 0, 0});
    GameObject& child = w.create("child", &parent).atLocal({0, 2, 0});
    recorder(child, "child");
    child.keepAcrossLoads();
  });
  LogCapture log;
  t.build([](World& w) { w.create("next"); }, "next");
  GameObject* child = t.find("child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parent(), nullptr);
  // The parent's (1, 0, 0) plus the local (0, 2, 0): the child keeps its world position when it
  // moves to the root.
  EXPECT_EQ(child->transform().position(), vec3(1, 2, 0));
  EXPECT_EQ(t.find("parent"), nullptr);
  EXPECT_TRUE(only(":destroy").empty());
  EXPECT_EQ(log.count(LogLevel::warning, "\"child\" is kept across loads"), 1);
}

// Passes skip the callbacks a class does not override; overrides reached through a base class,
// declared private or overloaded still run.
class Ticker : public Behaviour {
 public:
  void update() override { journal.push_back("ticker:update"); }
};
class FromBase : public Ticker {};
class Hidden : public Behaviour {
  // Private here, so code outside the class cannot name it, yet the hook must still be detected.
  void lateUpdate() override { journal.push_back("hidden:late"); }
};
class Overloaded : public Behaviour {
 public:
  void fixedUpdate() override { journal.push_back("overloaded:fixed"); }
  // The second overload makes the plain name fixedUpdate ambiguous, which a check based on the
  // member's address has to cope with.
  void fixedUpdate(int) {}
};
class Idle : public Behaviour {};

static_assert(Behaviour::hooksOf<Idle>() == 0);
// An inherited override counts for the derived class, and no other hook may be set. The two checks
// below test one bit only, so they allow further bits.
static_assert(Behaviour::hooksOf<FromBase>() == Behaviour::kUpdateHook);
static_assert((Behaviour::hooksOf<Hidden>() & Behaviour::kLateUpdateHook) != 0);
static_assert((Behaviour::hooksOf<Overloaded>() & Behaviour::kFixedUpdateHook) != 0);

TEST_F(Lifecycle, PassesReachEveryOverrideHoweverItIsDeclared) {
  t.build([](World& w) {
    GameObject& o = w.create("o");
    o.add<Idle>();
    o.add<FromBase>();
    o.add<Hidden>();
    o.add<Overloaded>();
  });
  t.step();
  journal.clear();
  // The first step left 1/60 s over, so one more fixed step's time brings exactly one fixed
  // update.
  t.world().frame(World::kFixedStep);  // one fixed step
  std::vector<std::string> heard = journal;
  // Sorted because this test is about which callbacks run, not their order.
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"hidden:late", "overloaded:fixed", "ticker:update"}));
}

}  // namespace
