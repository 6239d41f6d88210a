#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "platform/testing/test_world.h"
#include "platform/ui/font_metrics.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

// Every registered scene loads and runs ten seconds of game time headless with no error logged.
class AllScenes : public ::testing::TestWithParam<std::string> {};

TEST_P(AllScenes, RunsTenSecondsWithoutErrors) {
  if (GetParam().empty()) GTEST_SKIP() << "no scene is registered";
  TestWorld t;
  ASSERT_TRUE(t.load(GetParam()));
  // Scene changes the game makes on its own (a start-up redirect, a timed restart) are part of the run.
  t.seconds(10);
  EXPECT_EQ(t.errors(), 0) << "errors were logged while \"" << GetParam() << "\" ran";
}

// Every registered scene's screen interface, hidden parts included, on a 9:16 phone, a
// 9:19.5 phone and a 16:9 landscape window. Each element laid out inside the reference
// 1080 x 1920 window stays inside the window and keeps its place in its parent's rect (the
// screen for the outer ones): it keeps touching the edges it touches there, and keeps its
// distance to the edge of the outer third it lies in, or its offset from the middle.
struct Element {
  GameObject* object;
  Rect reference, parent;  // canvas units, on the 1080 x 1920 window
};

TEST_P(AllScenes, ElementsStayInsideTheScreenAndByTheirEdges) {
  if (GetParam().empty()) GTEST_SKIP() << "no scene is registered";
  TestWorld t;
  World& w = t.world();
  w.setScreenSize(Canvas::kReferenceSize);
  ASSERT_TRUE(t.load(GetParam()));
  t.step();

  const vec2 ref = Canvas::kReferenceSize;
  constexpr float kEdge = 0.5f;  // canvas units
  auto canvasUnits = [](const GameObject& o) {
    Rect s = screenRect(o);
    float scale = Canvas::scaleFor(o.world().screenSize());
    return Rect{s.min / scale, s.max / scale};
  };
  std::vector<Element> elements;
  for (auto& owned : w.objects()) {
    GameObject& o = *owned;
    const Canvas* canvas = canvasOf(o);
    if (!canvas || canvas->mode != Canvas::Mode::screen || &canvas->gameObject() == &o) continue;
    Rect r = canvasUnits(o);
    if (r.min.x < -kEdge || r.min.y < -kEdge || r.max.x > ref.x + kEdge || r.max.y > ref.y + kEdge) continue;
    elements.push_back({&o, r, canvasUnits(*o.parent())});
  }

  for (vec2 screen : {vec2(1080, 1920), vec2(540, 1170), vec2(1920, 1080)}) {
    w.setScreenSize(screen);
    for (const Element& e : elements) {
      SCOPED_TRACE(testing::Message() << "\"" << e.object->name() << "\" at " << screen.x << " x " << screen.y);
      const Rect s = screenRect(*e.object);
      EXPECT_TRUE(s.min.x >= -1 && s.min.y >= -1 && s.max.x <= screen.x + 1 && s.max.y <= screen.y + 1)
          << "outside the window: " << s.min.x << ", " << s.min.y << " to " << s.max.x << ", " << s.max.y;
      const Rect r = canvasUnits(*e.object), parent = canvasUnits(*e.object->parent());
      const Rect &was = e.reference, &wasIn = e.parent;
      for (int axis = 0; axis < 2; ++axis) {
        const char* side[2][2] = {{"left", "right"}, {"bottom", "top"}};
        const bool low = was.min[axis] <= wasIn.min[axis] + kEdge, high = was.max[axis] >= wasIn.max[axis] - kEdge;
        if (low) {
          EXPECT_NEAR(r.min[axis], parent.min[axis], 1) << "leaves the " << side[axis][0] << " edge";
        }
        if (high) {
          EXPECT_NEAR(r.max[axis], parent.max[axis], 1) << "leaves the " << side[axis][1] << " edge";
        }
        if (low || high) continue;
        const float centre = (was.centre()[axis] - wasIn.min[axis]) / wasIn.size()[axis];
        if (centre < 1.0f / 3) {
          EXPECT_NEAR(r.min[axis] - parent.min[axis], was.min[axis] - wasIn.min[axis], 1)
              << "drifts from the " << side[axis][0] << " edge";
        } else if (centre > 2.0f / 3) {
          EXPECT_NEAR(parent.max[axis] - r.max[axis], wasIn.max[axis] - was.max[axis], 1)
              << "drifts from the " << side[axis][1] << " edge";
        } else {
          EXPECT_NEAR(r.centre()[axis] - parent.centre()[axis], was.centre()[axis] - wasIn.centre()[axis], 1)
              << "drifts from the middle";
        }
      }
    }
  }
}

// Labels shrink to fit their rects but never below a readable size and never wrap: a line too
// long for its rect even then runs off it, and needs a line break of its own.
TEST_P(AllScenes, LabelsFitTheirRects) {
  if (GetParam().empty()) GTEST_SKIP() << "no scene is registered";
  if (!FontMetrics::shared().loaded()) GTEST_SKIP() << "the interface's font is not installed";
  TestWorld t;
  World& w = t.world();
  w.setScreenSize(Canvas::kReferenceSize);
  ASSERT_TRUE(t.load(GetParam()));
  t.step();
  const float scale = Canvas::scaleFor(w.screenSize());
  for (auto& owned : w.objects()) {
    const Text* label = owned->get<Text>();
    if (!label || label->text.empty() || !canvasOf(*owned)) continue;
    const Rect r = screenRect(*owned);
    const float room = (r.max.x - r.min.x) / scale;
    EXPECT_LE(FontMetrics::shared().width(label->text, label->fittedSize(), label->bold), room + 2)
        << "\"" << label->text << "\" runs off \"" << owned->name() << "\"";
  }
}

std::vector<std::string> scenes() {
  auto names = SceneRegistry::names();
  if (names.empty()) names.push_back("");  // keeps the suite instantiated before any game exists
  return names;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string out;
  for (char c : info.param) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out.empty() ? "none" : out + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Registered, AllScenes, ::testing::ValuesIn(scenes()), testName);

}  // namespace
