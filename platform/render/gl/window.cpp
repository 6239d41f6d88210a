#include "platform/render/gl/window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/store.h"
#include "platform/core/world.h"
#include "platform/render/gl/font.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/gl/smoke_scene.h"
#include "platform/render/gl/sprite_scene.h"

namespace engine {

// Registered with the window, which every windowed program links; the window's tests load them.
static TestSceneRegistration smokeScene{SmokeLayout::kName, buildRenderSmoke};
static TestSceneRegistration spriteScene{SpriteLayout::kName, buildSpriteSmoke};

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Without a window manager a window ends by being destroyed or by its client being killed.
// X reports either as an error whose default handler ends the process on the spot with
// status 1, losing the frame's progress. These handlers make both a normal close. libX11 is
// reached through the copy SDL loaded, so the program links no X library of its own.
struct XWatch {
  ::Window window = 0;
  bool gone = false;
  World* world = nullptr;            // whose progress is kept when the display goes away
  const char* unfinished = nullptr;  // what such an end leaves undone (exit status 1), if anything
  XErrorHandler previous = nullptr;
  XIOErrorHandler previousIO = nullptr;
  XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
  XIOErrorHandler (*setIOErrorHandler)(XIOErrorHandler) = nullptr;
  int (*sync)(Display*, Bool) = nullptr;
  Display* display = nullptr;
  void* library = nullptr;
};
XWatch xwatch;

int onXError(Display* display, XErrorEvent* e) {
  // Our window is the only one: once another client destroys it, requests on it or on the
  // drawables made for it fail, whichever id they name.
  bool ours = xwatch.window && e->resourceid == xwatch.window;
  if (xwatch.window && (ours || e->error_code == BadWindow || e->error_code == BadDrawable)) {
    xwatch.gone = true;  // the next pump ends the run
    return 0;
  }
  return xwatch.previous ? xwatch.previous(display, e) : 0;
}

[[noreturn]] int onXConnectionLost(Display*) {
  // Nothing can be drawn or asked of X any more, and Xlib may not return from here.
  if (xwatch.world) xwatch.world->store().close();
  if (xwatch.unfinished) std::fprintf(stderr, "arcade: the display closed; %s\n", xwatch.unfinished);
  std::_Exit(xwatch.unfinished ? 1 : 0);
}

void watchX(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return;
  auto setError = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(SDL_LoadFunction(x11, "XSetErrorHandler"));
  auto setIOError = reinterpret_cast<XIOErrorHandler (*)(XIOErrorHandler)>(SDL_LoadFunction(x11, "XSetIOErrorHandler"));
  auto sync = reinterpret_cast<int (*)(Display*, Bool)>(SDL_LoadFunction(x11, "XSync"));
  if (!setError || !setIOError || !sync) {
    SDL_UnloadObject(x11);
    return;
  }
  xwatch = XWatch{};
  xwatch.library = x11;
  xwatch.window = info.info.x11.window;
  xwatch.display = info.info.x11.display;
  xwatch.sync = sync;
  xwatch.setErrorHandler = setError;
  xwatch.setIOErrorHandler = setIOError;
  xwatch.previous = setError(onXError);
  xwatch.previousIO = setIOError(onXConnectionLost);
}

// Lets the errors of requests made so far reach the handlers while they are still ours.
void settleX() {
  if (xwatch.sync) xwatch.sync(xwatch.display, False);
}

void unwatchX() {
  if (!xwatch.setErrorHandler) return;
  xwatch.setErrorHandler(xwatch.previous);
  xwatch.setIOErrorHandler(xwatch.previousIO);
  SDL_UnloadObject(xwatch.library);
  xwatch = XWatch{};
}

bool windowGone() { return xwatch.gone; }
void keepProgressOf(World* world) { xwatch.world = world; }
void leftUndoneIfLost(const char* what) { xwatch.unfinished = what; }
#else
void watchX(SDL_Window*) {}
void settleX() {}
void unwatchX() {}
bool windowGone() { return false; }
void keepProgressOf(World*) {}
void leftUndoneIfLost(const char*) {}
#endif

std::string keyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Turns SDL events into the raw input state. The mouse is one touch (id 0) and mouse
// button 0; fingers are touches from id 1.
class EventPump {
 public:
  explicit EventPump(SDL_Window* window) : window_(window) {}

  // False when the window was closed.
  bool pump(InputState& in) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          open = false;
          break;
        case SDL_WINDOWEVENT:
          // Keys held while the window loses focus never see their release.
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.clear();
          // The window manager's close button, whatever SDL makes of the last window closing.
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
          break;
        case SDL_KEYDOWN:
          if (!e.key.repeat) {
            std::string name = keyName(e.key.keysym.sym);
            if (!name.empty()) in.setKey(name, true);
          }
          break;
        case SDL_KEYUP: {
          std::string name = keyName(e.key.keysym.sym);
          if (!name.empty()) in.setKey(name, false);
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          bool down = e.type == SDL_MOUSEBUTTONDOWN;
          vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
          if (e.button.button == SDL_BUTTON_LEFT) {
            leftHeld_ = down;
            if (down) {
              in.setTouch(0, p);
              in.setMouse(p, true);
            } else {
              in.releaseTouch(0);
              in.setMouse(p, false);
            }
          } else {
            int b = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b > 0) in.setMouseButton(b, down);
          }
          break;
        }
        case SDL_MOUSEMOTION: {
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          vec2 p = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
          if (leftHeld_) in.setTouch(0, p);
          in.setMouse(p, leftHeld_);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          int id = fingerId(e.tfinger.touchId, e.tfinger.fingerId);
          vec2 size = drawableSize();
          vec2 p{e.tfinger.x * size.x, (1 - e.tfinger.y) * size.y};
          in.setTouch(id, p);
          if (e.type == SDL_FINGERUP) {
            fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
            in.releaseTouch(id);
          }
          break;
        }
        default:
          break;
      }
    }
    return open && !windowGone();
  }

 private:
  vec2 drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  // Window coordinates (y down) to screen pixels (origin bottom left).
  vec2 toScreen(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    vec2 d = drawableSize();
    float sx = ww > 0 ? d.x / static_cast<float>(ww) : 1, sy = wh > 0 ? d.y / static_cast<float>(wh) : 1;
    return {x * sx, d.y - y * sy};
  }
  int fingerId(SDL_TouchID touch, SDL_FingerID finger) {
    auto key = std::make_pair(touch, finger);
    auto it = fingers_.find(key);
    if (it != fingers_.end()) return it->second;
    int id = 1;
    for (bool taken = true; taken; ++id) {
      taken = false;
      for (auto& [k, v] : fingers_)
        if (v == id) taken = true;
      if (!taken) break;
    }
    fingers_[key] = id;
    return id;
  }

  SDL_Window* window_;
  bool leftHeld_ = false;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
};

}  // namespace

struct GameWindow::Parts {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool vsync = false;
  std::unique_ptr<EventPump> events;
  std::unique_ptr<Renderer> renderer;
  World* bound = nullptr;
};

std::unique_ptr<GameWindow> GameWindow::open(const WindowOptions& options, int& status, std::string& message) {
  auto noDisplay = [&](std::string why) {
    status = 2;
    message = "no display available (" + why + "); run with --headless";
    return nullptr;
  };
#if defined(__linux__) && !defined(__ANDROID__)
  // Checked before SDL probes its drivers, which print complaints of their own.
  auto unset = [](const char* name) {
    const char* v = std::getenv(name);
    return !v || !*v;
  };
  if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER"))
    return noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
  // With only an X display named, don't let SDL wander through the other drivers.
  if (unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::string why = SDL_GetError();
    SDL_Quit();
    return noDisplay(why);
  }
  std::unique_ptr<GameWindow> gw(new GameWindow);
  Parts& p = *gw->parts_;
  // SDL falls back to drivers that draw nowhere; a player would see nothing, so those
  // count as no display unless asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) && !(asked && *asked))
    return noDisplay("no X11 or Wayland display found");

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  int width = std::max(options.width, 1), height = std::max(options.height, 1);
  // A window past the display's edges shows nothing more and costs its whole size in memory
  // and drawing; shrink it to fit, keeping its shape.
  if (SDL_Rect display; SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0 &&
                        (width > display.w || height > display.h)) {
    double scale = std::min(static_cast<double>(display.w) / width, static_cast<double>(display.h) / height);
    int w = std::max(1, static_cast<int>(width * scale)), h = std::max(1, static_cast<int>(height * scale));
    Log::warning("a " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                 " window is larger than the display (" + std::to_string(display.w) + "x" + std::to_string(display.h) +
                 "); it opens at " + std::to_string(w) + "x" + std::to_string(h));
    width = w;
    height = h;
  }
  width = std::min(width, 16384), height = std::min(height, 16384);
  p.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!p.window) return noDisplay(std::string("cannot open a window: ") + SDL_GetError());
  p.context = SDL_GL_CreateContext(p.window);
  if (!p.context) return noDisplay(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major * 10 + minor < 33)
    return noDisplay("OpenGL " + std::to_string(major) + "." + std::to_string(minor) + ", 3.3 needed");
  p.vsync = SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0 && options.vsync;

  std::string fontFolder = options.fontFolder;
  if (fontFolder.empty()) {
    const char* env = std::getenv("ARCADE_FONT_DIR");
    fontFolder = env && *env ? env : Font::kDefaultFolder;
  }
  std::string emojiFont = options.emojiFont;
  if (emojiFont.empty()) {
    const char* env = std::getenv("ARCADE_EMOJI_FONT");
    emojiFont = env && *env ? env : SpriteAtlas::kDefaultEmojiFont;
  }
  p.renderer = std::make_unique<Renderer>();
  if (!p.renderer->init(fontFolder, message, emojiFont)) {
    status = 1;
    return nullptr;
  }
  p.events = std::make_unique<EventPump>(p.window);
  watchX(p.window);
  status = 0;
  return gw;
}

GameWindow::GameWindow() : parts_(std::make_unique<Parts>()) {}

GameWindow::~GameWindow() {
  if (parts_->bound) parts_->bound->screenshot = nullptr;
  parts_->renderer.reset();  // its GL objects go while the context lives
  if (parts_->context) SDL_GL_DeleteContext(parts_->context);
  if (parts_->window) SDL_DestroyWindow(parts_->window);
  // Destroying a window that is already gone is an X error too, and SDL closes the display
  // under the default handler.
  settleX();
  unwatchX();
  SDL_Quit();
}

void GameWindow::bind(World& world) {
  parts_->bound = &world;
  keepProgressOf(&world);
  world.screenshot = [this, &world](const std::string& path) { return screenshot(world, path); };
}

bool GameWindow::screenshot(World& world, const std::string& path) {
  vec2 s = size();
  return parts_->renderer->screenshot(world, static_cast<int>(s.x), static_cast<int>(s.y), path);
}

bool GameWindow::pump(World& world) { return parts_->events->pump(world.input()); }

vec2 GameWindow::size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(parts_->window, &w, &h);
  return {static_cast<float>(std::max(w, 0)), static_cast<float>(std::max(h, 0))};
}

void GameWindow::draw(World& world) {
  vec2 s = size();
  int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
  world.renderServices();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  parts_->renderer->render(world, w, h);
  SDL_GL_SwapWindow(parts_->window);
}

bool GameWindow::vsync() const { return parts_->vsync; }
Renderer& GameWindow::renderer() { return *parts_->renderer; }

int runWindow(World& world, const WindowOptions& options) {
  int status = 0;
  std::string message;
  std::unique_ptr<GameWindow> window = GameWindow::open(options, status, message);
  if (!window) {
    std::fprintf(stderr, "arcade: %s\n", message.c_str());
    return status;
  }
  window->bind(world);
  if (!options.screenshotPath.empty()) leftUndoneIfLost("no screenshot was written");
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t last = SDL_GetPerformanceCounter();
  float dt = 1.0f / 60.0f;
  for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    if (!window->pump(world)) break;
    world.setScreenSize(window->size());
    world.frame(dt);
    window->draw(world);

    uint64_t now = SDL_GetPerformanceCounter();
    double spent = static_cast<double>(now - last) / frequency;
    // Without vertical sync, keep to about 60 frames a second rather than spin.
    if (!window->vsync() && spent < 1.0 / 60.0) {
      SDL_Delay(static_cast<uint32_t>((1.0 / 60.0 - spent) * 1000.0));
      now = SDL_GetPerformanceCounter();
      spent = static_cast<double>(now - last) / frequency;
    }
    last = now;
    dt = static_cast<float>(spent);
  }
  if (!options.screenshotPath.empty() && !window->screenshot(world, options.screenshotPath)) return 1;
  return 0;
}

}  // namespace engine
