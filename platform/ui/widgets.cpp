#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_metrics.h"

namespace engine {

// --- text ---

float Text::fittedSize() const {
  if (!bestFit || text.empty() || !(fontSize > minFontSize) || !std::isfinite(fontSize)) return fontSize;
  const FontMetrics& font = FontMetrics::shared();
  if (!font.loaded()) return fontSize;
  const Placement at = placement(gameObject());
  if (!at.canvas) return fontSize;
  const vec2 room = at.local.size();
  // Width and height grow in proportion to the size: measured once, at size 1.
  const float wide = font.width(text, 1, bold) + 2 * kFitMargin, tall = font.height(text, 1, bold);
  float fit = fontSize;
  if (wide > 0) fit = std::min(fit, room.x / wide);
  if (tall > 0) fit = std::min(fit, room.y / tall);
  return std::max(fit, minFontSize);
}

// --- button ---

bool Button::isInteractable() const { return interactable && isActiveAndEnabled() && groupInteractable(gameObject()); }

Colour Button::tint() const {
  if (!isInteractable()) return {0.78f, 0.78f, 0.78f, 0.5f};
  if (held_) return {0.78f, 0.78f, 0.78f, 1};
  return {};
}

void Button::fire(const std::vector<std::function<void()>>& calls) {
  // A call may add bindings or destroy this button; run the list as it was.
  auto copy = calls;
  for (auto& call : copy)
    if (call) call();
}

void Button::click() {
  if (isInteractable()) fire(onClick);
}

void Button::press() {
  if (held_ || !isInteractable()) return;
  held_ = true;
  fire(onPress);
}

void Button::release() {
  if (!held_) return;
  held_ = false;
  fire(onRelease);
}

void Button::activeChanged() {
  // A hidden button gets no pointer events; its press ends without a release call.
  if (!isActiveAndEnabled()) held_ = false;
}

// --- slider ---

float Slider::constrain(float v) const {
  float lo = std::min(min_, max_);
  float hi = std::max(min_, max_);
  if (std::isnan(v)) v = lo;
  if (wholeNumbers) v = std::round(v);
  return std::clamp(v, lo, hi);
}

Slider& Slider::setValue(float v) {
  value_ = constrain(v);
  return *this;
}

Slider& Slider::setMinValue(float v) {
  min_ = v;
  value_ = constrain(value_);
  return *this;
}

Slider& Slider::setMaxValue(float v) {
  max_ = v;
  value_ = constrain(value_);
  return *this;
}

float Slider::normalizedValue() const {
  float span = max_ - min_;
  if (!(std::abs(span) > 0) || !std::isfinite(span)) return 0;
  return std::clamp((value_ - min_) / span, 0.0f, 1.0f);
}

}  // namespace engine
