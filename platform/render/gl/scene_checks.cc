// Pixel checks of real scenes, driven as in the headless tests and drawn by the OpenGL
// renderer off screen. Run in a virtual display by window_test.sh; the frames it looked at
// are written as PNG files into the folder named by the first argument, for a person to see.
// (A .cc file, so the window library's source glob leaves it out.)
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/gl/window.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/test_world.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

std::string gOutput;  // where the frames go; none when empty

struct Frame {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // rows from the bottom up, as the engine counts pixels
  bool inside(vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
  vec3 at(vec2 p) const {
    const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(width) + static_cast<size_t>(p.x)) * 3;
    return vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
  }
};

class SceneChecks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WindowOptions options;
    options.width = 270;  // frames are drawn off screen at their own size
    options.height = 480;
    options.title = "scene checks";
    int status = 0;
    std::string message;
    window_ = GameWindow::open(options, status, message);
    if (!window_) failure_ = message;
  }
  static void TearDownTestSuite() { window_.reset(); }
  void SetUp() override {
    if (!window_) FAIL() << "no window: " << failure_;
  }

  // The world as it is now, on a window of this size.
  Frame capture(World& world, vec2 size, const std::string& name) {
    Frame f;
    f.width = static_cast<int>(size.x);
    f.height = static_cast<int>(size.y);
    world.setScreenSize(size);
    world.renderServices();
    EXPECT_TRUE(window_->renderer().capture(world, f.width, f.height, f.rgb));
    if (!gOutput.empty()) {
      stbi_flip_vertically_on_write(1);
      std::string path = gOutput + "/" + name + ".png";
      stbi_write_png(path.c_str(), f.width, f.height, 3, f.rgb.data(), f.width * 3);
    }
    return f;
  }

  static std::unique_ptr<GameWindow> window_;
  static std::string failure_;
};

std::unique_ptr<GameWindow> SceneChecks::window_;
std::string SceneChecks::failure_;

// Grey: what the chequered finish strip and the track look like, unlike the coloured ring.
bool grey(vec3 px) {
  const float hi = std::max({px.r, px.g, px.b}), lo = std::min({px.r, px.g, px.b});
  return hi - lo < 0.25f * std::max(hi, 0.05f);
}

// The vortex hole runs onto the chequered finish strip and wins there. Its coloured ring lies
// on the strip's tiles, level with their tops, and must cover them in every frame; the lane
// marks lying on the track behind it must not show as dotted seams.
TEST_F(SceneChecks, TheHoleCoversTheFinishStripAndLeavesNoSeams) {
  TestWorld t;
  ASSERT_TRUE(t.load("vortex dash"));
  t.followSceneLoads(false);
  t.step();
  GameObject* runner = t.find("runner");
  GameObject* ring = t.find("propeller");
  GameObject* finish = t.find("Finish");
  ASSERT_TRUE(runner && ring && finish);
  runner->transform().setPosition(finish->transform().position() - vec3(0, 0, 1.5f));
  for (int shot = 0; shot < 8; ++shot) {
    SCOPED_TRACE(testing::Message() << "frame " << shot);
    t.step(6);
    Frame f = capture(t.world(), {540, 1170}, "vortex ring " + std::to_string(shot));
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    auto pixel = [&](vec3 world, vec3& out) {
      const vec2 p(camera->worldToScreenPoint(world));
      if (!f.inside(p)) return false;
      out = f.at(p);
      return true;
    };
    // The ring's top, outside the dark disc of the hole and inside its outer edge.
    const vec3 centre = ring->transform().position() + vec3(0, 0.01f, 0);
    int samples = 0, showing = 0;
    vec3 px;
    for (float radius = 0.95f; radius <= 1.1f; radius += 0.05f)
      for (int step = 0; step < 120; ++step) {
        const float a = glm::radians(3.0f * static_cast<float>(step));
        if (!pixel(centre + vec3(radius * std::cos(a), 0, radius * std::sin(a)), px)) continue;
        ++samples;
        if (grey(px)) ++showing;
      }
    EXPECT_GT(samples, 300);
    EXPECT_EQ(showing, 0) << "of " << samples << " points on the ring, these show the strip or track below it";

    // The track behind the hole, lane marks included, every pixel in one even colour.
    const vec3 behind = runner->transform().position() - vec3(0, 0, 1.5f);
    const vec2 from(camera->worldToScreenPoint(behind + vec3(-2.5f, 0, -3))),
        to(camera->worldToScreenPoint(behind + vec3(2.5f, 0, 0)));
    std::vector<vec3> track;
    for (int y = std::max(0, static_cast<int>(from.y)); y < std::min(f.height, static_cast<int>(to.y)); ++y)
      for (int x = std::max(0, static_cast<int>(from.x)); x < std::min(f.width, static_cast<int>(to.x)); ++x)
        if (vec3 p = f.at(vec2(x, y)); grey(p)) track.push_back(p);
    ASSERT_GT(track.size(), 2000u);
    const vec3 plain = track[track.size() / 2];
    const auto seams = std::count_if(track.begin(), track.end(), [&](vec3 p) { return glm::length(p - plain) > 0.1f; });
    EXPECT_EQ(seams, 0) << "of " << track.size() << " pixels of the track, these differ from its colour";
  }
}

// The win panels' titles at their longest: a four-digit score and "Level Complete!". Shrunk
// to fit, their letters keep clear of the panels' edges.
TEST_F(SceneChecks, WinTextsKeepClearOfTheirPanelsEdges) {
  struct Case {
    const char* scene;
    const char* panel;  // its first child is the title
    const char* text;
  };
  const Case cases[] = {{"pizza", "winButton", "You earned $2060"}, {"boat", "win menu", "Level Complete!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    TestWorld t;
    ASSERT_TRUE(t.load(c.scene));
    t.followSceneLoads(false);
    t.step();
    GameObject* panel = t.findAny(c.panel);
    ASSERT_TRUE(panel && !panel->transform().children().empty());
    GameObject& title = panel->transform().children().front()->gameObject();
    ASSERT_NE(title.get<Text>(), nullptr);
    title.get<Text>()->text = c.text;
    panel->setActive(true);
    t.step();
    const vec2 screen{540, 1170};
    Frame f = capture(t.world(), screen, std::string(c.scene) + " win text");
    const Rect box = screenRect(*panel), line = screenRect(title);
    int left = f.width, right = -1, letters = 0;
    for (int y = std::max(0, static_cast<int>(line.min.y)); y < std::min(f.height, static_cast<int>(line.max.y)); ++y)
      for (int x = std::max(0, static_cast<int>(box.min.x)); x < std::min(f.width, static_cast<int>(box.max.x)); ++x)
        if (glm::all(glm::greaterThan(f.at(vec2(x, y)), vec3(0.85f)))) {
          left = std::min(left, x);
          right = std::max(right, x);
          ++letters;
        }
    ASSERT_GT(letters, 500) << "no text drawn";
    const float clear = 30 * Canvas::scaleFor(screen);  // canvas units to pixels
    EXPECT_GE(static_cast<float>(left) - box.min.x, clear) << "the text reaches the panel's left edge";
    EXPECT_GE(box.max.x - static_cast<float>(right + 1), clear) << "the text reaches the panel's right edge";
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc > 1) gOutput = argv[1];
  return RUN_ALL_TESTS();
}
