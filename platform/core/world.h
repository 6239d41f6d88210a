#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/timed_calls.h"

namespace engine {

class Store;
class World;

// Code that builds an object hierarchy under the given root.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

using SceneBuilder = std::function<void(World&)>;

// Scenes are built in code and registered by name before the world runs.
struct SceneRegistry {
  static void add(std::string name, SceneBuilder builder);
  // A scene that exists for tests: found by name, left out of names().
  static void addTestScene(std::string name, SceneBuilder builder);
  static const SceneBuilder* find(std::string_view name);
  static std::vector<std::string> names();  // sorted; the game's scenes only
};

// Registers a scene at static-initialisation time: `static SceneRegistration r{"pizza", buildPizza};`
struct SceneRegistration {
  SceneRegistration(std::string name, SceneBuilder builder) { SceneRegistry::add(std::move(name), std::move(builder)); }
};
struct TestSceneRegistration {
  TestSceneRegistration(std::string name, SceneBuilder builder) {
    SceneRegistry::addTestScene(std::move(name), std::move(builder));
  }
};

// An engine service that runs inside the frame (physics, navigation, UI, particles, animation).
// Services are created on first use through World::service<T>() and live as long as the world.
// A service takes its place in the frame by the step it overrides; World::frame calls the
// steps in the frame's order, each for every service in the order the services were made.
class Service {
 public:
  virtual ~Service() = default;
  virtual void inputSampled(World&) {}           // 1, after input: pointer routing
  virtual void physicsStep(World&, float) {}     // 3, each fixed step, after fixed-step callbacks
  virtual void contacts2DStep(World&, float) {}  // 3, each fixed step, after physics
  virtual void agentsStep(World&, float) {}      // 7
  virtual void particlesStep(World&, float) {}   // 7, after agents
  virtual void animationStep(World&, float) {}   // 7, after particles
  virtual void render(World&) {}                 // 11, windowed runs only
  virtual void sceneLoaded(World&) {}            // after a scene is built, before it wakes
  virtual void sceneUnloaded(World&) {}          // after the old scene's objects are gone
};

struct FrameStats {
  int fixedSteps = 0;  // fixed steps run in the last frame
};

class World {
 public:
  explicit World(Store& store);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code talks to through the static facades (Time, Scenes, Prefs, ...).
  static World& current();
  static bool hasCurrent();
  void makeCurrent();

  // --- objects ---
  GameObject& create(std::string name, GameObject* parent = nullptr);
  GameObject& instantiate(const Template& t, GameObject* parent = nullptr);
  // At a world position with the template's own rotation: the template is built on its own,
  // then placed, so the rotation it gives its root holds in the world whatever the parent.
  GameObject& instantiate(const Template& t, vec3 position, GameObject* parent = nullptr);
  GameObject& instantiate(const Template& t, vec3 position, quat rotation, GameObject* parent = nullptr);
  GameObject& instantiate(const Template& t, vec3 position, vec3 eulerDegrees, GameObject* parent = nullptr);
  void destroy(GameObject& object, float delay = 0.0f);
  void destroy(Component& component);
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  GameObject* find(std::string_view name) const;  // active objects, first by build order
  // Every live object, in build then instantiation order (active or not).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // --- scenes ---
  // Deferred to the end of the frame; the last request of a frame wins; unknown names are logged.
  void loadScene(std::string_view name);
  // Loads at once (program start and tests); false for unknown names.
  bool loadSceneNow(std::string_view name);
  // Builds a scene from code that is not registered (tests).
  void loadSceneNow(std::string name, const SceneBuilder& builder);
  const std::string& activeScene() const { return activeScene_; }
  // The last scene name asked for by loadScene (kept after the load; tests read it).
  const std::string& requestedScene() const { return lastRequest_; }
  int sceneRequests() const { return sceneRequests_; }
  // Tests may keep the current scene and only record requests.
  bool loadRequestedScenes = true;
  int scenesLoaded() const { return scenesLoaded_; }

  // --- time ---
  void frame(float realDeltaTime);
  float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale);
  uint64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  const FrameStats& lastFrame() const { return stats_; }
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;

  // --- services ---
  template <class S>
  S& service() {
    auto it = services_.find(typeid(S));
    if (it != services_.end()) return static_cast<S&>(*it->second);
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    addService(typeid(S), std::move(owned));
    return ref;
  }
  template <class S>
  S* findService() const {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  void renderServices();

  // The version last given to a transform of this world: unchanged since an earlier read means
  // no transform was written in between.
  uint64_t transformVersion() const { return transformVersion_; }
  // Bumped whenever a component joins or leaves any object of this world, so caches of an
  // object's components can tell without reading the object.
  uint64_t componentRevision() const { return componentRevision_; }

  Store& store() { return *store_; }
  InputState& input() { return input_; }
  LayerNames& layerNames() { return layerNames_; }
  TimedCalls& timedCalls() { return timedCalls_; }
  RandomGenerator& random() { return random_; }

  // Screen size in pixels (the window's, or the headless default 1080 x 1920).
  vec2 screenSize() const { return screenSize_; }
  void setScreenSize(vec2 size) { screenSize_ = size; }
  // Where "screen.jpg" and the store live; empty for in-memory worlds.
  const std::string& dataFolder() const { return dataFolder_; }
  void setDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
  // Set by the renderer: writes a JPEG of the last frame; null when headless.
  std::function<bool(const std::string& path)> screenshot;
  // The "p" debug key: the last frame as a JPEG in the data folder; a no-op when headless.
  bool saveScreenshot(const std::string& fileName = "screen.jpg");

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Component;
  friend class Transform;

  void addService(std::type_index type, std::unique_ptr<Service> service);
  // By index: a step may make the first service of another kind.
  template <class F>
  void forEachService(F&& f) {
    for (size_t i = 0; i < serviceOrder_.size(); ++i) f(*serviceOrder_[i]);
  }
  GameObject& spawn(std::string name, GameObject* parent);
  void goLive(size_t firstNew);
  void refreshActivity(GameObject& object, bool parentActive, std::vector<GameObject*>& activated,
                       std::vector<GameObject*>& deactivated);
  void applyActivity(GameObject& object);
  void wake(GameObject& object);
  void sleep(GameObject& object);
  void behaviourAdded(Behaviour& b);
  void queueStart(Behaviour& b);
  void runStarts();
  void fixedStep();
  void freeDestroyed();
  void unloadScene();
  void markDestroyed(GameObject& object);
  void enabledChanged(Component& c);
  void retagged(GameObject& object, const std::string& before);
  // Its activity in the hierarchy changed: its components and its tag entry follow.
  void activityChanged(GameObject& object);

  Store* store_;
  InputState input_;
  LayerNames layerNames_;
  TimedCalls timedCalls_;
  RandomGenerator random_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // Behaviours by the per-step callbacks their classes override, each list in the order they
  // were added, so a pass reads only the behaviours it calls.
  std::vector<Behaviour*> fixedUpdaters_, updaters_, lateUpdaters_;
  // Live objects by tag, each list in creation order, so tag searches skip the rest; each entry
  // keeps whether its object is active in the hierarchy, so a search skips the hidden ones
  // without reading them.
  struct Tagged {
    GameObject* object;
    bool active;
  };
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<Tagged>, TagHash, std::equal_to<>> tagged_;
  std::vector<Ref<Behaviour>> startQueue_;
  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<Service*> serviceOrder_;
  int building_ = 0;  // > 0 while a scene or template is being built: waking waits
  size_t buildStart_ = SIZE_MAX;
  // Marked destroyed since the last free: the objects, and the live ones that lost a component.
  std::vector<GameObject*> doomed_, trimmed_;
  uint64_t nextCreationIndex_ = 1;
  uint64_t transformVersion_ = 0;
  uint64_t componentRevision_ = 0;

  std::string activeScene_;
  std::string requestedScene_;
  std::string lastRequest_;
  int sceneRequests_ = 0;
  bool sceneRequested_ = false;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  int scenesLoaded_ = 0;

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedAccumulator_ = 0;
  float timeScale_ = 1;
  bool inFixedStep_ = false;
  uint64_t frameCount_ = 0;
  FrameStats stats_;
  vec2 screenSize_{1080, 1920};
  std::string dataFolder_;
};

}  // namespace engine
