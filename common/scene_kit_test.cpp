/*
 * Checks that the scene kit's chained builders give the right objects, also when position, size
 * and aim are set in another order. A TestWorld runs the building code, and placement, colliders
 * and clicks are then read from objects looked up by name. Interface elements are compared during
 * the build with what createPinnedElement makes from the same position and size.
 */
#include "common/scene_kit.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Rotations leave rounding errors, so points less than 0.0001 apart count as equal.
bool near(vec3 a, vec3 b) { return glm::distance(a, b) < 1e-4f; }

// Turning the cart by 90 about y carries its z axis onto world x, so the crate's local (0, 1, 2)
// lands at (10 + 2, 1, 0). The crate's own -90 cancels that turn and it faces world forward again.
TEST(SceneKit, PlacesUnderAParentInItsAxesAndAtTheTopLevelInTheWorlds) {
  TestWorld t;
  t.build([](World& w) {
    GameObject& cart = kit::shape(w, "cart").at({10, 0, 0}).rotated({0, 90, 0});
    kit::box(cart, "crate").at({0, 1, 2}).size({1, 2, 3}).rotated({0, -90, 0});
    kit::zone(cart, "gate").at({0, 0, 1}).size({4, 2, 1}).centre({0, 1, 0});
    kit::ground(w, "floor").at({0, 2, 0}).size({6, 8});
  });
  Transform& crate = t.find("cart")->transform().find("crate")->gameObject().transform();
  EXPECT_TRUE(near(crate.position(), {12, 1, 0}));  // the cart's z is world x
  EXPECT_TRUE(near(crate.localScale(), {1, 2, 3}));
  EXPECT_TRUE(near(crate.rotation() * kForward, kForward));
  ASSERT_NE(crate.gameObject().get<BoxCollider>(), nullptr);
  EXPECT_FALSE(crate.gameObject().get<BoxCollider>()->isTrigger);

  GameObject& gate = t.find("cart")->transform().find("gate")->gameObject();
  // A zone keeps scale 1 and puts its size in the collider, while the box above takes its size as
  // scale.
  EXPECT_EQ(gate.get<MeshRenderer>(), nullptr);
  EXPECT_EQ(gate.transform().localScale(), vec3(1));
  EXPECT_TRUE(gate.get<BoxCollider>()->isTrigger);
  EXPECT_EQ(gate.get<BoxCollider>()->size, vec3(4, 2, 1));
  EXPECT_EQ(gate.get<BoxCollider>()->center, vec3(0, 1, 0));

  Transform& floor = t.find("floor")->transform();  // its top face at y = 2
  EXPECT_TRUE(near(floor.position() + vec3(0, floor.localScale().y / 2, 0), {0, 2, 0}));
  EXPECT_EQ(floor.localScale(), vec3(6, 1, 8));
}

TEST(SceneKit, CameraAimsAtItsPointInWhateverOrderItIsGiven) {
  for (bool lookFirst : {false, true}) {
    TestWorld t;
    t.build([&](World& w) {
      // The aim depends on both points: from (0, 5, 0) to (0, 0, 5) it is (0, -5, 5). An aim given
      // first must therefore follow the later move.
      kit::CameraBuilder c = kit::camera(w);
      if (lookFirst)
        c.lookAt({0, 0, 5}).at({0, 5, 0});
      else
        c.at({0, 5, 0}).lookAt({0, 0, 5});
    });
    Transform& c = t.find("camera")->transform();
    EXPECT_TRUE(near(c.forward(), glm::normalize(vec3(0, -5, 5)))) << "look first: " << lookFirst;
  }
}

TEST(SceneKit, InterfaceElementsPinAsIfCreatedInPlaceWhateverTheOrderOfTheirSettings) {
  struct Case {
    vec2 at, size;
  };
  const Case cases[] = {{{0, 820}, {900, 140}},  {{-400, -860}, {200, 120}}, {{0, 0}, {1080, 1920}},
                        {{300, 0}, {200, 1920}}, {{60, 840}, {360, 130}},    {{0, -300}, {500, 500}}};
  TestWorld t;
  t.build([&](World& w) {
    GameObject& ui = kit::canvas(w);
    GameObject& menu = createPinnedElement(ui, "menu", {0, -560}, {940, 640});
    // Six cases under two parents in two orders make 24 comparisons.
    for (GameObject* parent : {&ui, &menu})
      for (const Case& c : cases) {
        RectTransform& want = *createPinnedElement(*parent, "want", c.at, c.size).get<RectTransform>();
        for (bool sizeFirst : {false, true}) {
          GameObject& o = sizeFirst ? kit::panel(*parent, "got").size(c.size).at(c.at)
                                    : kit::panel(*parent, "got").at(c.at).size(c.size);
          RectTransform& got = *o.get<RectTransform>();
          EXPECT_EQ(got.anchorMin, want.anchorMin) << c.at.x << "," << c.at.y;
          EXPECT_EQ(got.anchorMax, want.anchorMax);
          EXPECT_LT(glm::distance(got.size, want.size), 1e-3f);
          EXPECT_LT(glm::distance(got.anchoredPosition(), want.anchoredPosition()), 1e-3f);
        }
      }
  });
}

TEST(SceneKit, ButtonLabelFollowsTheButtonAndDialogsWaitHidden) {
  TestWorld t;
  // The handlers add 1 and 10, so a final 11 shows that each button ran its own handler once.
  int clicks = 0;
  t.build([&](World& w) {
    GameObject& ui = kit::canvas(w);
    kit::button(ui, "go").label("GO").size({400, 200}).colour(kit::colours::buttonRed).onClick([&] { ++clicks; });
    kit::dialog(ui, "win").title("You win!").button("Next").onClick([&] { clicks += 10; });
  });
  GameObject& go = *t.findAny("go");
  Text& label = *go.transform().find("label")->gameObject().get<Text>();
  EXPECT_EQ(label.text, "GO");
  EXPECT_FLOAT_EQ(label.fontSize, 90);
  EXPECT_EQ(go.get<Image>()->colour, kit::colours::buttonRed);
  go.get<Button>()->click();

  GameObject& win = *t.findAny("win");
  EXPECT_FALSE(win.activeSelf());
  EXPECT_EQ(win.transform().find("title")->gameObject().get<Text>()->text, "You win!");
  win.setActive(true);
  win.transform().find("button")->gameObject().get<Button>()->click();
  EXPECT_EQ(clicks, 11);
}

TEST(SceneKit, ASettingForAComponentTheObjectLacksIsAnError) {
  TestWorld t;
  // The bare object has no Text to take the value, which must count as exactly one error.
  t.build([](World& w) { kit::TextBuilder(w.create("bare")).value("lost"); });
  EXPECT_EQ(t.errors(), 1);
}

}  // namespace
