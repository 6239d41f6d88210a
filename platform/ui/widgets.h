#pragma once
// The visible parts of the interface. They hold state only; the renderer draws them and the
// UiService routes the pointer to them.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

enum class TextAlign { left, centre, right };

// A label in its element's rect: one line per '\n', vertically centred, no wrapping. Best
// fit: a text too long or too tall for its rect, less a margin of kFitMargin ems each side,
// shrinks until it fits, never below minFontSize (a text set smaller keeps its size).
class Text : public Component {
 public:
  static constexpr float kFitMargin = 0.25f;

  std::string text;
  float fontSize = 60;                 // canvas units
  Colour colour{0.2f, 0.2f, 0.2f, 1};  // dark, to read on the default white image
  TextAlign alignment = TextAlign::centre;
  bool bold = false;
  bool raycastTarget = false;  // labels let the pointer through unless asked
  bool bestFit = true;
  float minFontSize = 40;  // readable on a phone

  // The size it is drawn at: fontSize, or smaller by best fit. Measured in the interface's
  // font (FontMetrics); fontSize as it is when the font cannot be read.
  float fittedSize() const;
};

// A picture filling its element's rect. A panel is an object with an Image.
class Image : public Component {
 public:
  // "" for plain colour, a shape ("circle", "rounded", "square") or what the picture shows ("cow",
  // "coin"; see platform/render/picture.h), kept square in the rect
  std::string sprite;
  Colour colour{1, 1, 1, 1};
  float fillAmount = 1;  // the part drawn, from the left (bars and gauges); drawn clamped to 0..1
  bool raycastTarget = true;
};

// Takes the pointer over its element's rect (with or without an Image). A click fires on
// release over the same button; press and release fire for hold buttons. Only an
// interactable button reacts; a release always follows a press that fired.
class Button : public Component {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  std::vector<std::function<void()>> onPress;
  std::vector<std::function<void()>> onRelease;

  // The target is held weakly: once it is destroyed the binding does nothing.
  template <class T, class U>
  Button& bind(T& target, void (U::*method)()) {
    onClick.push_back(weakCall(target, method));
    return *this;
  }
  template <class T, class U>
  Button& bindPress(T& target, void (U::*method)()) {
    onPress.push_back(weakCall(target, method));
    return *this;
  }
  template <class T, class U>
  Button& bindRelease(T& target, void (U::*method)()) {
    onRelease.push_back(weakCall(target, method));
    return *this;
  }

  // Own flag, canvas groups above, and the object active.
  bool isInteractable() const;
  // Between a press that fired and its release.
  bool isHeld() const { return held_; }
  // Colour multiplier the renderer applies to the button's image (pressed, not interactable).
  Colour tint() const;

  // What a tap does, for scripts and tests: each fires only when interactable (release only
  // after a press).
  void click();
  void press();
  void release();

 protected:
  void activeChanged() override;
  void enabledChanged() override { activeChanged(); }

 private:
  template <class T, class U>
  static std::function<void()> weakCall(T& target, void (U::*method)()) {
    static_assert(std::is_base_of_v<U, T> && std::is_base_of_v<Object, T>);
    Ref<T> ref(target);
    return [ref, method] {
      if (T* t = ref.get()) (t->*method)();
    };
  }
  static void fire(const std::vector<std::function<void()>>& calls);
  bool held_ = false;
};

// A value in [minValue, maxValue], drawn as a horizontal bar. Every setter keeps the value
// in range (a lower maximum pulls it down); whole numbers round it from the next set on.
class Slider : public Component {
 public:
  bool wholeNumbers = false;
  Colour backColour{0.15f, 0.15f, 0.15f, 0.8f};
  Colour fillColour{0.3f, 0.85f, 0.35f, 1};

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  Slider& setValue(float v);
  Slider& setMinValue(float v);
  Slider& setMaxValue(float v);
  float normalizedValue() const;  // 0..1 along the bar; 0 for an empty range

 private:
  float constrain(float v) const;
  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
};

// Text in the world, in the object's local x/y plane, read from its -z side (a camera
// looking along +z sees it upright).
class TextMesh : public Component {
 public:
  std::string text;
  Colour colour{1, 1, 1, 1};
  float size = 1;  // line height in local units
  TextAlign alignment = TextAlign::centre;
  std::string icon;  // a picture one line high before the text ("coin", see picture.h)
};

}  // namespace engine
