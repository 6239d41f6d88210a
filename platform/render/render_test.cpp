/*
 * Checks the way from built-in meshes and world objects to triangles on a screen, without a GPU.
 * The projector tests build a mesh, take a view from a short-lived camera world, run the projector
 * into plain arrays, and compare the output with the same formulas worked out again here. The
 * other tests build a small world, change it or step it, then read the camera or collect the draw
 * list afresh. Each test owns its world, and pointers caught while building one are good only
 * while that world lives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/render/blend_shapes.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/follow_camera.h"
#include "platform/render/mesh_batch.h"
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

// Collects a fresh list on each call, so a test sees changes made since the last call without
// stepping the world.
std::vector<MeshDraw> draws(World& w) {
  std::vector<MeshDraw> out;
  collectMeshDraws(w, out);
  return out;
}

// glm matrices are column-major: the fourth column is where the model's own origin lands.
vec3 translation(const mat4& m) { return vec3(m[3]); }

// A camera at `from` looking at the origin over a 540 x 960 screen, with a light.
MeshView viewFrom(vec3 from) {
  // This world ends with the function, and the camera with it, so both matrices have to be worked
  // out into the view before returning.
  TestWorld t;
  t.world().setScreenSize({540, 960});
  Camera* cam = nullptr;
  t.build([&](World& w) {
    auto& o = w.create("camera").at(from);
    o.transform().lookAt({0, 0, 0});
    cam = &o.add<Camera>();
  });
  MeshView v;
  // Applied right to left: world to camera space, then to clip space.
  v.viewProjection = cam->projectionMatrix() * cam->viewMatrix();
  v.viewport = {540, 960};
  // Unit length matters: the lighting test takes its dot product with a unit normal as the diffuse
  // share.
  v.toLight = glm::normalize(vec3(0.3f, 1, -0.5f));
  v.lightColour = {1, 0.9f, 0.8f};
  v.ambient = {0.2f, 0.25f, 0.3f};
  return v;
}

// Holds both kinds of draw. For a plain one only `v` of each vertex is filled in, and the band
// values mean nothing.
struct ProjectedDraw {
  std::vector<ShapedVertex> vertices;
  std::vector<uint32_t> indices;
};

// Projects one draw, as the renderer does, at `base` in its streams.
ProjectedDraw project(const MeshData& mesh, const MeshDraw& d, const MeshView& view, bool shaped = false,
                      uint32_t base = 0) {
  // The projector writes through bare pointers, so both arrays are first made large enough for the
  // whole mesh, then cut to the counts it reports.
  ProjectedDraw out;
  out.vertices.resize(mesh.vertices.size());
  out.indices.resize(mesh.indices.size());
  MeshProjector projector;
  Projected n;
  if (shaped) {
    n = projector.projectShaped(mesh, d, view, {out.vertices.data(), base, out.indices.data()});
  } else {
    // A plain draw writes a smaller vertex type, so it needs an array of its own before being
    // copied into the shared form.
    std::vector<ProjectedVertex> plain(mesh.vertices.size());
    // `base` only shifts the numbers in the indices, not the place written to: with base 100,
    // index 100 means element 0 of this array.
    n = projector.project(mesh, d, view, {plain.data(), base, out.indices.data()});
    for (size_t i = 0; i < n.vertices; ++i) out.vertices[i].v = plain[i];
  }
  out.vertices.resize(n.vertices);
  out.indices.resize(n.indices);
  return out;
}

// Maps -1..1 after the divide to 0..viewport with y still growing upwards: x / w = -0.5 on a
// 540-wide screen gives (−0.5 + 1) * 0.5 * 540 = 135. Needs w above zero to mean anything.
vec2 toWindow(vec4 clip, vec2 viewport) { return (vec2(clip) / clip.w + 1.0f) * 0.5f * viewport; }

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
      // Mesh value in the tens, detail level in the units: 23 is level 3 of the mesh numbered 2.
      SCOPED_TRACE(static_cast<int>(c.mesh) * 10 + detail);
      MeshData m = buildPrimitive(c.mesh, detail);
      ASSERT_EQ(m.indices.size() % 3, 0u);
      // Starts inside out, so the first vertex sets both corners of the box.
      vec3 lo(1e9f), hi(-1e9f);
      for (auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      }
      // The coarsest level, for things a few pixels across, has six sides around its axis
      // and a sphere three bands: as tall as documented, and across no less than
      // cos^2 30 degrees of it.
      if (detail + 1 < kDetailLevels) {
        // These levels have 20, 12 and 8 slices, multiples of four, so some vertices lie right on
        // the x and z axes and reach the full radius.
        expectNear(hi - lo, c.size, 1e-4f);
      } else {
        EXPECT_NEAR(hi.y - lo.y, c.size.y, 1e-4f);
        // With six slices the widest x is sin 60 degrees, 0.866 of the radius. A sphere's three
        // bands put its widest rings at latitude 30 degrees, another factor of 0.866, hence 0.75.
        for (int axis : {0, 2}) {
          EXPECT_LE(hi[axis] - lo[axis], c.size[axis] + 1e-4f);
          EXPECT_GE(hi[axis] - lo[axis], c.size[axis] * 0.75f - 1e-4f);
        }
      }
      int wrong = 0;
      for (size_t i = 0; i < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices.at(m.indices[i]);
        const MeshVertex& b = m.vertices.at(m.indices[i + 1]);
        const MeshVertex& d = m.vertices.at(m.indices[i + 2]);
        vec3 n = glm::cross(b.position - a.position, d.position - a.position);
        // Counts collapsed triangles and those wound inwards. The summed normals need no scaling,
        // since only the sign of the dot product is used.
        if (glm::length(n) < 1e-7f || glm::dot(n, a.normal + b.normal + d.normal) <= 0) ++wrong;
      }
      EXPECT_EQ(wrong, 0);
      // No tolerance here, so a radius that is not exact has to be rounded up: a cube's corner is
      // sqrt(0.75), about 0.86603, from the centre, and the constant is 0.8661.
      for (auto& v : m.vertices) EXPECT_LE(glm::length(v.position), boundingRadius(c.mesh));
    }
  }
}

TEST(PrimitiveMesh, WithoutTextureSeamsKeepsTheSurfaceFromFewerVertices) {
  // Looser than the 1e-5 per axis used for merging, so merged corners pass as equal and a pair
  // that narrowly missed merging is still caught below.
  auto same = [](vec3 a, vec3 b) { return glm::length(a - b) < 1e-4f; };
  // Relies on the mesh values running from 0 to kMeshKinds - 1 without gaps.
  for (int k = 0; k < kMeshKinds; ++k)
    for (int detail = 0; detail < kDetailLevels; ++detail) {
      SCOPED_TRACE(k * 10 + detail);
      const MeshData m = buildPrimitive(static_cast<Mesh>(k), detail);
      const MeshData w = withoutTextureSeams(m);
      // Merging renumbers corners but neither drops nor reorders them, so corner i of one mesh can
      // be held against corner i of the other.
      ASSERT_EQ(w.indices.size(), m.indices.size());
      for (size_t i = 0; i < m.indices.size(); ++i) {
        const MeshVertex &a = m.vertices[m.indices[i]], &b = w.vertices.at(w.indices[i]);
        EXPECT_TRUE(same(a.position, b.position) && same(a.normal, b.normal));
      }
      // Only round meshes repeat a point with the same normal, where the first and last slice
      // meet. At level 0 a cylinder goes from 82 vertices to 80, while a cube keeps its 24,
      // because the copies at a corner have different normals.
      const bool round = ringRadius(static_cast<Mesh>(k)) > 0;
      EXPECT_EQ(w.vertices.size() < m.vertices.size(), round);
      for (size_t i = 0; i < w.vertices.size(); ++i)
        for (size_t j = i + 1; j < w.vertices.size(); ++j)
          EXPECT_FALSE(same(w.vertices[i].position, w.vertices[j].position) &&
                       same(w.vertices[i].normal, w.vertices[j].normal));
    }
}

// Each projected vertex is one of the mesh's, seen through the camera and lit by the
// inverse transpose of the model, as a shader would.
TEST(RenderProjector, VerticesAreTheMeshSeenThroughTheCameraAndLit) {
  struct Case {
    Mesh mesh;
    mat4 model;
    bool unlit;
  };
  const mat4 turned = glm::mat4_cast(euler(20, 35, -10));
  const Case cases[] = {
      {Mesh::cube, glm::translate(mat4(1), vec3(0.3f, 0.2f, 0)) * turned * glm::scale(mat4(1), vec3(1.5f)), false},
      // Stretched along the world's axes after turning: skewed in its own.
      {Mesh::sphere, glm::scale(mat4(1), vec3(0.5f, 2, 1.2f)) * turned, false},
      {Mesh::plane, glm::mat4_cast(euler(200, 0, 0)) * glm::scale(mat4(1), vec3(0.1f)), false},
      {Mesh::quad, turned, true},
  };
  const MeshView view = viewFrom({2, 3, -6});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mesh));
    MeshDraw d;
    d.mesh = c.mesh;
    d.model = c.model;
    d.colour = {0.8f, 0.5f, 0.3f, 0.7f};
    d.unlit = c.unlit;
    const MeshData mesh = buildPrimitive(c.mesh, 0);
    // A base other than zero shows that the indices are shifted by it.
    const ProjectedDraw out = project(mesh, d, view, false, 100);
    ASSERT_FALSE(out.indices.empty());
    // Keeps normals square to a stretched surface. Under the scale (0.5, 2, 1.2) alone, the normal
    // (1, 1, 0) turns toward (2, 0.5, 0), where the model matrix would give (0.5, 2, 0).
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(c.model)));
    for (const ShapedVertex& s : out.vertices) {
      const ProjectedVertex& p = s.v;
      // Unused vertices are left out of the output, so positions in the two lists don't correspond
      // and the source vertex has to be searched for.
      bool found = false;
      for (const MeshVertex& v : mesh.vertices) {
        vec4 clip = view.viewProjection * c.model * vec4(v.position, 1);
        // The clip tolerance grows with the size of the value, as float error does. Passing this
        // test is not yet a match: copies at a cube's corner can share place and texture point and
        // differ only in light, so the search goes on until the colour fits too.
        if (glm::length(clip - p.clip) > 1e-4f * glm::length(clip) || glm::length(v.uv - p.uv) > 1e-6f) continue;
        float facing = glm::dot(glm::normalize(normals * v.normal), view.toLight);
        // A facing of -0.4 lights a two-sided mesh by 0.4 and any other by 0.
        float diffuse = twoSided(c.mesh) ? std::abs(facing) : std::max(facing, 0.0f);
        vec3 rgb = vec3(0.8f, 0.5f, 0.3f) * (c.unlit ? vec3(1) : view.ambient + view.lightColour * diffuse);
        if (glm::length(vec4(rgb, 0.7f) - p.colour) < 1e-4f) found = true;
      }
      EXPECT_TRUE(found);
    }
    // Only used vertices are written, each used, and numbered from the base.
    std::vector<bool> used(out.vertices.size());
    for (uint32_t i : out.indices) {
      // Must hold before the subtraction below, which would wrap round on an unsigned index under
      // 100.
      ASSERT_GE(i, 100u);
      ASSERT_LT(i - 100, out.vertices.size());
      used[i - 100] = true;
    }
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
  }
}

TEST(RenderProjector, KeepsOnlyTheTrianglesThatCanShow) {
  struct Case {
    const char* what;
    Mesh mesh;
    vec3 camera;
    mat4 model;
    size_t triangles;  // kept; SIZE_MAX for some, not all
  };
  // A marker no real triangle count can reach.
  constexpr size_t kSome = SIZE_MAX;
  // The tiny cube covers a fraction of a pixel about (270, 480), a corner where four pixels meet,
  // so it touches no pixel centre. The last cube is centred on the camera itself. The plane is
  // two-sided, so it keeps both triangles from below.
  const Case cases[] = {
      {"three faces of a cube", Mesh::cube, {3, 3, -5}, mat4(1), 6},
      {"one face, head on", Mesh::cube, {0, 0, -5}, mat4(1), 2},
      {"a plane from below", Mesh::plane, {0, -3, -5}, glm::scale(mat4(1), vec3(0.1f)), 2},
      {"the near half of a sphere", Mesh::sphere, {0, 1, -4}, mat4(1), kSome},
      {"off the screen", Mesh::cube, {0, 0, -5}, glm::translate(mat4(1), vec3(40, 0, 0)), 0},
      {"between pixel centres", Mesh::cube, {0, 0, -5}, glm::scale(mat4(1), vec3(0.001f)), 0},
      {"reaching behind the camera", Mesh::cube, {0, 0, -5}, glm::translate(mat4(1), vec3(0, 0, -5)), kSome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MeshView view = viewFrom(c.camera);
    MeshDraw d;
    d.mesh = c.mesh;
    d.model = c.model;
    const MeshData mesh = buildPrimitive(c.mesh, 0);
    const ProjectedDraw out = project(mesh, d, view);
    const size_t kept = out.indices.size() / 3;
    if (c.triangles == kSome) {
      EXPECT_GT(kept, 0u);
      EXPECT_LT(kept, mesh.indices.size() / 3);
    } else {
      EXPECT_EQ(kept, c.triangles);
    }
    // Those wholly in front of the camera face it: clockwise in the window.
    for (size_t t = 0; t < out.indices.size(); t += 3) {
      vec4 a = out.vertices[out.indices[t]].v.clip, b = out.vertices[out.indices[t + 1]].v.clip,
           e = out.vertices[out.indices[t + 2]].v.clip;
      // Dividing by a w of zero or less gives no usable window point, and a two-sided mesh may
      // show either winding.
      if (a.w <= 0 || b.w <= 0 || e.w <= 0 || twoSided(c.mesh)) continue;
      vec2 wa = toWindow(a, view.viewport), ab = toWindow(b, view.viewport) - wa, ae = toWindow(e, view.viewport) - wa;
      // Twice the signed area, negative for clockwise with y up: corners (0, 0), (0, 1), (1, 1)
      // give 0 * 1 - 1 * 1 = -1.
      EXPECT_LT(ab.x * ae.y - ab.y * ae.x, 0);
    }
  }
}

TEST(RenderProjector, ShapedDrawsDeformAndKeepTheirBand) {
  const MeshView view = viewFrom({1, 2, -6});
  MeshDraw d;
  d.mesh = Mesh::capsule;
  d.bulge = 0.5f;
  d.swell = 0.2f;
  d.bandFrom = -1;
  d.bandTo = 0;
  // Makes sure these settings really call for the shaped path before testing it.
  ASSERT_TRUE(isShaped(d));
  const MeshData mesh = buildPrimitive(Mesh::capsule, 0);
  const ProjectedDraw out = project(mesh, d, view, true);
  ASSERT_FALSE(out.indices.empty());
  for (const ShapedVertex& s : out.vertices) {
    EXPECT_EQ(s.bandRange, vec2(-1, 0));
    bool found = false;
    for (const MeshVertex& v : mesh.vertices) {
      float t = v.position.y / mesh.halfExtent;
      // Bulge is strongest at the middle and swell at the bottom: t = 0 gives 1 + 0.5 + 0.1 = 1.6,
      // t = -1 gives 1.2, and the top, t = 1, stays at 1.
      float grow = 1 + 0.5f * (1 - t * t) + 0.2f * (0.5f - 0.5f * t);
      vec4 clip = view.viewProjection * vec4(v.position * vec3(grow, 1, grow), 1);
      // The band is the height before deforming, so a cut between materials stays put on the mesh
      // as it swells.
      if (glm::length(clip - s.v.clip) < 1e-4f * glm::length(clip) && std::abs(s.band - t) < 1e-6f) found = true;
    }
    EXPECT_TRUE(found);
  }
  // Without a cut the band is all of the mesh.
  d.bandTo = 1;
  d.bandFrom = -1;
  const ProjectedDraw whole = project(mesh, d, view, true);
  ASSERT_FALSE(whole.vertices.empty());
  // The range reaches past both ends, so points at exactly -1 or 1 are not left on its edge.
  EXPECT_LT(whole.vertices[0].bandRange.x, -1);
  EXPECT_GT(whole.vertices[0].bandRange.y, 1);
}

// A camera at (0, 5, -10), not turned, so it looks along +z, on a 1080 x 1920 screen whose middle
// is (540, 960).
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
  // Turned about two axes, so a mix-up between x, y and depth cannot cancel out.
  cam->transform().setEulerAngles({30, -20, 0});
  const vec3 points[] = {{0, 0, 0}, {2, 1, 3}, {-4, 6, -1}, {1, 0.5f, 20}};
  for (vec3 p : points) {
    vec3 s = cam->worldToScreenPoint(p);
    // Only a point in front of the camera can be found again from its screen position.
    ASSERT_GT(s.z, 0);
    expectNear(cam->screenToWorldPoint(s), p, 2e-3f);
    Ray r = cam->screenPointToRay(vec2(s));
    // The cross product's length is zero only when the point lies on the ray's line.
    EXPECT_NEAR(glm::length(glm::cross(p - r.origin, r.direction)), 0.0f, 2e-3f);
  }
  // The ray starts on the near plane.
  EXPECT_NEAR(
      glm::dot(cam->screenPointToRay({10, 10}).origin - cam->transform().position(), cam->transform().forward()),
      cam->nearClip, 1e-4f);
}

TEST_F(CameraTest, DegenerateScreenAndClipValuesGiveFiniteResults) {
  // Taken as they are, these values would make the aspect ratio 0 / 0 and put the far plane behind
  // the near one.
  t.world().setScreenSize({0, 0});
  cam->nearClip = 0;
  cam->farClip = -5;
  vec3 s = cam->worldToScreenPoint({0, 5, 0});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
  EXPECT_TRUE(finite(cam->screenToWorldPoint({10, 10, 5})));
  mat4 p = cam->projectionMatrix();
  // One NaN or infinity carries through the sum, so a single check covers a whole column.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(p[i].x + p[i].y + p[i].z + p[i].w));
}

TEST(ActiveCamera, IsTheEnabledCameraShownLast) {
  TestWorld t;
  Camera *a = nullptr, *b = nullptr;
  t.build([&](World& w) {
    a = &w.create("a").add<Camera>();
    auto& bo = w.create("b");
    b = &bo.add<Camera>();
    // Added after the other camera but hidden from the start, so it doesn't count as shown until
    // it is activated below.
    bo.setActive(false);
  });
  EXPECT_EQ(Camera::main(), a);
  b->gameObject().setActive(true);
  EXPECT_EQ(Camera::main(), b);
  // Hiding and showing moves this camera to the end of the order, ahead of one that stayed
  // visible.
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
  // The child was never switched off itself, so showing its parent is enough. The renderer
  // disabled above still stays out, which makes two draws.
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
  // Both renderers share this one material, and its colour is read when draws are collected, so
  // one change reaches both.
  green->colour = {0, 0.5f, 0, 1};
  for (auto& d : draws(t.world())) EXPECT_EQ(d.colour, (Colour{0, 0.5f, 0, 1}));

  // A second slot splits the mesh into equal bands along -1..1, one draw each: -1 to 0 and 0 to 1.
  // With the other object's single draw that makes three.
  two->sharedMaterials.push_back(pink);
  auto d = draws(t.world());
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[1].colour, green->colour);
  EXPECT_EQ(d[2].colour, pink->colour);
  EXPECT_FLOAT_EQ(d[1].bandFrom, -1);
  EXPECT_FLOAT_EQ(d[1].bandTo, 0);
  EXPECT_FLOAT_EQ(d[2].bandFrom, 0);
  EXPECT_FLOAT_EQ(d[2].bandTo, 1);

  // Replaces the first slot only; the second stays.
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
  // Unknown names and indices out of range are ignored on writing, and read back as 0.
  shapes->setWeight("no such shape", 10);
  shapes->setWeight(-3, 10);
  EXPECT_FLOAT_EQ(shapes->weight(0), 250);
  EXPECT_FLOAT_EQ(shapes->weight("belly"), -40);
  EXPECT_FLOAT_EQ(shapes->weight(7), 0);
  auto d = draws(t.world());
  // A weight of 100 stands for 0.5, with no clamping either way: 250 gives 1.25 and -40 gives
  // -0.2.
  EXPECT_FLOAT_EQ(d[0].bulge, 1.25f);
  EXPECT_FLOAT_EQ(d[0].swell, -0.2f);
}

TEST(DrawList, AnimatorMovesTheDrawingNotTheTransform) {
  TestWorld t;
  Animator* animator = nullptr;
  auto walk = makeController("walk", Motion::walk);
  t.build([&](World& w) {
    auto& root = w.create("walker").at({3, 0, 0});
    // The animator sits on the parent and the mesh on its child, so the pose has to reach down the
    // hierarchy.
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

  // Takes effect on the next collection, with no step between.
  animator->setEnabled(false);
  expectNear(translation(draws(t.world())[0].model), {3, 1, 0});
}

TEST(MotionPose, EveryMotionButNoneIsVisible) {
  const Motion motions[] = {Motion::idle, Motion::walk, Motion::run,   Motion::punch, Motion::dance,
                            Motion::sit,  Motion::swim, Motion::carry, Motion::fall};
  for (Motion m : motions) {
    SCOPED_TRACE(static_cast<int>(m));
    bool moved = false;
    // Samples two seconds, because a motion may pass through its rest pose at any single moment.
    for (float time = 0; time < 2; time += 0.05f) {
      mat4 p = motionPose(m, time).matrix();
      for (int c = 0; c < 4; ++c)
        if (glm::length(p[c] - mat4(1)[c]) > 0.01f) moved = true;
    }
    EXPECT_TRUE(moved);
  }
  // Compared exactly: no motion has to give the identity itself, not something close.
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
  // Runs while the player is still at its start, where the offset is (1, 6, -7) - (1, 0, 1) = (0,
  // 6, -8).
  t.step();
  player->transform().setPosition({4, 2, 10});
  player->transform().setEulerAngles({0, 90, 0});
  t.step();
  // (4, 2, 10) + (0, 6, -8). Had the offset turned with the player's 90 degrees, the camera would
  // be at (-4, 8, 10).
  expectNear(camera->transform().position(), {4, 8, 2});
  expectNear(camera->transform().eulerAngles(), {40, 0, 0});
}
