// Frame time of a busy scene in a real window: 2,000 primitives under a full interface,
// at the default portrait size. Run in a virtual display with the software rasterizer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/default/bench_render
// Skips itself when no display is available.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/physics/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/window.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

constexpr int kPrimitives = 2000;

// Spins a share of the primitives so transforms change every frame, as in play.
class Spinner : public Behaviour {
 public:
  void update() override { transform().rotate({0, 90 * Time::deltaTime(), 0}); }
};

// Round primitives, or cubes only: the software rasterizer's cost grows with vertices.
void buildBusyScene(World& w, bool cubesOnly) {
  auto& camera = w.create("camera").at({0, 14, -22});
  camera.transform().lookAt({0, 0, 6});
  camera.add<Camera>();
  w.create("sun").rotated({50, -30, 0}).add<Light>();
  w.create("ground").scaled(6.0f).add<MeshRenderer>(Mesh::plane, makeMaterial("ground", {0.4f, 0.6f, 0.4f, 1}));

  const MaterialRef materials[] = {
      makeMaterial("red", {0.9f, 0.2f, 0.2f, 1}), makeMaterial("blue", {0.2f, 0.4f, 0.9f, 1}),
      makeMaterial("yellow", {0.95f, 0.85f, 0.2f, 1}), makeMaterial("white", {0.95f, 0.95f, 0.95f, 1})};
  const Mesh mixed[] = {Mesh::cube, Mesh::sphere, Mesh::cylinder, Mesh::capsule};
  const Mesh cubes[] = {Mesh::cube, Mesh::cube, Mesh::cube, Mesh::cube};
  const Mesh* meshes = cubesOnly ? cubes : mixed;
  const int side = 45;  // 45 x 45 > 2,000
  for (int i = 0; i < kPrimitives; ++i) {
    int x = i % side, z = i / side;
    auto& o = w.create("p" + std::to_string(i)).at({(x - side / 2) * 0.9f, 0.4f, z * 0.9f - 8}).scaled(0.4f);
    o.add<MeshRenderer>(meshes[i % 4], materials[(i / 4) % 4]);
    if (i % 5 == 0) o.add<Spinner>();
  }
  auto& sparks = w.create("sparks").at({0, 3, 4}).add<ParticleSystem>();
  sparks.emissionRate = 100;
  sparks.startLifetime = 2;
  sparks.startSize = 0.3f;
  sparks.startColour = {1, 0.8f, 0.2f, 1};

  // A game's interface: top bar with counters, a level label, a row of upgrade buttons,
  // a progress slider and a panel of text.
  auto& canvas = w.create("canvas");
  canvas.add<Canvas>();
  auto panel = [&](GameObject& parent, const char* name, vec2 at, vec2 size, Colour c,
                   const char* sprite = "rounded") -> GameObject& {
    auto& e = createElement(parent, name, at, size);
    auto& image = e.add<Image>();
    image.sprite = sprite;
    image.colour = c;
    return e;
  };
  auto label = [&](GameObject& parent, const std::string& text, vec2 at, vec2 size, float fontSize) {
    auto& t = createElement(parent, "label", at, size).add<Text>();
    t.text = text;
    t.colour = {1, 1, 1, 1};
    t.fontSize = fontSize;
    t.bold = true;
  };
  auto& top = panel(canvas, "top", {0, 870}, {1040, 140}, {0, 0, 0, 0.5f});
  label(top, "LEVEL 12", {-300, 0}, {400, 120}, 70);
  label(top, "$ 98765", {300, 0}, {400, 120}, 70);
  for (int i = 0; i < 4; ++i) {
    auto& button =
        panel(canvas, "upgrade", {-390 + 260.0f * static_cast<float>(i), -760}, {240, 240}, {0.2f, 0.6f, 1, 1});
    button.add<Button>();
    label(button, "SPEED", {0, 50}, {220, 60}, 40);
    label(button, "$ " + std::to_string(150 * (i + 1)), {0, -50}, {220, 60}, 50);
    panel(button, "icon", {0, 0}, {60, 60}, {1, 1, 1, 1}, "circle");
  }
  auto& bar = createElement(canvas, "progress", {0, 700}, {900, 50});
  bar.add<Slider>().setValue(0.4f);
  auto& info = panel(canvas, "info", {0, 300}, {900, 400}, {1, 1, 1, 0.85f});
  for (int i = 0; i < 6; ++i)
    label(info, "Tap to collect the harvest " + std::to_string(i), {0, 150 - 60.0f * static_cast<float>(i)}, {860, 60},
          44);
}

void BM_BusySceneFrame(benchmark::State& state) {
  WindowOptions options;
  options.vsync = false;
  options.title = "render benchmark";
  int status = 0;
  std::string message;
  auto window = GameWindow::open(options, status, message);
  if (!window) {
    state.SkipWithError(message.c_str());
    return;
  }
  Store store;
  World world(store);
  world.makeCurrent();
  world.setScreenSize(window->size());
  const bool cubesOnly = state.range(0) != 0;
  world.loadSceneNow("render benchmark", [cubesOnly](World& w) { buildBusyScene(w, cubesOnly); });
  // The first frames bake font atlases and size the buffers.
  for (int i = 0; i < 10; ++i) {
    world.frame(1.0f / 60.0f);
    window->draw(world);
  }
  glFinish();
  for (auto _ : state) {
    window->pump(world);
    world.frame(1.0f / 60.0f);
    window->draw(world);
    glFinish();
  }
  state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  state.counters["primitives"] = kPrimitives;
}
BENCHMARK(BM_BusySceneFrame)->ArgName("cubesOnly")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
