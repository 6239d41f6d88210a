/*
 * Checks the clothes runner and its ironing finale in their own scenes. The runner's body, and
 * later the iron, is placed onto tagged objects and the world is stepped so that the real trigger
 * handlers run. Random draws are scripted where a score or a scene depends on them. Garments and
 * ironing spots share the tag "good", so the tests tell them apart by component or by position.
 * The last suite plays both tracks from the begin button to the next scene.
 */
#include "runners/stacking/clothes/clothes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class ClothesTest : public gates::GateSceneTest<playerClothes> {
 protected:
  // Leaves the touched trigger for a place behind the start, so that the next touch is a new
  // entry.
  void stepAside() {
    body().setPosition({0, 0, -5});
    t().step(2);
  }
  // The first pickup of the colour code still on the track.
  GameObject& pickup(int color) {
    // Ironing spots carry the tag too but lack the component, so they are passed over.
    for (GameObject* g : tagged("good"))
      if (auto* c = g->get<clothesClothes>(); c && c->color == color) return *g;
    ADD_FAILURE() << "no pickup of colour " << color;
    // A reference has to be returned even after the failure is recorded; the test then goes on
    // with whatever comes first.
    return *tagged("good").front();
  }
  void take(GameObject& o) {
    touch(o);
    stepAside();
  }
  std::string stack() {
    std::string s;
    for (const auto& piece : player->c) s += piece->activeSelf() ? '1' : '0';
    return s;
  }
  // The expected picture of the twenty-piece stack: `row(5)` is five ones and fifteen zeros. The
  // argument has to lie within 0 to 20.
  static std::string row(int shown) { return std::string(shown, '1') + std::string(20 - shown, '0'); }
  static const MaterialRef& material(const Ref<GameObject>& o) { return o->get<MeshRenderer>()->material(); }
  clothesIron& iron() { return *player->iron->get<clothesIron>(); }
};

TEST_F(ClothesTest, TheStackKeepsEachPiecesColourAndAnObstacleKnocksFourOff) {
  open("clothes");
  for (GameObject* g : tagged("good")) {
    auto* c = g->get<clothesClothes>();
    if (!c) continue;  // an ironing spot of the board
    // Colour codes start at 1, so the null only fills place 0.
    const MaterialRef* own[] = {nullptr, &player->green, &player->blue, &player->pink};
    EXPECT_EQ(g->getInChildren<MeshRenderer>()->material(), *own[c->color]);
  }
  const int colours[] = {1, 2, 3, 2, 3};
  for (int code : colours) take(pickup(code));
  EXPECT_EQ(player->clotchesCount, 5);
  EXPECT_EQ(stack(), row(5));
  const MaterialRef* built[] = {&player->green, &player->blue, &player->pink, &player->blue, &player->pink};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(material(player->c[i]), *built[i]) << i;

  // Four off: the new top piece takes the current colour.
  take(*tagged("obstacle").front());
  EXPECT_EQ(player->clotchesCount, 1);
  EXPECT_EQ(stack(), row(1));
  // This piece was green and never left the stack, but the refresh at count 1 shows it again and
  // so paints it with the last colour taken.
  EXPECT_EQ(material(player->c[0]), player->pink);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(ClothesTest, AnObstacleAtThreeOrFewerEmptiesTheStack) {
  // The raw counts would be -1, -2 and -4; all three have to end as an empty stack and a count of
  // 0.
  for (int pieces : {3, 2, 0}) {
    open("clothes");
    for (int i = 0; i < pieces; ++i) take(pickup(1 + i % 3));
    GameObject& obstacle = *tagged("obstacle").front();
    touch(obstacle);
    EXPECT_EQ(stack(), row(0)) << pieces;
    EXPECT_EQ(player->clotchesCount, 0) << pieces;  // below 0 only until the frame's bound
    EXPECT_TRUE(obstacle.activeSelf());
  }
}

TEST_F(ClothesTest, APickupAtTwentyChangesNothingAndAnUnknownColourKeepsTheCurrentOne) {
  open("clothes");
  // The stack is filled one count at a time because its refresh is incremental. Even counts use
  // blue, so the twentieth piece is blue.
  for (int n = 1; n <= 20; ++n) {
    player->currentMat = n % 2 ? player->green : player->blue;
    player->clotchesCount = n;
    player->checkClothes();
  }
  ASSERT_EQ(stack(), row(20));
  GameObject& pink = pickup(3);
  // The count touches 21 and is bounded to 20. No piece is repainted, yet pink becomes the current
  // colour, which the second half of the test relies on.
  take(pink);
  EXPECT_FALSE(pink.activeSelf());
  EXPECT_EQ(player->clotchesCount, 20);
  EXPECT_EQ(stack(), row(20));
  EXPECT_EQ(material(player->c[19]), player->blue);

  GameObject& odd = pickup(1);
  // Changed after the pickup painted itself, so the odd code matters only when the piece is taken.
  odd.get<clothesClothes>()->color = 7;
  // From 4 the pickup makes 5, so the piece to look at is element 4, which was green from the
  // filling above.
  player->clotchesCount = 4;
  take(odd);
  EXPECT_EQ(player->currentMat, player->pink);
  EXPECT_EQ(material(player->c[4]), player->pink);
}

TEST_F(ClothesTest, TheFinishTurnsToTheIronWhichScoresTheStackTimesTheSpots) {
  struct Case {
    int spots;
    int luck;
    int score;
  };
  // Six pieces carried; the luck is the draw from -6 to 5.
  const Case cases[] = {{0, -6, -6}, {0, 5, 5}, {3, 0, 18}, {2, -4, 8}};
  for (const Case& c : cases) {
    open("clothes", 2);
    for (int i = 0; i < 6; ++i) take(pickup(1 + i % 3));
    ASSERT_TRUE(t().click(*player->beginButton));
    // The scene has two finish lines: the last one found is the runner's, the first one, used
    // further down, is the iron's.
    touch(*tagged("finish").back());
    EXPECT_TRUE(player->finished);
    EXPECT_FALSE(player->cam1->activeSelf());
    EXPECT_EQ(Camera::main()->gameObject().parent(), player->iron.get());
    float z = body().position().z;
    // Half a second is within the iron's delay of one second; the further 0.6 makes 1.1 and passes
    // it.
    t().seconds(0.5f);
    EXPECT_FLOAT_EQ(body().position().z, z);  // the runner stays at the finish
    EXPECT_FALSE(iron().canMove);
    t().seconds(0.6f);
    EXPECT_TRUE(iron().canMove);
    // Otherwise the iron would run on by itself and could cross spots the case does not count.
    iron().canMove = false;  // placed by hand from here

    Transform& ironAt = player->iron->transform();
    std::vector<GameObject*> spots;
    // The ironing board lies far behind the track, so z below -100 picks out its spots and leaves
    // the garments.
    for (GameObject* g : tagged("good"))
      if (g->transform().position().z < -100) spots.push_back(g);
    for (int i = 0; i < c.spots; ++i) {
      ironAt.setPosition(spots[static_cast<size_t>(i)]->transform().position());
      t().step(3);
      // Moves the iron 3 units off the spot so that it leaves the trigger before the next one.
      ironAt.setPosition(spots[static_cast<size_t>(i)]->transform().position() + vec3(0, 0, 3));
      t().step(2);
    }
    EXPECT_EQ(iron().bonus, c.spots);
    if (c.spots > 0) {
      EXPECT_EQ(iron().bonusText->text, "X" + str(c.spots));
      // Just past the 1.5 seconds for which the multiplier is shown.
      t().seconds(1.6f);
      EXPECT_EQ(iron().bonusText->text, "");
    }
    // Scripted right before the finish, where the score makes its draw.
    Random::scriptInts({c.luck});
    ironAt.setPosition(tagged("finish").front()->transform().position());
    t().step(3);
    EXPECT_EQ(iron().finalScore, c.score);
    EXPECT_EQ(iron().finalText->text, "Final Score: " + str(c.score));
    EXPECT_TRUE(shown("winButton") && shown("winPar"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(t().store().getInt("level"), 2);  // written by `next`
  }
}

TEST(Clothes, NextWritesTheLevelThenLoadsByTheLevelReadAtCreation) {
  struct Case {
    int level, draw;
    const char* scene;
  };
  // Levels 1 and 2 follow the fixed list, later ones the draw, where both 0 and 2 lead to
  // "clothes". A draw of -1 leaves the random numbers unscripted.
  const Case cases[] = {{1, -1, "clothes2"}, {2, -1, "clothes"}, {3, 0, "clothes"},
                        {3, 1, "clothes2"},  {4, 2, "clothes"},  {0, -1, ""}};
  for (const Case& c : cases) {
    TestWorld t;
    t.followSceneLoads(false);
    t.store().setInt("level", c.level);
    ASSERT_TRUE(t.load("clothes2"));
    t.step();
    if (c.draw >= 0) Random::scriptInts({c.draw});
    t.findComponent<playerClothes>()->next();
    t.step();
    EXPECT_EQ(t.requestedScene(), c.scene) << "level " << c.level;
    // The store gets the raised level although the scene was chosen by the old one.
    EXPECT_EQ(t.store().getInt("level"), c.level + 1);
  }
}

class ClothesPlay : public ClothesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClothesPlay, StacksTheClothesIronsTheSpotsAndWins) {
  open(GetParam(), 1);
  ASSERT_TRUE(t().click(*player->beginButton));
  auto* stick = player->joystick.get();
  // Taken once at the start, so that a pickup taken stays the target until it is passed.
  std::vector<GameObject*> clothes;
  std::vector<GameObject*> spots;
  // Sorts the shared tag into garments for the first half of the run and spots for the second.
  for (GameObject* g : tagged("good")) (g->get<clothesClothes>() ? clothes : spots).push_back(g);
  ASSERT_TRUE(t().stepUntil(
      [&] {
        // One joystick serves both halves: the runner until its finish, then the iron.
        if (!player->finished) {
          stick->setAxes(steerFor(clothes, 0.8f));
        } else {
          // The iron steers for the spots ahead of it on the board.
          Transform& at = player->iron->transform();
          // Starting from the iron's own x means that with no spot left ahead the stick stays
          // centred.
          float target = at.position().x;
          float nearest = 1e9f;
          for (GameObject* g : spots) {
            vec3 p = g->transform().position();
            // The 0.3 keeps a spot as the target until the iron is a little past it, so it does
            // not swerve away while still crossing.
            if (p.z > at.position().z - 0.3f && p.z < nearest) {
              nearest = p.z;
              target = p.x;
            }
          }
          // Steers in proportion to the distance, with full deflection from 0.25 units on.
          stick->setAxes({std::clamp((target - at.position().x) * 4, -1.0f, 1.0f), 0});
        }
        // Only the iron's finish stops time, so the loop runs through the runner's finish and the
        // delay after it.
        return Time::timeScale() == 0;
      },
      40));
  EXPECT_GE(player->clotchesCount, 8);
  EXPECT_GE(iron().bonus, 5);
  EXPECT_TRUE(shown("winButton"));
  clickIn("winButton");
  t().step();
  EXPECT_EQ(t().store().getInt("level"), 2);
  // Level 1 leads to "clothes2" from either track, even when that is the one just played.
  EXPECT_EQ(t().requestedScene(), "clothes2");
  EXPECT_EQ(t().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, ClothesPlay, ::testing::Values("clothes", "clothes2"));

}  // namespace
