/*
 * Drives the interface through whole world frames and checks layout, text fitting, pointer
 * routing, buttons, joystick, dragging and sliders. The fixture owns a world with one canvas;
 * build() fills it, touch() and lift() set the pointer state and run a frame, and the checks then
 * read elements, counters or the shared event log. Since the pointer is sampled once per frame,
 * each touch() is one step: the first begins a press and later ones move it.
 */
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/ui/font_metrics.h"

namespace engine {
namespace {

// Logs the pointer events it receives as "name:event".
class PointerLog : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  vec2 dragTotal{0};
  void onPointerDown(const PointerEvent&) override { note("down"); }
  void onBeginDrag(const PointerEvent&) override { note("begin"); }
  // The sum of the deltas shows whether movement was lost or counted twice between drag events.
  void onDrag(const PointerEvent& e) override {
    dragTotal += e.delta;
    note("drag");
  }
  void onEndDrag(const PointerEvent&) override { note("end"); }
  void onDrop(const PointerEvent& e) override { note("drop<-" + (e.dragged ? e.dragged->name() : "none")); }
  // Not pointer events: tests bind these three to a button's click, press and release, to tell
  // them from onPointerDown.
  void clicked() { note("click"); }
  void pressed() { note("press"); }
  void released() { note("release"); }

 private:
  void note(const std::string& what) {
    if (log) log->push_back(gameObject().name() + ":" + what);
  }
};

class Ui : public ::testing::Test {
 protected:
  Ui() { world.makeCurrent(); }

  // Loads a scene at once and points canvas at its new root, so a test may call it again for each
  // case. The elements are added inside the load callback.
  void build(const std::function<void(GameObject& canvas)>& f) {
    world.loadSceneNow("t", [&](World& w) {
      canvas = &w.create("canvas");
      canvas->add<Canvas>();
      f(*canvas);
    });
  }
  // The Image is what makes a panel take the pointer; a plain createElement() is passed through.
  GameObject& panel(GameObject& parent, const std::string& name, vec2 at, vec2 size) {
    GameObject& o = createElement(parent, name, at, size);
    o.add<Image>();
    return o;
  }
  PointerLog& logged(GameObject& o) {
    auto& p = o.add<PointerLog>();
    p.log = &log;
    return p;
  }
  // Without a lift() in between, a second call moves the held pointer instead of pressing again.
  // The frame is needed, as input only reaches the UiService when one runs.
  void touch(vec2 at) {
    world.input().setTouch(0, at);
    world.frame(1.f / 60);
  }
  void lift() {
    world.input().releaseTouch(0);
    world.frame(1.f / 60);
  }
  void tap(vec2 at) {
    touch(at);
    lift();
  }
  UiService& ui() { return world.service<UiService>(); }

  Store store;
  World world{store};
  GameObject* canvas = nullptr;
  std::vector<std::string> log;
};

// Screen (1080 x 1920 by default) equals canvas units, with the canvas centre at (540, 960).
constexpr vec2 kCentre{540, 960};

// Phones at 9:16 and 9:19.5, a landscape window, and windows with no area.
TEST_F(Ui, ScreenCanvasGrowsWithTheWindowsShape) {
  struct Case {
    vec2 screen;
    float scale;
    vec2 size;
  };
  const Case cases[] = {
      {{1080, 1920}, 1, {1080, 1920}},
      {{540, 960}, 0.5f, {1080, 1920}},
      {{540, 1170}, 0.5f, {1080, 2340}},            // taller: the reference width, grown in height
      {{1920, 1080}, 0.5625f, {3413.3333f, 1920}},  // landscape: the reference height, grown in width
      {{0, 0}, 0, {1080, 1920}},
      {{800, 0}, 0, {1080, 1920}},
      {{-10, 600}, 0, {1080, 1920}},
  };
  // For 540 x 1170 the width gives 540 / 1080 = 0.5 and the height 1170 / 1920 = 0.61; the smaller
  // is the scale, and the canvas height becomes 1170 / 0.5 = 2340.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    EXPECT_FLOAT_EQ(Canvas::scaleFor(c.screen), c.scale);
    vec2 size = Canvas::sizeFor(c.screen);
    EXPECT_FLOAT_EQ(size.x, c.size.x);
    EXPECT_FLOAT_EQ(size.y, c.size.y);
    if (c.scale > 0) {
      EXPECT_FLOAT_EQ(size.x * c.scale, c.screen.x);  // the canvas fills the window: no bars
      EXPECT_FLOAT_EQ(size.y * c.scale, c.screen.y);
    }
  }
}

// Elements laid out on the 1080 x 1920 reference, from the canvas centre, pinned by the
// preset: where each lies on a 9:16, a 9:19.5 and a 16:9 window (canvas units).
TEST_F(Ui, PinnedElementsKeepTheirEdgesOnEveryShape) {
  struct Case {
    const char* name;
    vec2 at, size;
    vec2 anchorMin, anchorMax;
  };
  // Positions count from the canvas centre. The coin counter spans x -520 to -320 and y 775 to
  // 905, which puts it 20 units from the left edge and 55 from the top, hence its expected anchors
  // (0, 1).
  const Case cases[] = {
      {"level text", {0, 820}, {900, 140}, {0.5f, 1}, {0.5f, 1}},
      {"start button", {0, -560}, {620, 190}, {0.5f, 0}, {0.5f, 0}},
      {"dialog", {0, 0}, {900, 800}, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {"coin counter", {-420, 840}, {200, 130}, {0, 1}, {0, 1}},
      {"fire button", {400, -800}, {240, 240}, {1, 0}, {1, 0}},
      {"tap area", {0, 0}, {1080, 1920}, {0, 0}, {1, 1}},
      {"bottom bar", {0, -900}, {1080, 120}, {0, 0}, {1, 0}},
  };
  std::vector<GameObject*> elements;
  build([&](GameObject& c) {
    // The elements are created once, on the default screen; the later screen sizes only lay them
    // out again, with the anchors the preset chose.
    for (const Case& e : cases) elements.push_back(&createPinnedElement(c, e.name, e.at, e.size));
  });
  const vec2 screens[] = {{1080, 1920}, {540, 1170}, {1920, 1080}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& e = cases[i];
    SCOPED_TRACE(e.name);
    const RectTransform& rt = *elements[i]->get<RectTransform>();
    EXPECT_EQ(rt.anchorMin, e.anchorMin);
    EXPECT_EQ(rt.anchorMax, e.anchorMax);
    world.setScreenSize(Canvas::kReferenceSize);
    const Rect reference = canvasRect(*elements[i]);
    EXPECT_NEAR(reference.centre().x, 540 + e.at.x, 1e-3f);  // the preset keeps the authored layout
    EXPECT_NEAR(reference.centre().y, 960 + e.at.y, 1e-3f);
    for (vec2 screen : screens) {
      SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
      world.setScreenSize(screen);
      const vec2 canvasSize = canvas->get<Canvas>()->size();
      const Rect r = canvasRect(*elements[i]);
      const Rect s = screenRect(*elements[i]);
      EXPECT_GE(s.min.x, -1e-3f);
      EXPECT_GE(s.min.y, -1e-3f);
      EXPECT_LE(s.max.x, screen.x + 1e-3f);
      EXPECT_LE(s.max.y, screen.y + 1e-3f);
      // A stretched axis passes through both edge checks, which pins its size as well: the tap
      // area must be 2340 high on the 540 x 1170 window.
      for (int axis = 0; axis < 2; ++axis) {
        // Its distance to each edge it is anchored to stays as on the reference canvas;
        // centred, it stays at the same offset from the middle.
        if (e.anchorMin[axis] == 0) {
          EXPECT_NEAR(r.min[axis], reference.min[axis], 1e-2f);
        }
        // The coin counter's top lies at 1865 on the reference, 55 below the canvas top, so it
        // must lie at 2285 when the canvas is 2340 high.
        if (e.anchorMax[axis] == 1) {
          EXPECT_NEAR(canvasSize[axis] - r.max[axis], Canvas::kReferenceSize[axis] - reference.max[axis], 1e-2f);
        }
        if (e.anchorMin[axis] == 0.5f) {
          EXPECT_NEAR(r.centre()[axis] - canvasSize[axis] / 2, e.at[axis], 1e-2f);
        }
      }
    }
  }
}

// Nested under a pinned panel, an element moves with it; under no canvas the preset does nothing.
TEST_F(Ui, PinningWorksInsideItsParentsRect) {
  GameObject* label = nullptr;
  GameObject* loose = nullptr;
  build([&](GameObject& c) {
    // The bar touches the top edge. Inside it the label's right edge is at 400 + 100 = 500 of a
    // half width of 540, so 40 units remain on the right.
    GameObject& top = createPinnedElement(c, "top bar", {0, 860}, {1080, 200});
    label = &createPinnedElement(top, "money", {400, 0}, {200, 100});
    GameObject& away = c.world().create("no canvas");
    loose = &createPinnedElement(away, "loose", {0, 500}, {100, 100});
  });
  EXPECT_EQ(label->get<RectTransform>()->anchorMin, vec2(1, 0.5f));
  world.setScreenSize({540, 1170});
  Rect r = canvasRect(*label);
  EXPECT_NEAR(r.max.x, 1080 - 40, 1e-3f);
  EXPECT_NEAR(r.centre().y, 2340 - 100, 1e-3f);
  EXPECT_EQ(loose->get<RectTransform>()->anchorMin, vec2(0.5f));
  EXPECT_EQ(loose->get<RectTransform>()->anchoredPosition(), vec2(0, 500));
}

TEST_F(Ui, LandscapeAndEmptyWindowsRouteToWhatIsShown) {
  Button* button = nullptr;
  int clicks = 0;
  build([&](GameObject& c) {
    button = &panel(c, "button", {0, 0}, {1080, 1920}).add<Button>();
    button->onClick.push_back([&] { ++clicks; });
  });
  world.setScreenSize({1920, 1080});
  // The scale is 0.5625, so the 1080-wide button is 607.5 pixels wide and leaves (1920 - 607.5) /
  // 2 = 656.25 on either side.
  Rect r = screenRect(button->gameObject());
  EXPECT_FLOAT_EQ(r.min.x, 656.25f);  // centred, at its own size
  EXPECT_FLOAT_EQ(r.max.x, 1263.75f);
  tap({100, 540});  // beside it
  EXPECT_EQ(clicks, 0);
  tap({960, 540});
  EXPECT_EQ(clicks, 1);

  // With scale 0 the button keeps its canvas rect, but no screen point may map onto it, and
  // mapping its corners to the screen must still give finite numbers.
  world.setScreenSize({0, 0});
  tap({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui().hit({0, 0}), nullptr);
  for (vec2 corner : placement(button->gameObject()).corners()) {
    vec2 s = canvas->get<Canvas>()->toScreen(corner);
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  }
}

// Best fit, measured in the interface's font: the win and fail texts of the games, a
// four-digit score, texts past any fit, small and multi-line texts.
TEST_F(Ui, LabelsShrinkToFitTheirRectDownToAReadableSize) {
  const FontMetrics& font = FontMetrics::shared();
  // The expectations below are measured with these fonts, so without them the test stops here
  // rather than failing case by case.
  ASSERT_TRUE(font.loaded()) << "the DejaVu fonts (fonts-dejavu-core) are needed";
  // kept means the size as set, fitted a smaller one that fills the rect, and floor the smallest
  // allowed size even though the text still overflows.
  enum Fit { kept, fitted, floor };
  struct Case {
    const char* text;
    float size;
    vec2 rect;
    Fit fit;
    bool bestFit = true;
  };
  // The last case repeats the third with bestFit off, to show that only the flag causes the
  // shrinking. The two-line text needs 2 * 100 = 200 units of height and has 150, so at most size
  // 75 fits.
  const Case cases[] = {
      {"Level Complete!", 110, {860, 300}, fitted},
      {"You earned $206", 110, {860, 300}, fitted},
      {"You earned $2060", 110, {860, 300}, fitted},
      {"WRONG COLOR!", 115, {980, 260}, kept},
      {"Next", 81, {560, 180}, kept},
      {"You earned $2060", 110, {300, 300}, floor},     // no readable size fits
      {"First line\nSecond", 100, {900, 150}, fitted},  // too tall for two lines
      {"You earned $2060", 30, {300, 100}, kept},       // set below the readable size
      {"You earned $2060", 110, {860, 300}, kept, false},
  };
  std::vector<Text*> texts;
  build([&](GameObject& c) {
    for (const Case& e : cases) {
      auto& t = createElement(c, e.text, vec2(0), e.rect).add<Text>();
      t.text = e.text;
      t.fontSize = e.size;
      t.bold = true;
      t.bestFit = e.bestFit;
      texts.push_back(&t);
    }
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& e = cases[i];
    SCOPED_TRACE(e.text);
    const float size = texts[i]->fittedSize();
    // The margin is a share of the font size and is added on both sides, so it shrinks along with
    // the text.
    const float wide = font.width(e.text, size, true) + 2 * Text::kFitMargin * size;
    const float tall = font.height(e.text, size, true);
    switch (e.fit) {
      case kept:
        EXPECT_EQ(size, e.size);
        break;
      case fitted:
        EXPECT_LT(size, e.size);
        EXPECT_GE(size, texts[i]->minFontSize);
        EXPECT_LE(wide, e.rect.x + 0.01f);
        EXPECT_LE(tall, e.rect.y + 0.01f);
        // The largest size that fits: one side meets the rect.
        EXPECT_TRUE(std::abs(wide - e.rect.x) < 0.5f || std::abs(tall - e.rect.y) < 0.5f) << wide << " x " << tall;
        break;
      case floor:
        EXPECT_EQ(size, texts[i]->minFontSize);
        break;
    }
  }
  // The score's text changes: the fit follows it, and the rect.
  texts[1]->text = "You earned $2";
  EXPECT_EQ(texts[1]->fittedSize(), 110);
  texts[1]->gameObject().get<RectTransform>()->size = {500, 300};
  EXPECT_LT(texts[1]->fittedSize(), 110);
}

TEST_F(Ui, WorldCanvasesLieInTheirObjectsPlane) {
  Button* button = nullptr;
  int clicks = 0;
  build([&](GameObject& c) {
    c.world().create("camera").add<Camera>();
    c.at({0, 0, 10});
    auto& worldCanvas = *c.get<Canvas>();
    worldCanvas.mode = Canvas::Mode::world;
    worldCanvas.worldSize = {1000, 1000};
    worldCanvas.worldScale = 0.01f;
    button = &panel(c, "button", {200, 0}, {200, 200}).add<Button>();
    button->onClick.push_back([&] { ++clicks; });
  });
  Canvas& worldCanvas = *canvas->get<Canvas>();
  // The button lies 200 canvas units right of the middle, and at 0.01 world units each that is 2
  // along x.
  vec3 centre = worldCanvas.toWorld(canvasPosition(button->gameObject()));
  EXPECT_NEAR(centre.x, 2, 1e-5f);
  EXPECT_NEAR(centre.z, 10, 1e-5f);
  Rect r = screenRect(button->gameObject());
  EXPECT_GT(r.min.x, kCentre.x);  // right of the screen centre, as world +x
  EXPECT_NEAR(r.centre().y, kCentre.y, 0.5f);
  tap(r.centre());
  EXPECT_EQ(clicks, 1);
  // The button starts 100 units right of the middle, so a tap at the canvas centre misses it and
  // the count stays.
  tap(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, RectLayoutPlacesThePivotAtTheAnchorPlusTheLocalPosition) {
  struct Case {
    const char* name;
    vec2 anchorMin, anchorMax, pivot, size, position;
    Rect expected;  // canvas units
  };
  // For "moved" the pivot lands at (540, 960) + (-100, 50) = (440, 1010), and half of 200 x 100 on
  // each side gives the expected rect. On a stretched axis the size is added to the span between
  // the anchors: the strip is 1080 - 40 = 1040 wide.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {{440, 910}, {640, 1010}}},
      {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {-100, 50}, {{340, 960}, {540, 1060}}},
      {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {300, 120}, {20, 30}, {{20, 30}, {320, 150}}},
      {"top right, pivot top right", {1, 1}, {1, 1}, {1, 1}, {300, 120}, {0, 0}, {{780, 1800}, {1080, 1920}}},
      {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {1080, 1920}}},
      {"bottom strip with margin", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 200}, {0, 10}, {{20, 10}, {1060, 210}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* element = nullptr;
    build([&](GameObject& root) {
      element = &root.world().create("e", &root);
      auto& rt = element->add<RectTransform>();
      rt.anchorMin = c.anchorMin;
      rt.anchorMax = c.anchorMax;
      rt.pivot = c.pivot;
      rt.size = c.size;
      rt.setAnchoredPosition(c.position);
    });
    Rect r = canvasRect(*element);
    EXPECT_FLOAT_EQ(r.min.x, c.expected.min.x);
    EXPECT_FLOAT_EQ(r.min.y, c.expected.min.y);
    EXPECT_FLOAT_EQ(r.max.x, c.expected.max.x);
    EXPECT_FLOAT_EQ(r.max.y, c.expected.max.y);
  }
}

TEST_F(Ui, ChildrenLayOutInTheirParentsRectAndFollowItsScale) {
  GameObject *parentPanel = nullptr, *child = nullptr, *group = nullptr, *grandchild = nullptr;
  build([&](GameObject& c) {
    // The parent is centred at (640, 960) and reaches 200 and 100 units to each side, the offsets
    // used in the checks below.
    parentPanel = &panel(c, "parent", {100, 0}, {400, 200});
    child = &createElement(*parentPanel, "child", {0, 0}, {50, 50});
    child->get<RectTransform>()->setAnchor({1, 1});
    group = &c.world().create("group", parentPanel);  // no RectTransform: covers the parent
    group->atLocal({10, 0, 0});
    grandchild = &createElement(*group, "grandchild", {0, 0}, {20, 20});
    grandchild->get<RectTransform>()->setAnchor({0, 0}).setPivot({0, 0});
  });
  // The child sits on its parent's top right corner. The grandchild starts at the bottom left
  // corner, moved by the 10 units of the group between them.
  EXPECT_EQ(canvasPosition(*child), vec2(640 + 200, 960 + 100));
  EXPECT_EQ(canvasRect(*grandchild).min, vec2(640 - 200 + 10, 960 - 100));
  // The game moves an element by writing its transform's local position.
  parentPanel->transform().setLocalScale({2, 2, 1});
  EXPECT_EQ(canvasRect(*parentPanel).size(), vec2(800, 400));
  EXPECT_EQ(canvasPosition(*child), vec2(640 + 400, 960 + 200));
  EXPECT_EQ(screenRect(*child).size(), vec2(100, 100));
}

TEST_F(Ui, CanvasContactsMeetWhereTheLayoutPutsElements) {
  struct Toucher : Behaviour {
    int entered = 0;
    void onTriggerEnter2D(GameObject&) override { ++entered; }
  };
  Toucher* toucher = nullptr;
  build([&](GameObject& c) {
    // The same canvas rect reached from opposite anchors: far apart as transforms, overlapping on the canvas.
    GameObject& a = createElement(c, "a", {100, 100}, {100, 100});
    a.get<RectTransform>()->setAnchor({0, 0}).setPivot({0, 0});
    a.add<BoxCollider2D>(vec2(100, 100), true);
    toucher = &a.add<Toucher>();
    // Its top right corner is at (1080 - 880, 1920 - 1720) = (200, 200), so both elements cover
    // 100 to 200 on each axis.
    GameObject& b = createElement(c, "b", {-880, -1720}, {100, 100});
    b.get<RectTransform>()->setAnchor({1, 1}).setPivot({1, 1});
    b.add<BoxCollider2D>(vec2(100, 100), true);
  });
  // Two frames run so that an enter event repeated for a lasting contact would show up in the
  // count.
  world.frame(1.f / 60);
  world.frame(1.f / 60);
  EXPECT_EQ(toucher->entered, 1);
}

TEST_F(Ui, TheTopMostBlockingElementTakesThePointer) {
  GameObject *low = nullptr, *high = nullptr, *label = nullptr;
  GameObject* other = nullptr;
  build([&](GameObject& c) {
    low = &panel(c, "low", {0, 0}, {400, 400});
    high = &panel(c, "high", {0, 0}, {200, 200});  // later sibling: on top
    label = &createElement(c, "label", {0, 0}, {600, 600});
    label->add<Text>().text = "on top but lets the pointer through";
    // A canvas built later with a lower sort order lies below the first one.
    GameObject& second = c.world().create("second");
    second.add<Canvas>().sortOrder = -1;
    other = &panel(second, "other", {0, 0}, {1080, 1920});
  });
  // high reaches 100 from the centre, low 200 and label 300, so at 150 low is the first that
  // blocks and at 400 only the lower canvas is left.
  EXPECT_EQ(ui().hit(kCentre), high);
  EXPECT_EQ(ui().hit(kCentre + vec2(150, 0)), low);
  EXPECT_EQ(ui().hit(kCentre + vec2(400, 0)), other);

  canvas->get<Canvas>()->sortOrder = -2;
  EXPECT_EQ(ui().hit(kCentre), other);
  canvas->get<Canvas>()->sortOrder = 0;

  // From here each step builds on the one before, taking away or adding one blocking element and
  // checking which is next from the top.
  high->setActive(false);
  EXPECT_EQ(ui().hit(kCentre), low);
  low->get<Image>()->raycastTarget = false;
  EXPECT_EQ(ui().hit(kCentre), other);
  label->get<Text>()->raycastTarget = true;
  EXPECT_EQ(ui().hit(kCentre), label);
  canvas->add<CanvasGroup>().blocksRaycasts = false;
  EXPECT_EQ(ui().hit(kCentre), other);
}

TEST_F(Ui, ButtonsClickOnReleaseOverTheSameButtonWhileInteractable) {
  Button *a = nullptr, *b = nullptr;
  GameObject* target = nullptr;
  build([&](GameObject& c) {
    target = &c.world().create("target");
    // The receiver is outside the canvas, so its log holds the bound calls and no pointer events.
    auto& receiver = logged(*target);
    a = &panel(c, "a", {-300, 0}, {200, 200}).add<Button>();
    b = &panel(c, "b", {300, 0}, {200, 200}).add<Button>();
    a->bind(receiver, &PointerLog::clicked);
    b->bind(receiver, &PointerLog::clicked);
  });
  vec2 overA = kCentre + vec2(-300, 0), overB = kCentre + vec2(300, 0);
  tap(overA);
  EXPECT_EQ(log, std::vector<std::string>{"target:click"});
  log.clear();

  touch(overA);  // slides off onto the other button: no click
  // The click needs the press and the release on the same button; the press stays with a, and b is
  // not pressed at all.
  touch(overB);
  lift();
  tap(kCentre);  // on nothing
  EXPECT_TRUE(log.empty());

  a->interactable = false;
  tap(overA);
  a->interactable = true;
  a->gameObject().add<CanvasGroup>().interactable = false;
  tap(overA);
  EXPECT_TRUE(log.empty());

  b->gameObject().setActive(false);  // hidden: no click, and nothing below takes it
  tap(overB);
  EXPECT_TRUE(log.empty());

  b->gameObject().setActive(true);
  world.destroy(*target);
  world.frame(1.f / 60);
  tap(overB);  // the bound target is gone: the click does nothing
  EXPECT_TRUE(log.empty());
}

TEST_F(Ui, HoldButtonsPressAndReleaseWhereverThePointerLifts) {
  Button* hold = nullptr;
  PointerLog* player = nullptr;
  build([&](GameObject& c) {
    player = &logged(c.world().create("player"));
    hold = &panel(c, "hold", {0, 0}, {200, 200}).add<Button>();
    hold->bindPress(*player, &PointerLog::pressed).bindRelease(*player, &PointerLog::released);
  });
  touch(kCentre);
  EXPECT_TRUE(hold->isHeld());
  touch(kCentre);
  touch(kCentre + vec2(500, 0));  // off the button: still held
  EXPECT_TRUE(hold->isHeld());
  EXPECT_EQ(log, std::vector<std::string>{"player:press"});
  lift();
  EXPECT_FALSE(hold->isHeld());
  EXPECT_EQ(log, (std::vector<std::string>{"player:press", "player:release"}));

  log.clear();
  world.setTimeScale(0);  // buttons work while the game is paused
  tap(kCentre);
  EXPECT_EQ(log, (std::vector<std::string>{"player:press", "player:release"}));
}

TEST_F(Ui, AButtonBeatsTheJoystickButAnElementAboveItBlocksIt) {
  Joystick* joystick = nullptr;
  GameObject *button = nullptr, *cover = nullptr;
  int clicks = 0;
  build([&](GameObject& c) {
    // Creation order is the stacking order: background, button, joystick, cover. Both the button
    // and the background lie below the joystick, and only the button may take the press from it.
    panel(c, "background", {0, 0}, {1080, 1920});
    button = &panel(c, "button", {0, -600}, {300, 150});
    button->add<Button>().onClick.push_back([&] { ++clicks; });
    joystick = &c.world().create("joystick", &c).add<Joystick>();  // covers the whole canvas
    cover = &panel(c, "cover", {0, 600}, {400, 400});
  });
  vec2 onButton = kCentre + vec2(0, -600);
  touch(onButton);
  // The receiver is fixed at the press, so sliding off the button does not hand the touch to the
  // joystick.
  touch(onButton + vec2(300, 0));
  EXPECT_EQ(joystick->axes(), vec2(0));
  EXPECT_FALSE(joystick->touched());
  lift();
  EXPECT_EQ(clicks, 0);  // released off the button
  tap(onButton);
  EXPECT_EQ(clicks, 1);

  touch(kCentre + vec2(0, 600));  // on the cover, above the joystick
  touch(kCentre + vec2(100, 600));
  EXPECT_EQ(joystick->axes(), vec2(0));
  lift();

  touch(kCentre);  // on the background, below the joystick
  touch(kCentre + vec2(75, 0));
  EXPECT_FLOAT_EQ(joystick->horizontal(), 0.5f);
  lift();
}

TEST_F(Ui, JoystickAxesAreTheOffsetOverTheRadiusClampedToOne) {
  Joystick* joystick = nullptr;
  build([&](GameObject& c) {
    joystick = &createElement(c, "joystick", {0, -480}, {1080, 960}).add<Joystick>();  // lower half
  });
  vec2 start{300, 400};
  struct Case {
    vec2 offset;
    vec2 axes;
  };
  // (-45, 60) / 150 gives (-0.3, 0.4). (300, 400) / 150 has a length of about 3.33 and is scaled
  // back to (0.6, 0.8), keeping its direction.
  const Case cases[] = {
      {{75, 0}, {0.5f, 0}},
      {{0, -150}, {0, -1}},
      {{-45, 60}, {-0.3f, 0.4f}},
      {{300, 400}, {0.6f, 0.8f}},  // beyond the radius: length 1
  };
  for (const Case& c : cases) {
    touch(start);
    EXPECT_TRUE(joystick->touched());
    EXPECT_EQ(joystick->basePosition(), start);
    touch(start + c.offset);
    EXPECT_NEAR(joystick->horizontal(), c.axes.x, 1e-6f);
    EXPECT_NEAR(joystick->vertical(), c.axes.y, 1e-6f);
    EXPECT_LE(glm::length(joystick->handlePosition() - start), joystick->radius + 1e-3f);
    lift();
    EXPECT_EQ(joystick->axes(), vec2(0));
  }

  touch({300, 1500});  // above its area
  touch({400, 1500});
  EXPECT_FALSE(joystick->touched());
  lift();

  // Offsets count in canvas units: on a half-size window 75 pixels are the whole radius.
  world.setScreenSize({540, 960});
  // Pixels (150, 200) are canvas units (300, 400) at scale 0.5, so the 75 pixels moved are 150
  // units.
  touch({150, 200});
  touch({225, 200});
  EXPECT_FLOAT_EQ(joystick->horizontal(), 1);
  lift();
}

TEST_F(Ui, AHiddenJoystickReadsZeroUntilANewTouch) {
  Joystick* joystick = nullptr;
  build([&](GameObject& c) { joystick = &c.world().create("joystick", &c).add<Joystick>(); });
  touch(kCentre);
  touch(kCentre + vec2(0, 150));
  EXPECT_EQ(joystick->vertical(), 1);

  joystick->gameObject().setActive(false);
  EXPECT_EQ(joystick->axes(), vec2(0));
  // This frame makes the UiService drop the joystick while it is hidden; showing it later does not
  // bring the touch back.
  touch(kCentre + vec2(0, 100));
  joystick->gameObject().setActive(true);
  touch(kCentre + vec2(0, 120));
  EXPECT_EQ(joystick->axes(), vec2(0));  // the old touch does not come back
  lift();

  joystick->setAxes({3, 4});
  EXPECT_NEAR(joystick->horizontal(), 0.6f, 1e-6f);
  EXPECT_NEAR(joystick->vertical(), 0.8f, 1e-6f);
  joystick->setEnabled(false);
  // Being disabled beats the script, which stays set until clearScript().
  EXPECT_EQ(joystick->axes(), vec2(0));
  joystick->setEnabled(true);
  joystick->clearScript();
  EXPECT_EQ(joystick->axes(), vec2(0));
}

TEST_F(Ui, ArrowKeysDriveTheJoystick) {
  Joystick* joystick = nullptr;
  build([&](GameObject& c) { joystick = &c.world().create("joystick", &c).add<Joystick>(); });
  // Clears all four keys before setting the held ones, so no case inherits keys from the last,
  // then runs a frame and reads the axes.
  auto keys = [&](std::initializer_list<const char*> held) {
    for (const char* k : {"left", "right", "up", "down"}) world.input().setKey(k, false);
    for (const char* k : held) world.input().setKey(k, true);
    world.frame(1.f / 60);
    return joystick->axes();
  };
  EXPECT_EQ(keys({"right"}), vec2(1, 0));
  EXPECT_EQ(keys({"down"}), vec2(0, -1));
  EXPECT_EQ(keys({"left", "right"}), vec2(0, 0));
  vec2 diagonal = keys({"left", "up"});
  // (-1, 1) is 1.41 long before the clamp, so diagonals are no faster than straight ones.
  EXPECT_NEAR(glm::length(diagonal), 1, 1e-6f);
  EXPECT_LT(diagonal.x, 0);
  EXPECT_EQ(keys({}), vec2(0));
}

TEST_F(Ui, DropReachesTheTargetBeforeTheDragEnds) {
  GameObject *token = nullptr, *other = nullptr;
  PointerLog* dragged = nullptr;
  build([&](GameObject& c) {
    other = &panel(c, "other", {300, 0}, {150, 150});
    logged(*other);
    token = &panel(c, "token", {0, 0}, {150, 150});
    token->add<CanvasGroup>();
    dragged = &logged(*token);
    // The token turns its pointer blocking off while dragged so the drop finds what lies below.
    struct Lift : Behaviour {
      // The release looks up the drop target before onEndDrag runs, so blocking is still off at
      // that moment.
      void onBeginDrag(const PointerEvent&) override { getComponent<CanvasGroup>()->blocksRaycasts = false; }
      void onEndDrag(const PointerEvent&) override { getComponent<CanvasGroup>()->blocksRaycasts = true; }
    };
    token->add<Lift>();
  });
  touch(kCentre);
  touch(kCentre + vec2(4, 0));  // under the drag threshold
  EXPECT_EQ(log, std::vector<std::string>{"token:down"});
  // Crossing the threshold of 10 logs begin and the first drag in the same frame.
  touch(kCentre + vec2(100, 0));
  touch(kCentre + vec2(200, 0));
  touch(kCentre + vec2(200, 0));  // no movement, no drag event
  touch(kCentre + vec2(300, 0));
  lift();
  // The three drags come from the moves to 100, 200 and 300. The release at an unchanged point
  // adds none, and PointerLog does not record onPointerUp.
  EXPECT_EQ(log, (std::vector<std::string>{"token:down", "token:begin", "token:drag", "token:drag", "token:drag",
                                           "other:drop<-token", "token:end"}));
  // The 4 units moved below the threshold are included, as the first drag counts from the press: 3
  // * 100 = 300.
  EXPECT_EQ(dragged->dragTotal, vec2(300, 0));
  EXPECT_TRUE(token->get<CanvasGroup>()->blocksRaycasts);
}

TEST_F(Ui, ADragFromATokenEndsWithoutDropOverEmptySpace) {
  build([&](GameObject& c) { logged(panel(c, "token", {0, 0}, {150, 150})); });
  touch(kCentre);
  touch(kCentre + vec2(0, 500));
  lift();
  // Nothing lies under the release point, so the drop has no target and only the end is logged.
  EXPECT_EQ(log, (std::vector<std::string>{"token:down", "token:begin", "token:drag", "token:end"}));
}

TEST_F(Ui, SliderKeepsItsValueInRange) {
  struct Case {
    float min, max;
    bool whole;
    float set, value, normalized;
  };
  // 14.6 rounds to 15 with whole numbers, halfway from 10 to 20. An empty range of 5 to 5 has
  // normalized value 0 instead of dividing by zero, and NAN falls back to the minimum.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f, 0.25f}, {0, 1, false, 2, 1, 1},          {0, 1, false, -1, 0, 0},
      {0, 0.8f, false, 1, 0.8f, 1},       {10, 20, true, 14.6f, 15, 0.5f}, {5, 5, false, 7, 5, 0},
      {0, 1, false, NAN, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " set " << c.set);
    Slider s;
    s.wholeNumbers = c.whole;
    // The maximum is set first, so a minimum of 10 already meets a maximum of 20, and the value
    // comes last to be clamped to the final range.
    s.setMaxValue(c.max).setMinValue(c.min).setValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.value);
    EXPECT_FLOAT_EQ(s.normalizedValue(), c.normalized);
  }
  Slider s;
  s.setValue(1).setMaxValue(0.8f);  // a lower maximum pulls the value down
  EXPECT_FLOAT_EQ(s.value(), 0.8f);
}

}  // namespace
}  // namespace engine
