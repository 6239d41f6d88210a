/*
 * Fills a world with one fixed scene of meshes, sprites, text, particles and UI, placed so that a
 * screenshot can be judged by sampling known regions. The label box and the colours the checker
 * compares against come from SmokeLayout; the other values are literals here. World objects are
 * set up first, then the canvas and its elements, with each parent made before its children.
 */
#include "platform/render/gl/smoke_scene.h"

#include "platform/core/engine.h"
#include "platform/physics/particle_system.h"
#include "platform/render/blend_shapes.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"

namespace engine {

void buildRenderSmoke(World& w) {
  using L = SmokeLayout;
  // Shared by the cube and the camera's aim, which keeps the cube in the middle of the picture,
  // where the checker wants over 90% of a small square in the cube's colour.
  const vec3 cubeAt{0, 1, 0};
  auto& camera = w.create("camera").at({0, 3, -6});
  camera.transform().lookAt(cubeAt);
  camera.add<Camera>();
  w.create("sun").rotated({50, -30, 0}).add<Light>();

  w.create("ground").add<MeshRenderer>(Mesh::plane, makeMaterial("ground", {0.35f, 0.55f, 0.35f, 1}));
  w.create("cube")
      .at(cubeAt)
      .scaled(1.5f)
      .rotated({0, 20, 0})
      .add<MeshRenderer>(Mesh::cube, makeMaterial("red", L::kCubeColour));
  w.create("sphere").at({-2.2f, 0.5f, 1}).add<MeshRenderer>(Mesh::sphere, makeMaterial("blue", {0.2f, 0.4f, 0.95f, 1}));
  auto& banded = w.create("cylinder").at({2.2f, 1, 1.5f});
  auto& bands = banded.add<MeshRenderer>(Mesh::cylinder, makeMaterial("yellow", {0.95f, 0.85f, 0.2f, 1}));
  bands.sharedMaterials.push_back(makeMaterial("white", {1, 1, 1, 1}));

  auto& walker = w.create("walker").at({-1.3f, 0, 3});
  walker.add<Animator>().setController(makeController("walk", Motion::walk));
  auto& body = w.create("body", &walker).atLocal({0, 1, 0});
  body.add<MeshRenderer>(Mesh::capsule, makeMaterial("purple", {0.6f, 0.3f, 0.8f, 1}));
  body.add<BlendShapes>().setWeight(0, 60);

  w.create("sign").at({1.4f, 2.6f, 2}).add<SpriteRenderer>("", Colour{1, 0.55f, 0.1f, 1});
  w.create("caption").at({0, 2.4f, 0}).add<TextMesh>().text = "3D";
  auto& glass = w.create("glass").at({-0.9f, 0.6f, -1.8f}).scaled(0.5f);
  glass.add<MeshRenderer>(Mesh::sphere, makeMaterial("glass", {0.8f, 0.9f, 1, 0.4f}));

  auto& sparks = w.create("sparks").at({-1.2f, 3.3f, 0}).add<ParticleSystem>();
  // One burst, no steady emission and a long lifetime: the sparks should still be there when the
  // shot is taken, in the upper left quarter the checker counts.
  sparks.looping = false;
  sparks.emissionRate = 0;
  sparks.bursts = {{0, 60}};
  sparks.shape = ParticleSystem::Shape::sphere;
  sparks.startSpeed = 1.5f;
  sparks.startLifetime = 30;
  sparks.startSize = 0.15f;
  sparks.startColour = L::kParticleColour;

  auto& canvas = w.create("canvas");
  canvas.add<Canvas>();
  vec2 labelSize = L::kLabelMax - L::kLabelMin;
  // The offset is measured from the centre of the reference canvas: the label box's centre (540,
  // 1780) less (540, 960) gives (0, 820), with a size of 900 x 200.
  auto& panel = createPinnedElement(canvas, "panel",
                                    (L::kLabelMin + L::kLabelMax) * 0.5f - Canvas::kReferenceSize * 0.5f, labelSize);
  auto& image = panel.add<Image>();
  image.sprite = "rounded";
  image.colour = L::kPanelColour;
  auto& label = createElement(panel, "label", vec2(0), labelSize);
  auto& text = label.add<Text>();
  text.text = "SMOKE 42";
  text.fontSize = 120;
  text.bold = true;
  text.colour = L::kLabelColour;

  auto& bar = createPinnedElement(canvas, "bar", {0, -800}, {800, 60});
  bar.add<Slider>().setValue(0.6f);
  auto& round = createPinnedElement(canvas, "round", {380, -650}, {160, 160});
  round.add<Image>().sprite = "circle";
  round.add<Button>();
}

}  // namespace engine
