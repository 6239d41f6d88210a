// The interface and world text, as quads for the renderer's flat pass.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/renderer.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {

vec4 toVec4(Colour c, float alpha = 1) { return {c.r, c.g, c.b, c.a * alpha}; }

// Horizontal alignment becomes -1, 0 or 1 for left, centre and right; alignY stays 0, which
// addTextIcon relies on when it centres the icon on y = 0.
TextStyle styleOf(TextAlign align, float size, bool bold) {
  TextStyle s;
  s.size = size;
  s.bold = bold;
  s.alignX = align == TextAlign::left ? -1 : align == TextAlign::right ? 1 : 0;
  s.alignY = 0;
  return s;
}

// Maps an element's local rect points to the batch's space: screen pixels for a screen
// canvas, world positions for a world canvas.
struct Target {
  const Canvas* canvas;
  // Used by local() alone; operator() takes points that are already in canvas units.
  const Placement* placement;
  bool world;
  // Screen points get z = 0 so that both kinds of canvas can fill the same vec3 corners.
  vec3 operator()(vec2 canvasPoint) const {
    return world ? canvas->toWorld(canvasPoint) : vec3(canvas->toScreen(canvasPoint), 0);
  }
  vec3 local(vec2 p) const { return (*this)(placement->toCanvas(p)); }
};

void addLocalRect(QuadBatch& b, const Target& t, vec2 lo, vec2 hi, GLuint tex, vec2 uv0, vec2 uv1, vec4 colour) {
  // Written as negated comparisons so that a NaN edge is dropped as well as an empty or inverted
  // rect. Callers lean on this: a fill of 0 gives hi.x == lo.x and adds nothing.
  if (!(hi.x > lo.x) || !(hi.y > lo.y)) return;
  // Corners run lower left, lower right, upper right, upper left, so uv0 belongs to the first and
  // uv1 to the third. Other callers of QuadBatch::add here keep the same order.
  const vec3 corners[4] = {t.local(lo), t.local({hi.x, lo.y}), t.local(hi), t.local({lo.x, hi.y})};
  b.add(tex, corners, uv0, uv1, colour);
}

// A named picture keeps its square, centred in the rect, and the fill crops it from the left;
// a pattern repeats once across the rect. One that cannot be shown fills the rect in its colour.
void addPicture(QuadBatch& b, const Target& t, Rect r, float fill, const SpriteTile& tile, GLuint white, vec2 whiteUv,
                vec4 colour) {
  if (!tile.texture) {
    addLocalRect(b, t, r.min, {r.min.x + r.size().x * fill, r.max.y}, white, whiteUv, whiteUv, colour);
    return;
  }
  Rect box = r;
  if (!tile.repeats) {
    // The shorter side sets the square: a 300 x 200 rect gives a 200 x 200 box with 50 units left
    // free on either side.
    const float side = std::min(r.size().x, r.size().y);
    box = {r.centre() - vec2(side * 0.5f), r.centre() + vec2(side * 0.5f)};
  }
  // Position and texture are cut by the same fraction, so the picture is cropped and not squeezed.
  // With fill 0.25 a box 200 wide draws its left 50 units from the left quarter of the tile.
  const vec2 hi{box.min.x + box.size().x * fill, box.max.y};
  const vec2 uv1{tile.uv0.x + (tile.uv1.x - tile.uv0.x) * fill, tile.uv1.y};
  addLocalRect(b, t, box.min, hi, tile.texture, tile.uv0, uv1, colour);
}

// A 3D text's icon: one line high before the text, a gap apart, the pair aligned as the text
// alone would be. Moves the text's glyphs to make room.
template <class At>
void addTextIcon(QuadBatch& b, std::vector<GlyphQuad>& glyphs, const SpriteTile& tile, TextAlign align, float line,
                 At&& at, vec4 colour) {
  // Leaves before the glyphs are moved, so text whose icon has no texture keeps its normal place.
  if (!tile.texture) return;
  float left = 0;
  // Takes the smallest x of all glyphs, since with several lines the first glyph need not be the
  // leftmost.
  if (!glyphs.empty()) {
    left = glyphs.front().p0.x;
    for (const GlyphQuad& g : glyphs) left = std::min(left, g.p0.x);
  }
  const float gap = glyphs.empty() ? 0 : line * 0.2f;
  const float room = line + gap;
  const float shift = align == TextAlign::left ? room : align == TextAlign::right ? 0 : room * 0.5f;
  for (GlyphQuad& g : glyphs) {
    g.p0.x += shift;
    g.p1.x += shift;
  }
  const float x1 = left + shift - gap, x0 = x1 - line, h = line * 0.5f;
  const vec3 corners[4] = {at(vec2(x0, -h)), at(vec2(x1, -h)), at(vec2(x1, h)), at(vec2(x0, h))};
  b.add(tile.texture, corners, tile.uv0, tile.uv1, colour);
}

}  // namespace

void Renderer::collectUi(World& world) {
  auto* ui = world.findService<UiService>();
  if (!ui) return;
  for (const UiElement& e : ui->elements()) {
    const GameObject& o = *e.object;
    const Canvas* canvas = e.canvas;
    if (!canvas) continue;
    const bool inWorld = canvas->mode == Canvas::Mode::world;
    const float scale = inWorld ? 1.0f : canvas->scaleFactor();
    // The negated test also skips a NaN scale. World canvases don't depend on the window's size,
    // so they pass.
    if (!inWorld && !(scale > 0)) continue;  // an empty window
    QuadBatch& batch = inWorld ? worldQuads_ : uiQuads_;
    const Target target{canvas, &e.placement, inWorld};
    const Rect r = e.placement.local;
    // Atlas step for text: its size on screen, or a mid size in the world.
    auto pixels = [&](float units) { return inWorld ? 48.0f : units * scale; };

    const Button* button = o.get<Button>();
    // A disabled button is treated as absent, so the image below keeps its own colour without a
    // tint.
    if (button && !button->enabled()) button = nullptr;

    if (const Image* image = o.get<Image>(); image && image->enabled()) {
      Colour c = image->colour;
      if (button) {
        Colour t = button->tint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
      }
      vec4 colour = toVec4(c, e.alpha);
      // std::clamp would let NaN through, so a fill that isn't finite counts as a full image.
      float fill = std::isfinite(image->fillAmount) ? std::clamp(image->fillAmount, 0.0f, 1.0f) : 1.0f;
      vec2 hi{r.min.x + (r.max.x - r.min.x) * fill, r.max.y};
      // White block and disc come from one atlas, so the whole image is one texture.
      vec2 w0, w1, d0, d1;
      GLuint atlas = font_.shape(Font::Shape::white, w0, w1, batch.lastTexture());
      font_.shape(Font::Shape::disc, d0, d1, atlas);
      if (image->sprite == "circle") {
        addLocalRect(batch, target, r.min, hi, atlas, d0, {d0.x + (d1.x - d0.x) * fill, d1.y}, colour);
      } else if (image->sprite == "rounded") {
        // Nine parts: disc quarters in the corners, solid edges and middle.
        float rad = std::min({r.size().x * 0.5f, r.size().y * 0.5f, 40.0f});
        // The disc's middle in the atlas, where its four quarters meet; each corner part samples
        // one quarter.
        vec2 dm = (d0 + d1) * 0.5f;
        // A 200 x 60 rect gets rad 30, so the columns break at 0, 30, 170 and 200. The rows break
        // at 0, 30, 30 and 60, and the empty middle row is dropped by addLocalRect.
        const float xs[4] = {r.min.x, r.min.x + rad, r.max.x - rad, r.max.x};
        const float ys[4] = {r.min.y, r.min.y + rad, r.max.y - rad, r.max.y};
        const float us[4] = {d0.x, dm.x, dm.x, d1.x};
        const float vs[4] = {d0.y, dm.y, dm.y, d1.y};
        for (int j = 0; j < 3; ++j)
          for (int i = 0; i < 3; ++i) {
            // The fill edge cuts the column it falls in; columns wholly to its right are skipped
            // by the next line.
            float x0 = xs[i], x1 = std::min(xs[i + 1], hi.x);
            if (x1 <= x0) continue;
            bool corner = i != 1 && j != 1;
            vec2 uv0 = corner ? vec2(us[i], vs[j]) : w0, uv1 = corner ? vec2(us[i + 1], vs[j + 1]) : w0;
            // A corner cut by the fill shows only the matching part of its quarter, or the curve
            // would be squeezed. If a 30 wide corner is cut at 15, uv1.x stops halfway between
            // us[i] and us[i + 1]. Solid parts need no such step because they sample the single
            // point w0.
            if (corner && x1 < xs[i + 1]) uv1.x = us[i] + (us[i + 1] - us[i]) * (x1 - x0) / (xs[i + 1] - x0);
            addLocalRect(batch, target, {x0, ys[j]}, {x1, ys[j + 1]}, atlas, uv0, uv1, colour);
          }
      } else if (image->sprite.empty() || image->sprite == "square") {
        addLocalRect(batch, target, r.min, hi, atlas, w0, w1, colour);
      } else {
        addPicture(batch, target, r, fill, sprites_.tile(image->sprite), atlas, w0, colour);
      }
    }

    if (const Slider* slider = o.get<Slider>(); slider && slider->enabled()) {
      vec2 w0, w1;
      GLuint atlas = font_.shape(Font::Shape::white, w0, w1, batch.lastTexture());
      addLocalRect(batch, target, r.min, r.max, atlas, w0, w1, toVec4(slider->backColour, e.alpha));
      // The filled part is added after the full-width back and overlaps it, so the order of these
      // two calls matters.
      float v = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
      addLocalRect(batch, target, r.min, {r.min.x + r.size().x * v, r.max.y}, atlas, w0, w1,
                   toVec4(slider->fillColour, e.alpha));
    }

    if (const Text* text = o.get<Text>(); text && text->enabled() && !text->text.empty()) {
      const float size = text->fittedSize();
      TextStyle style = styleOf(text->alignment, size, text->bold);
      // This scratch list is shared with collectTextMeshes and reused for each text, so it is
      // emptied before every layout.
      glyphs_.clear();
      GLuint atlas = font_.layout(text->text, style, r.min, r.size(), glyphs_, pixels(size));
      vec4 colour = toVec4(text->colour, e.alpha);
      for (const GlyphQuad& g : glyphs_) addLocalRect(batch, target, g.p0, g.p1, atlas, g.uv0, g.uv1, colour);
    }

    // The stick shows only while it is touched. Its positions go through target() and not
    // target.local(), as they are canvas points and not relative to the element's rect.
    if (const Joystick* stick = o.get<Joystick>(); stick && stick->enabled() && stick->touched()) {
      // A radius that is zero, negative or not finite falls back to 150 canvas units.
      float rad = std::isfinite(stick->radius) && stick->radius > 0 ? stick->radius : 150;
      vec2 d0, d1;
      GLuint atlas = font_.shape(Font::Shape::disc, d0, d1, batch.lastTexture());
      auto disc = [&](vec2 centre, float radius, vec4 colour) {
        const vec3 corners[4] = {target(centre + vec2(-radius, -radius)), target(centre + vec2(radius, -radius)),
                                 target(centre + vec2(radius, radius)), target(centre + vec2(-radius, radius))};
        batch.add(atlas, corners, d0, d1, colour);
      };
      // The faint base goes in before the stronger handle that lies over it. At radius 150 the
      // handle's is 67.5.
      disc(stick->basePosition(), rad, {1, 1, 1, 0.25f * e.alpha});
      disc(stick->handlePosition(), rad * 0.45f, {1, 1, 1, 0.6f * e.alpha});
    }
  }
}

void Renderer::collectTextMeshes(World& world) {
  // Text is laid out at this fixed size and then scaled to the world, so the atlas step doesn't
  // depend on the object's size.
  constexpr float kBake = 64;
  for (auto& owned : world.objects()) {
    const GameObject& o = *owned;
    if (!o.activeInHierarchy()) continue;
    const TextMesh* t = o.get<TextMesh>();
    // An icon without text is still drawn. A size that isn't finite is refused here because it
    // would spoil every corner through k.
    if (!t || !t->enabled() || (t->text.empty() && t->icon.empty()) || !std::isfinite(t->size)) continue;
    TextStyle style = styleOf(t->alignment, kBake, false);
    // Scales layout units so that one line is t->size high in the object's space: if a line
    // measured 80 units, size 2 would give k = 0.025.
    float k = t->size / font_.lineHeight(style);
    glyphs_.clear();
    // The zero-sized box at the origin makes the alignment work around the object's own position.
    GLuint atlas = font_.layout(t->text, style, vec2(0), vec2(0), glyphs_);
    mat4 model = drawMatrix(o);
    vec4 colour = toVec4(t->colour);
    // Layout points lie in the object's z = 0 plane; they are scaled by k first and then placed by
    // the draw matrix.
    auto at = [&](vec2 p) { return vec3(model * vec4(p * k, 0, 1)); };
    // Must run before the glyph loop, because it shifts glyphs_ to make room. The icon keeps its
    // own colours and takes only the text's alpha.
    if (!t->icon.empty())
      addTextIcon(worldQuads_, glyphs_, sprites_.tile(t->icon), t->alignment, font_.lineHeight(style), at,
                  {1, 1, 1, t->colour.a});
    for (const GlyphQuad& g : glyphs_) {
      const vec3 corners[4] = {at(g.p0), at({g.p1.x, g.p0.y}), at(g.p1), at({g.p0.x, g.p1.y})};
      worldQuads_.add(atlas, corners, g.uv0, g.uv1, colour);
    }
  }
}

}  // namespace engine
