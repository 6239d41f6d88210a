#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/blend_shapes.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/follow_camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_pose.h"
#include "platform/render/primitive_mesh.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

void expectNear(vec3 a, vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

std::vector<MeshDraw> draws(World& w) {
  std::vector<MeshDraw> out;
  collectMeshDraws(w, out);
  return out;
}

vec3 translation(const mat4& m) { return vec3(m[3]); }

}  // namespace

TEST(PrimitiveMesh, EveryPrimitiveWindsOutwardWithTheDocumentedSize) {
  struct Case {
    Mesh mesh;
    vec3 size;
  };
  const Case cases[] = {{Mesh::cube, {1, 1, 1}},    {Mesh::sphere, {1, 1, 1}},  {Mesh::cylinder, {1, 2, 1}},
                        {Mesh::capsule, {1, 2, 1}}, {Mesh::plane, {10, 0, 10}}, {Mesh::quad, {1, 1, 0}}};
  for (const Case& c : cases) {
    for (int detail = 0; detail < kDetailLevels; ++detail) {
      SCOPED_TRACE(static_cast<int>(c.mesh) * 10 + detail);
      MeshData m = buildPrimitive(c.mesh, detail);
      ASSERT_EQ(m.indices.size() % 3, 0u);
      vec3 lo(1e9f), hi(-1e9f);
      for (auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      }
      expectNear(hi - lo, c.size, 1e-4f);
      int wrong = 0;
      for (size_t i = 0; i < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices.at(m.indices[i]);
        const MeshVertex& b = m.vertices.at(m.indices[i + 1]);
        const MeshVertex& d = m.vertices.at(m.indices[i + 2]);
        vec3 n = glm::cross(b.position - a.position, d.position - a.position);
        if (glm::length(n) < 1e-7f || glm::dot(n, a.normal + b.normal + d.normal) <= 0) ++wrong;
      }
      EXPECT_EQ(wrong, 0);
      for (auto& v : m.vertices) EXPECT_LE(glm::length(v.position), boundingRadius(c.mesh));
    }
  }
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.world().setScreenSize({1080, 1920});
    t.build([this](World& w) { cam = &w.create("camera").at({0, 5, -10}).add<Camera>(); });
  }
  TestWorld t;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, WorldToScreenFollowsTheAxesAndReportsDepth) {
  vec3 ahead = cam->transform().position() + vec3(0, 0, 7);
  expectNear(cam->worldToScreenPoint(ahead), {540, 960, 7});
  vec3 rightUp = cam->worldToScreenPoint(ahead + vec3(1, 1, 0));
  EXPECT_GT(rightUp.x, 540);
  EXPECT_GT(rightUp.y, 960);
  // Turned to face +x, a point along +x is straight ahead.
  cam->transform().setEulerAngles({0, 90, 0});
  expectNear(cam->worldToScreenPoint(cam->transform().position() + vec3(3, 0, 0)), {540, 960, 3});
}

TEST_F(CameraTest, ScreenToWorldAtADepthInvertsWorldToScreen) {
  cam->transform().setEulerAngles({30, -20, 0});
  const vec3 points[] = {{0, 0, 0}, {2, 1, 3}, {-4, 6, -1}, {1, 0.5f, 20}};
  for (vec3 p : points) {
    vec3 s = cam->worldToScreenPoint(p);
    ASSERT_GT(s.z, 0);
    expectNear(cam->screenToWorldPoint(s), p, 2e-3f);
    Ray r = cam->screenPointToRay(vec2(s));
    EXPECT_NEAR(glm::length(glm::cross(p - r.origin, r.direction)), 0.0f, 2e-3f);
  }
  // The ray starts on the near plane.
  EXPECT_NEAR(
      glm::dot(cam->screenPointToRay({10, 10}).origin - cam->transform().position(), cam->transform().forward()),
      cam->nearClip, 1e-4f);
}

TEST_F(CameraTest, DegenerateScreenAndClipValuesGiveFiniteResults) {
  t.world().setScreenSize({0, 0});
  cam->nearClip = 0;
  cam->farClip = -5;
  vec3 s = cam->worldToScreenPoint({0, 5, 0});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
  EXPECT_TRUE(finite(cam->screenToWorldPoint({10, 10, 5})));
  mat4 p = cam->projectionMatrix();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(p[i].x + p[i].y + p[i].z + p[i].w));
}

TEST(ActiveCamera, IsTheEnabledCameraShownLast) {
  TestWorld t;
  Camera *a = nullptr, *b = nullptr;
  t.build([&](World& w) {
    a = &w.create("a").add<Camera>();
    auto& bo = w.create("b");
    b = &bo.add<Camera>();
    bo.setActive(false);
  });
  EXPECT_EQ(Camera::main(), a);
  b->gameObject().setActive(true);
  EXPECT_EQ(Camera::main(), b);
  a->gameObject().setActive(false);
  a->gameObject().setActive(true);
  EXPECT_EQ(Camera::main(), a);
  a->setEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  b->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(DrawList, RendererFlagAndObjectActivityBothHide) {
  TestWorld t;
  auto red = makeMaterial("red", {1, 0, 0, 1});
  MeshRenderer *shown = nullptr, *off = nullptr, *hidden = nullptr;
  t.build([&](World& w) {
    shown = &w.create("shown").add<MeshRenderer>(Mesh::sphere, red);
    off = &w.create("off").add<MeshRenderer>(Mesh::cube, red);
    auto& parent = w.create("parent");
    hidden = &w.create("child", &parent).add<MeshRenderer>(Mesh::cube, red);
    parent.setActive(false);
  });
  off->setEnabled(false);
  auto d = draws(t.world());
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].mesh, Mesh::sphere);
  // The renderer's own flag survives hiding and showing its object.
  off->gameObject().setActive(false);
  off->gameObject().setActive(true);
  EXPECT_EQ(draws(t.world()).size(), 1u);
  hidden->gameObject().parent()->setActive(true);
  EXPECT_EQ(draws(t.world()).size(), 2u);
}

TEST(DrawList, SharedMaterialsAndSlots) {
  TestWorld t;
  auto green = makeMaterial("green", {0, 1, 0, 1});
  auto pink = makeMaterial("pink", {1, 0.4f, 0.7f, 1});
  MeshRenderer* two = nullptr;
  t.build([&](World& w) {
    w.create("one").add<MeshRenderer>(Mesh::cube, green);
    two = &w.create("two").add<MeshRenderer>(Mesh::cube, green);
  });
  green->colour = {0, 0.5f, 0, 1};
  for (auto& d : draws(t.world())) EXPECT_EQ(d.colour, (Colour{0, 0.5f, 0, 1}));

  two->sharedMaterials.push_back(pink);
  auto d = draws(t.world());
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[1].colour, green->colour);
  EXPECT_EQ(d[2].colour, pink->colour);
  EXPECT_FLOAT_EQ(d[1].bandFrom, -1);
  EXPECT_FLOAT_EQ(d[1].bandTo, 0);
  EXPECT_FLOAT_EQ(d[2].bandFrom, 0);
  EXPECT_FLOAT_EQ(d[2].bandTo, 1);

  two->setMaterial(pink);
  EXPECT_EQ(two->material(), pink);
  EXPECT_EQ(two->sharedMaterials.size(), 2u);
}

TEST(DrawList, BlendShapeWeightsDeformUnbounded) {
  TestWorld t;
  BlendShapes* shapes = nullptr;
  t.build([&](World& w) {
    auto& body = w.create("body");
    body.add<MeshRenderer>(Mesh::capsule);
    shapes = &body.add<BlendShapes>(std::vector<std::string>{"fat", "belly"});
  });
  EXPECT_EQ(draws(t.world())[0].bulge, 0);
  shapes->setWeight("fat", 250);
  shapes->setWeight(1, -40);
  shapes->setWeight("no such shape", 10);
  shapes->setWeight(-3, 10);
  EXPECT_FLOAT_EQ(shapes->weight(0), 250);
  EXPECT_FLOAT_EQ(shapes->weight("belly"), -40);
  EXPECT_FLOAT_EQ(shapes->weight(7), 0);
  auto d = draws(t.world());
  EXPECT_FLOAT_EQ(d[0].bulge, 1.25f);
  EXPECT_FLOAT_EQ(d[0].swell, -0.2f);
}

TEST(DrawList, AnimatorMovesTheDrawingNotTheTransform) {
  TestWorld t;
  Animator* animator = nullptr;
  auto walk = makeController("walk", Motion::walk);
  t.build([&](World& w) {
    auto& root = w.create("walker").at({3, 0, 0});
    animator = &root.add<Animator>();
    w.create("body", &root).atLocal({0, 1, 0}).add<MeshRenderer>(Mesh::capsule);
  });
  animator->setController(walk);
  std::vector<float> heights;
  for (int i = 0; i < 20; ++i) {
    t.step();
    heights.push_back(translation(draws(t.world())[0].model).y);
  }
  auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
  EXPECT_GT(*hi - *lo, 0.03f);
  expectNear(t.find("body")->transform().position(), {3, 1, 0});

  animator->setEnabled(false);
  expectNear(translation(draws(t.world())[0].model), {3, 1, 0});
}

TEST(MotionPose, EveryMotionButNoneIsVisible) {
  const Motion motions[] = {Motion::idle, Motion::walk, Motion::run,   Motion::punch, Motion::dance,
                            Motion::sit,  Motion::swim, Motion::carry, Motion::fall};
  for (Motion m : motions) {
    SCOPED_TRACE(static_cast<int>(m));
    bool moved = false;
    for (float time = 0; time < 2; time += 0.05f) {
      mat4 p = motionPose(m, time).matrix();
      for (int c = 0; c < 4; ++c)
        if (glm::length(p[c] - mat4(1)[c]) > 0.01f) moved = true;
    }
    EXPECT_TRUE(moved);
  }
  EXPECT_EQ(motionPose(Motion::none, 1).matrix(), mat4(1));
}

TEST(FollowCamera, KeepsTheStartOffsetWithoutTurning) {
  TestWorld t;
  GameObject* player = nullptr;
  GameObject* camera = nullptr;
  t.build([&](World& w) {
    player = &w.create("player").at({1, 0, 1});
    camera = &w.create("camera").at({1, 6, -7}).rotated({40, 0, 0});
    camera->add<FollowCamera>(*player);
  });
  t.step();
  player->transform().setPosition({4, 2, 10});
  player->transform().setEulerAngles({0, 90, 0});
  t.step();
  expectNear(camera->transform().position(), {4, 8, 2});
  expectNear(camera->transform().eulerAngles(), {40, 0, 0});
}
