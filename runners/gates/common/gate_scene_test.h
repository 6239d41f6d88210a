#pragma once
// The fixture of gate-runner scene tests: a fresh headless world per opened scene (so a table
// of cases can open one each), the runner, putting it onto track objects, and the scenes its
// `next` asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/testing/test_world.h"
#include "platform/ui/ui.h"

namespace gates {

template <class Player>
class GateSceneTest : public ::testing::Test {
 protected:
  // Scene loads are only recorded. Without a level the store stays empty.
  void open(const char* scene, std::optional<int> level = std::nullopt) {
    player = nullptr;
    world.reset();
    world.emplace();
    if (level) world->store().setInt("level", *level);
    world->followSceneLoads(false);
    ASSERT_TRUE(world->load(scene));
    player = world->template findComponent<Player>();
    ASSERT_NE(player, nullptr);
    world->step();
  }
  engine::TestWorld& t() { return *world; }
  engine::Transform& body() { return player->transform(); }

  // The active objects with the tag, nearest the start first.
  static std::vector<engine::GameObject*> tagged(const char* tag) {
    std::vector<engine::GameObject*> out = engine::findAllWithTag(tag);
    std::stable_sort(out.begin(), out.end(), [](engine::GameObject* a, engine::GameObject* b) {
      return a->transform().position().z < b->transform().position().z;
    });
    return out;
  }
  // Puts the runner `lift` above the object's origin and steps until the physics has seen it.
  void touch(engine::GameObject& object, float lift = 0) {
    engine::vec3 at = object.transform().position();
    body().setPosition({at.x, at.y + lift, at.z});
    t().step(3);
  }
  // Puts the runner onto the object's x and z, standing at height `y`, and steps until the
  // physics has seen it.
  void standOn(engine::GameObject& object, float y) {
    engine::vec3 at = object.transform().position();
    body().setPosition({at.x, y, at.z});
    t().step(3);
  }
  // One call of the runner's `next`: from this level, with these random draws scripted, it asks
  // for this scene ("" for none).
  struct NextCase {
    int level;
    std::vector<int> script;
    const char* scene;
  };
  // Opens `scene` at each case's level, calls `next` and checks the scene it asks for.
  void expectNextScenes(const char* scene, const std::vector<NextCase>& cases) {
    for (const NextCase& c : cases) {
      SCOPED_TRACE(c.level);
      open(scene, c.level);
      engine::Random::scriptInts(c.script);
      player->next();
      t().step();
      EXPECT_EQ(t().requestedScene(), c.scene);
      engine::Random::clearScript();
    }
  }

  bool shown(const char* name) {
    engine::GameObject* o = t().findAny(name);
    return o && o->activeInHierarchy();
  }
  // Clicks the button that is the named object itself.
  void press(const char* name) { t().findAny(name)->template get<engine::Button>()->click(); }
  void clickIn(const char* panel) {
    t().findAny(panel)->transform().find("button")->gameObject().template get<engine::Button>()->click();
  }
  // Joystick axes toward the nearest target the runner has not yet passed by `clear`, so that
  // it changes lanes only once clear of a row.
  engine::vec2 steerFor(const std::vector<engine::GameObject*>& targets, float clear) {
    engine::vec3 p = body().position();
    float targetX = p.x;
    float nearest = 1e9f;
    for (engine::GameObject* g : targets) {
      engine::vec3 gp = g->transform().position();
      if (gp.z > p.z - clear && gp.z < nearest) {
        nearest = gp.z;
        targetX = gp.x;
      }
    }
    return {std::clamp((targetX - p.x) * 4, -1.0f, 1.0f), 0};
  }

  // A route of lane changes: keep to `x` until the runner's depth passes `untilZ`.
  struct Leg {
    float untilZ;
    float x;
  };
  // Steers the scene's joystick along the route until the win or the fail panel ("winButton",
  // "failButton") shows, for at most `maxSeconds`; true when one showed.
  bool runRoute(const std::vector<Leg>& route, float maxSeconds) {
    auto* stick = t().template findComponent<engine::Joystick>();
    return t().stepUntil(
        [&] {
          if (shown("winButton") || shown("failButton")) return true;
          engine::vec3 p = body().position();
          auto leg = std::find_if(route.begin(), route.end(), [&](const Leg& l) { return p.z < l.untilZ; });
          float x = leg == route.end() ? p.x : leg->x;
          stick->setAxes({std::clamp((x - p.x) * 4, -1.0f, 1.0f), 0});
          return false;
        },
        maxSeconds);
  }

  std::optional<engine::TestWorld> world;
  Player* player = nullptr;
};

}  // namespace gates
