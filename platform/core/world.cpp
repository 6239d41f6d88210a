/*
 * Owns the game objects of a world and drives them: creation, waking, starting, destruction, scene
 * changes and the stages of a frame. New objects are appended to objects_ and go live once the
 * outermost build ends; goLive wakes them in creation order and queues their starts for runStarts.
 * Destroying marks objects and runs their callbacks at once, while freeDestroyed releases the
 * memory later, so that pointers and indexes used by loops in progress stay valid. A requested
 * scene waits until the frame's callbacks are done and its destroyed objects are freed.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "platform/core/log.h"
#include "platform/core/pool.h"
#include "platform/core/store.h"

namespace engine {

// --- scene registry ---

namespace {
// Built on first use, so registration from static initialisers elsewhere does not depend on
// initialisation order.
std::map<std::string, SceneBuilder, std::less<>>& registry() {
  static std::map<std::string, SceneBuilder, std::less<>> scenes;
  return scenes;
}
std::set<std::string, std::less<>>& testScenes() {
  static std::set<std::string, std::less<>> names;
  return names;
}
World* currentWorld = nullptr;
}  // namespace

void SceneRegistry::add(std::string name, SceneBuilder builder) {
  auto& r = registry();
  // A duplicate is reported but still stored: the later builder replaces the earlier one.
  if (r.count(name)) Log::error("scene \"" + name + "\" is registered twice");
  r[std::move(name)] = std::move(builder);
}

void SceneRegistry::addTestScene(std::string name, SceneBuilder builder) {
  // The name is copied here first, because the next line moves it away.
  testScenes().insert(name);
  add(std::move(name), std::move(builder));
}

const SceneBuilder* SceneRegistry::find(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::names() {
  std::vector<std::string> out;
  for (auto& [name, builder] : registry())
    if (!testScenes().count(name)) out.push_back(name);
  return out;
}

// --- world ---

World::World(Store& store) : store_(&store) { currentWorld = this; }

World::~World() {
  // The scene goes while the services and the store still exist, because its callbacks may use
  // them. Objects kept across loads survive this step and are freed by objects_.clear().
  unloadScene();
  freeDestroyed();
  tagged_.clear();
  objects_.clear();
  services_.clear();
  store_->flush();
  if (currentWorld == this) currentWorld = nullptr;
}

World& World::current() {
  if (!currentWorld) {
    Log::error("no engine world exists");
    // Declared before the fallback world, so it is destroyed after it: the world's destructor
    // still flushes this store.
    static Store fallbackStore;
    static World fallback(fallbackStore);
    currentWorld = &fallback;
  }
  return *currentWorld;
}
bool World::hasCurrent() { return currentWorld != nullptr; }
void World::makeCurrent() { currentWorld = this; }

void World::addService(std::type_index type, std::unique_ptr<Service> service) {
  Service* raw = service.get();
  services_[type] = std::move(service);
  serviceOrder_.push_back(raw);
}

void World::renderServices() {
  forEachService([this](Service& s) { s.render(*this); });
}

// --- objects ---

GameObject& World::spawn(std::string name, GameObject* parent) {
  // Marks where the current build's objects begin; SIZE_MAX means no mark, so later spawns of the
  // same build leave it alone.
  if (building_ > 0 && buildStart_ == SIZE_MAX) buildStart_ = objects_.size();
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *owned;
  o.creationIndex_ = nextCreationIndex_++;
  objects_.push_back(std::move(owned));
  // Appending keeps the tag's list sorted, because creation indexes only grow. The entry starts
  // inactive and activityChanged sets its flag later.
  tagged_[o.tag_].push_back({&o, false});
  // The local pose is kept, so the object starts at its parent's origin.
  if (parent) o.transform_.setParent(&parent->transform(), false);
  return o;
}

GameObject& World::create(std::string name, GameObject* parent) {
  size_t first = objects_.size();
  GameObject& o = spawn(std::move(name), parent);
  // Inside a build the object stays dormant; the outermost build brings it to life with the rest.
  if (building_ == 0) goLive(first);
  return o;
}

GameObject& World::instantiate(const Template& t, GameObject* parent) {
  size_t first = objects_.size();
  // Holds back waking until the template has filled the object. A nested instantiate raises the
  // count from 1 to 2 and back to 1, so just the outermost call, which returns it to 0, goes live.
  ++building_;
  GameObject& root = spawn(t.name.empty() ? "object" : t.name, parent);
  if (t.build) t.build(root);
  --building_;
  if (building_ == 0) goLive(first);
  return root;
}

GameObject& World::instantiate(const Template& t, vec3 position, GameObject* parent) {
  if (!finite(position)) {
    Log::warning("instantiate \"" + t.name + "\" at a position that is not finite; using the origin");
    position = vec3(0);
  }
  size_t first = objects_.size();
  ++building_;
  // Built without a parent, so the rotation read below is the template's own. It is set again as a
  // world rotation after parenting, and the parent's rotation therefore does not turn the object.
  GameObject& root = spawn(t.name.empty() ? "object" : t.name, nullptr);
  if (t.build) t.build(root);
  quat own = root.transform().rotation();
  if (parent) root.transform().setParent(&parent->transform(), false);
  root.transform().setPosition(position);
  root.transform().setRotation(own);
  --building_;
  if (building_ == 0) goLive(first);
  return root;
}

GameObject& World::instantiate(const Template& t, vec3 position, quat rotation, GameObject* parent) {
  if (!finite(position)) {
    Log::warning("instantiate \"" + t.name + "\" at a position that is not finite; using the origin");
    position = vec3(0);
  }
  size_t first = objects_.size();
  ++building_;
  // The caller gives the world rotation here, so the object can be placed under its parent from
  // the beginning.
  GameObject& root = spawn(t.name.empty() ? "object" : t.name, parent);
  if (t.build) t.build(root);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  --building_;
  if (building_ == 0) goLive(first);
  return root;
}

GameObject& World::instantiate(const Template& t, vec3 position, vec3 eulerDegrees, GameObject* parent) {
  return instantiate(t, position, euler(eulerDegrees), parent);
}

void World::goLive(size_t firstNew) {
  // The earlier start wins. Starting too early does no harm, because objects already live are
  // skipped.
  if (buildStart_ != SIZE_MAX && buildStart_ < firstNew) firstNew = buildStart_;
  buildStart_ = SIZE_MAX;
  // New objects are marked live before any is refreshed: refreshActivity descends into children
  // and would count one that is not yet live as inactive.
  std::vector<GameObject*> fresh;
  for (size_t i = firstNew; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.live_ || o.destroyed_) continue;
    o.live_ = true;
    fresh.push_back(&o);
  }
  std::vector<GameObject*> activated, deactivated;
  for (GameObject* o : fresh) {
    GameObject* p = o->parent();
    if (p && std::find(fresh.begin(), fresh.end(), p) != fresh.end()) continue;  // reached through its root
    refreshActivity(*o, p ? p->activeInHierarchy() : true, activated, deactivated);
  }
  // The refresh collects objects in tree order, while waking follows creation order.
  std::sort(activated.begin(), activated.end(),
            [](const GameObject* a, const GameObject* b) { return a->creationIndex_ < b->creationIndex_; });
  for (GameObject* o : activated) wake(*o);
}

void World::refreshActivity(GameObject& o, bool parentActive, std::vector<GameObject*>& activated,
                            std::vector<GameObject*>& deactivated) {
  bool now = o.live_ && !o.destroyed_ && o.activeSelf_ && parentActive;
  if (now != o.activeInHierarchy_) {
    o.activeInHierarchy_ = now;
    activityChanged(o);
    (now ? activated : deactivated).push_back(&o);
  }
  // The walk continues below an object that did not change, so the whole subtree is brought up to
  // date.
  for (Transform* c : o.transform_.children()) refreshActivity(c->gameObject(), now, activated, deactivated);
}

void World::applyActivity(GameObject& o) {
  GameObject* p = o.parent();
  std::vector<GameObject*> activated, deactivated;
  // The subtree's flags are settled before any callback runs, so onDisable and onEnable already
  // see the final state.
  refreshActivity(o, p ? p->activeInHierarchy() : true, activated, deactivated);
  for (GameObject* d : deactivated) sleep(*d);
  std::sort(activated.begin(), activated.end(),
            [](const GameObject* a, const GameObject* b) { return a->creationIndex_ < b->creationIndex_; });
  for (GameObject* a : activated)
    if (a->activeInHierarchy()) wake(*a);
}

void World::wake(GameObject& o) {
  // Walked by index, since a callback may add components and make the vector reallocate.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->destroyed_) continue;
    c->activeChanged();
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) continue;
    if (!o.activeInHierarchy()) return;  // a callback hid or destroyed it
    if (!b->awoken_) {
      // Set before the call, so that a nested wake or enable cannot run awake a second time.
      b->awoken_ = true;
      b->awake();
      // awake may have hidden the object or destroyed the behaviour; onEnable and start must not
      // follow then.
      if (!o.activeInHierarchy() || b->destroyed_) continue;
    }
    if (b->enabled_ && !b->enabledNotified_) {
      b->enabledNotified_ = true;
      b->onEnable();
    }
    // A disabled behaviour is queued too. runStarts drops it, and enabling it later queues it
    // again.
    if (!b->started_) queueStart(*b);
  }
}

void World::sleep(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    c->activeChanged();
    auto* b = dynamic_cast<Behaviour*>(c);
    // enabledNotified_ pairs the callbacks: onDisable goes to behaviours that have had onEnable
    // without an onDisable since.
    if (b && b->enabledNotified_) {
      b->enabledNotified_ = false;
      b->onDisable();
    }
  }
}

void World::behaviourAdded(Behaviour& b) {
  // A behaviour joins just the lists its hooks name, so the passes over the others do not visit
  // it.
  if (b.hooks_ & Behaviour::kFixedUpdateHook) fixedUpdaters_.push_back(&b);
  if (b.hooks_ & Behaviour::kUpdateHook) updaters_.push_back(&b);
  if (b.hooks_ & Behaviour::kLateUpdateHook) lateUpdaters_.push_back(&b);
  GameObject& o = b.gameObject();
  // During a build or on an inactive object nothing is called yet; wake does it when the object
  // becomes active.
  if (building_ > 0 || !o.activeInHierarchy()) return;
  b.awoken_ = true;
  b.awake();
  // awake may have disabled or destroyed the behaviour. If it was disabled, enabledChanged calls
  // onEnable and queues the start later.
  if (!b.isActiveAndEnabled()) return;
  b.enabledNotified_ = true;
  b.onEnable();
  queueStart(b);
}

void World::enabledChanged(Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b || !b->gameObject().activeInHierarchy() || b->destroyed_) return;
  if (b->enabled_ && !b->enabledNotified_) {
    // Another callback may enable a behaviour before wake reaches it. It gets awake here, and the
    // flags keep wake from repeating the calls.
    if (!b->awoken_) {
      b->awoken_ = true;
      b->awake();
    }
    b->enabledNotified_ = true;
    b->onEnable();
    if (!b->started_) queueStart(*b);
  } else if (!b->enabled_ && b->enabledNotified_) {
    b->enabledNotified_ = false;
    b->onDisable();
  }
}

void World::queueStart(Behaviour& b) { startQueue_.emplace_back(&b); }

void World::runStarts() {
  // A start may create objects whose own starts are queued, and the next round runs them in the
  // same call. After 100 rounds the rest waits for the next call, so an endless chain cannot hang
  // the frame.
  for (int round = 0; round < 100 && !startQueue_.empty(); ++round) {
    std::vector<Ref<Behaviour>> queue;
    queue.swap(startQueue_);
    // Objects instantiated inside another's waking are queued before it: each round runs in
    // creation order instead.
    std::erase_if(queue, [](const Ref<Behaviour>& ref) { return !ref; });
    // Stable, so behaviours of one object start in the order they were queued.
    std::stable_sort(queue.begin(), queue.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
      return a.get()->gameObject().creationIndex() < b.get()->gameObject().creationIndex();
    });
    for (auto& ref : queue) {
      Behaviour* b = ref.get();
      // Checked again for each one, because an earlier start may have destroyed, hidden or
      // disabled it. started_ also covers a behaviour queued twice.
      if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
      b->started_ = true;
      b->start();
    }
  }
}

void World::markDestroyed(GameObject& o) {
  if (o.destroyed_) return;
  std::vector<GameObject*> subtree;
  // An explicit stack collects parents before their children and skips branches destroyed earlier.
  std::vector<GameObject*> stack{&o};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (g->destroyed_) continue;
    subtree.push_back(g);
    for (Transform* c : g->transform_.children()) stack.push_back(&c->gameObject());
  }
  // Activity is recorded before the flags are cleared. The whole subtree is flagged before the
  // first callback, so no callback sees a part of it as still alive.
  std::vector<bool> wasActive;
  for (GameObject* g : subtree) {
    wasActive.push_back(g->activeInHierarchy());
    g->destroyed_ = true;
    g->activeInHierarchy_ = false;
    if (wasActive.back()) activityChanged(*g);
    doomed_.push_back(g);
  }
  for (size_t i = 0; i < subtree.size(); ++i) {
    GameObject* g = subtree[i];
    for (size_t k = 0; k < g->components_.size(); ++k) {
      Component* c = g->components_[k].get();
      if (c->destroyed_) continue;
      auto* b = dynamic_cast<Behaviour*>(c);
      if (b && b->enabledNotified_) {
        b->enabledNotified_ = false;
        // The enabled state is cleared in any case, but the callback goes only to behaviours whose
        // object was active until now.
        if (wasActive[i]) b->onDisable();
      }
      // A behaviour that was never awoken is not told of its destruction.
      if (b && b->awoken_) b->onDestroy();
      c->destroyed_ = true;
      c->destroying();
    }
  }
}

void World::destroy(GameObject& object, float delay) {
  if (object.world_ != this) return;
  // Measured in scaled time, so a time scale of 0 holds the destroy back. A zero, negative or NaN
  // delay destroys at once.
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<GameObject>(&object), time_ + static_cast<double>(delay)});
    return;
  }
  markDestroyed(object);
}

void World::destroy(Component& c) {
  if (c.destroyed_) return;
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (b && b->enabledNotified_) {
    b->enabledNotified_ = false;
    b->onDisable();
  }
  if (b && b->awoken_) b->onDestroy();
  c.destroyed_ = true;
  c.refreshLive();
  c.destroying();
  // The component stays in its owner's list until freeDestroyed. An owner may be recorded several
  // times; duplicates are removed there.
  if (c.owner_) trimmed_.push_back(c.owner_);
}

// Bounded by what was destroyed: the lists and objects that hold none of it are read only as
// pointers, never followed.
void World::freeDestroyed() {
  if (doomed_.empty() && trimmed_.empty()) return;
  std::vector<GameObject*> doomed = std::move(doomed_);
  std::vector<GameObject*> trimmed = std::move(trimmed_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly before it collects
  // again.
  doomed_.clear();
  trimmed_.clear();
  // std::less gives a total order for unrelated pointers, which the built-in comparison does not
  // promise.
  std::sort(trimmed.begin(), trimmed.end(), std::less<>{});
  trimmed.erase(std::unique(trimmed.begin(), trimmed.end()), trimmed.end());
  // A live child of an object about to be freed would keep a dangling parent: it moves to the root.
  std::vector<Transform*> orphans;
  for (GameObject* o : doomed)
    for (Transform* c : o->transform_.children_)
      if (!c->gameObject().destroyed_) orphans.push_back(c);
  // Moved after the collecting loop, because setParent erases from the very list of children that
  // loop walks. The old parent must still exist, as the world pose is computed through it.
  for (Transform* c : orphans) c->setParent(nullptr);
  // A doomed object leaves the children of a live parent.
  for (GameObject* o : doomed)
    if (Transform* p = o->transform_.parent_; p && !p->gameObject().destroyed_)
      std::erase(p->children_, &o->transform_);

  // Addresses to remove from the update lists. Trimmed components are already freed when these are
  // compared, so they must not be followed.
  std::vector<const Component*> gone;
  for (GameObject* o : doomed)
    for (auto& c : o->components_) gone.push_back(c.get());
  for (GameObject* o : trimmed) {
    if (o->destroyed_) continue;  // freed whole below
    auto& cs = o->components_;
    for (auto& c : cs)
      if (c->destroyed_) gone.push_back(c.get());
    if (std::erase_if(cs, [](const std::unique_ptr<Component>& c) { return c->destroyed_; }) > 0) {
      ++o->componentRevision_;
      ++componentRevision_;
    }
  }
  std::sort(gone.begin(), gone.end(), std::less<>{});
  if (!gone.empty())
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
      std::erase_if(*list, [&](const Behaviour* b) {
        return std::binary_search(gone.begin(), gone.end(), static_cast<const Component*>(b), std::less<>{});
      });
  if (doomed.empty()) return;

  std::sort(doomed.begin(), doomed.end(), std::less<>{});
  auto isDoomed = [&](const GameObject* o) {
    return std::binary_search(doomed.begin(), doomed.end(), o, std::less<>{});
  };
  // These views point into the doomed objects' own strings and are valid until the objects are
  // freed at the end. Removing duplicates means each tag's list is filtered once.
  std::vector<std::string_view> tags;
  for (GameObject* o : doomed) tags.push_back(o->tag_);
  std::sort(tags.begin(), tags.end());
  tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
  for (std::string_view tag : tags)
    if (auto it = tagged_.find(tag); it != tagged_.end())
      std::erase_if(it->second, [&](const Tagged& t) { return isDoomed(t.object); });
  // Free children before parents so no object outlives its components' owners.
  std::vector<std::unique_ptr<GameObject>> freed;
  freed.reserve(doomed.size());
  // Closes the gaps in place and keeps creation order: with objects 1 and 3 of five doomed, 0, 2
  // and 4 move to places 0, 1 and 2. Before the first gap a pointer is moved onto itself, which
  // unique_ptr tolerates.
  size_t kept = 0;
  for (auto& o : objects_) {
    if (isDoomed(o.get()))
      freed.push_back(std::move(o));
    else
      objects_[kept++] = std::move(o);
  }
  objects_.resize(kept);
  ++componentRevision_;
  for (auto it = freed.rbegin(); it != freed.rend(); ++it) it->reset();
}

namespace {
// Tag entries, by their objects' creation.
template <class Entry>
bool createdBefore(const Entry& a, const Entry& b) {
  return a.object->creationIndex() < b.object->creationIndex();
}
}  // namespace

// The object must already carry its new tag; before names the list it leaves.
void World::retagged(GameObject& o, const std::string& before) {
  Tagged entry{&o, o.activeInHierarchy()};
  auto it = tagged_.find(before);
  if (it != tagged_.end()) {
    auto& list = it->second;
    auto at = std::lower_bound(list.begin(), list.end(), entry, createdBefore<Tagged>);
    // lower_bound may land on a later object if this one has no entry, hence the identity check.
    if (at != list.end() && at->object == &o) list.erase(at);
  }
  auto& list = tagged_[o.tag_];
  // Inserted by creation and not at the end: object 5 goes between 2 and 9. The searches rely on
  // this order.
  list.insert(std::upper_bound(list.begin(), list.end(), entry, createdBefore<Tagged>), entry);
}

// Expects activeInHierarchy_ to hold its new value already and copies it into the tag entry, so
// searches by tag need not follow the object.
void World::activityChanged(GameObject& o) {
  for (auto& c : o.components_) c->refreshLive();
  auto it = tagged_.find(o.tag_);
  if (it == tagged_.end()) return;
  auto& list = it->second;
  Tagged entry{&o, false};
  auto at = std::lower_bound(list.begin(), list.end(), entry, createdBefore<Tagged>);
  if (at != list.end() && at->object == &o) at->active = o.activeInHierarchy();
}

GameObject* World::findWithTag(std::string_view tag) const {
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return nullptr;
  // The list is in creation order, so the oldest active object wins.
  for (const Tagged& t : it->second)
    if (t.active) return t.object;
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  for (const Tagged& t : it->second)
    if (t.active) out.push_back(t.object);
  return out;
}

GameObject* World::find(std::string_view name) const {
  // A linear walk in creation order; inactive objects are not found.
  for (auto& o : objects_)
    if (o->activeInHierarchy() && o->name_ == name) return o.get();
  return nullptr;
}

// --- scenes ---

void World::loadScene(std::string_view name) {
  // An unknown name is refused right here, which leaves an earlier valid request in place.
  if (!SceneRegistry::find(name)) {
    Log::error("scene \"" + std::string(name) + "\" is not registered; the load is ignored");
    return;
  }
  // A second request in the same frame replaces the first, though both are counted.
  requestedScene_ = std::string(name);
  lastRequest_ = requestedScene_;
  ++sceneRequests_;
  sceneRequested_ = true;
}

bool World::loadSceneNow(std::string_view name) {
  const SceneBuilder* builder = SceneRegistry::find(name);
  if (!builder) return false;
  // A copy, so that registering the name again during the load cannot replace the builder while it
  // runs.
  SceneBuilder copy = *builder;
  loadSceneNow(std::string(name), copy);
  return true;
}

void World::unloadScene() {
  // onDisable and onDestroy may create objects (effects, drops): they go with the scene, so the
  // walk is by index and reaches what the callbacks append.
  const uint64_t madeDuringUnload = nextCreationIndex_;
  // A kept object whose parent goes would go with it: it moves to the root instead.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.kept_ || o.destroyed_ || !o.parent()) continue;
    bool parentKept = false;
    // Any kept ancestor is enough, because it keeps everything below it.
    for (GameObject* g = o.parent(); g && !parentKept; g = g->parent()) parentKept = g->kept_;
    if (parentKept) continue;
    Log::warning("\"" + o.name_ + "\" is kept across loads but its parent \"" + o.parent()->name_ +
                 "\" is not; it moves to the root");
    o.setParent(nullptr);
  }
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.destroyed_) continue;
    bool kept = false;
    // Objects made by the unload's own callbacks go even if marked as kept: with the mark at 40,
    // objects 0 to 39 may stay and those from 40 on are destroyed.
    if (o.creationIndex_ < madeDuringUnload)
      for (GameObject* g = &o; g && !kept; g = g->parent()) kept = g->kept_;
    if (!kept) markDestroyed(o);
  }
  freeDestroyed();
  // Done after the callbacks, so delayed destroys and timed calls they added for objects now gone
  // are dropped too.
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
  timedCalls_.purge();
  forEachService([this](Service& s) { s.sceneUnloaded(*this); });
}

void World::loadSceneNow(std::string name, const SceneBuilder& builder) {
  unloadScene();
  pool::tidy();  // the new scene's objects side by side, not spread over the last one's
  activeScene_ = std::move(name);
  ++building_;
  // Taken after the unload, so kept objects lie before this index and are not woken again.
  size_t first = objects_.size();
  if (buildStart_ == SIZE_MAX) buildStart_ = first;
  builder(*this);
  --building_;
  // Services see the whole scene before any behaviour wakes (the navigation mesh exists in awake).
  forEachService([this](Service& s) { s.sceneLoaded(*this); });
  goLive(first);
  ++scenesLoaded_;
  store_->flush();
}

bool World::saveScreenshot(const std::string& fileName) {
  // Without a screenshot function set, the request simply fails.
  if (!screenshot) return false;
  return screenshot(dataFolder_.empty() ? fileName : dataFolder_ + "/" + fileName);
}

// --- time ---

void World::setTimeScale(float scale) {
  // Written as a negated comparison because NaN fails every comparison and would slip through
  // scale < 0.
  if (!(scale >= 0) || !std::isfinite(scale)) {
    Log::warning("time scale must be a finite value of at least 0; kept " + std::to_string(timeScale_));
    return;
  }
  timeScale_ = scale;
}

namespace {
// A pass over thousands of behaviours waits on memory: each behaviour's first cache line (the
// engine's fields and the first of the game's), then its object's (flags, parent, position),
// is fetched some behaviours ahead.
void fetchAhead(const std::vector<Behaviour*>& list, size_t i, size_t n) {
  // An object is fetched through a behaviour fetched long enough before that reading its
  // owner does not wait for memory.
  constexpr size_t kBehaviour = 32, kObject = 16;
  // At i = 16 this fetches behaviour 48 and the object of behaviour 32, which was itself fetched
  // at i = 0.
  if (i + kBehaviour < n) __builtin_prefetch(list[i + kBehaviour]);
  if (i + kObject < n) __builtin_prefetch(&list[i + kObject]->gameObject());
}
}  // namespace

// Fixed-step callbacks, physics with its contacts, 2D contacts, then creation callbacks of the
// objects the step made.

void World::fixedStep() {
  inFixedStep_ = true;
  // The count is fixed before the loop, so behaviours added by a callback wait for the next pass.
  // Access is by index because adding one may reallocate the list.
  size_t n = fixedUpdaters_.size();
  for (size_t i = 0; i < n; ++i) {
    fetchAhead(fixedUpdaters_, i, n);
    Behaviour* b = fixedUpdaters_[i];
    if (b->started_ && b->isActiveAndEnabled()) b->fixedUpdate();
  }
  forEachService([this](Service& s) { s.physicsStep(*this, kFixedStep); });
  forEachService([this](Service& s) { s.contacts2DStep(*this, kFixedStep); });
  // Cleared before the starts run, so they no longer count as part of the step.
  inFixedStep_ = false;
  runStarts();
}

void World::frame(float realDeltaTime) {
  ++frameCount_;
  // A value that is not finite counts as 0, a negative one is raised to 0 and a long stall is cut
  // to kMaxFrameTime. Unscaled time advances by this limited value as well.
  float real = std::isfinite(realDeltaTime) ? std::clamp(realDeltaTime, 0.0f, kMaxFrameTime) : 0.0f;
  unscaledDeltaTime_ = real;
  deltaTime_ = real * timeScale_;
  unscaledTime_ += real;
  time_ += deltaTime_;

  // 1. input
  input_.sample();
  forEachService([this](Service& s) { s.inputSampled(*this); });
  // 2. creation callbacks
  runStarts();
  // 3. fixed steps
  stats_.fixedSteps = 0;
  fixedAccumulator_ += deltaTime_;
  // If the step were 0.02 s, 0.05 s would give two steps and leave 0.01 s for the next frame. The
  // tolerance accepts a remainder that rounding left just short of a step; the accumulator may
  // then dip below zero and is reset after the loop.
  while (fixedAccumulator_ + 1e-7 >= kFixedStep && stats_.fixedSteps < 50) {
    fixedAccumulator_ -= kFixedStep;
    ++stats_.fixedSteps;
    fixedStep();
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  if (stats_.fixedSteps >= 50) fixedAccumulator_ = 0;  // never spiral when far behind
  // 4. frame callbacks
  size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    fetchAhead(updaters_, i, n);
    Behaviour* b = updaters_[i];
    if (b->started_ && b->isActiveAndEnabled()) b->update();
  }
  // 5. timed calls and timed destroys
  timedCalls_.run(time_);
  if (!delayedDestroys_.empty()) {
    // Due entries are moved out first: destroying runs callbacks, which may add delayed destroys
    // to the list being filtered.
    std::vector<DelayedDestroy> due;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
      if (!d.object) return true;
      if (d.due > time_) return false;
      due.push_back(d);
      return true;
    });
    for (auto& d : due)
      if (GameObject* g = d.object.get()) markDestroyed(*g);
  }
  // 6. late frame callbacks
  n = lateUpdaters_.size();
  for (size_t i = 0; i < n; ++i) {
    fetchAhead(lateUpdaters_, i, n);
    Behaviour* b = lateUpdaters_[i];
    if (b->started_ && b->isActiveAndEnabled()) b->lateUpdate();
  }
  // 7. agents, particles, animation
  forEachService([this](Service& s) { s.agentsStep(*this, deltaTime_); });
  forEachService([this](Service& s) { s.particlesStep(*this, deltaTime_); });
  forEachService([this](Service& s) { s.animationStep(*this, deltaTime_); });
  // 8. destroys
  freeDestroyed();
  // 9. scene load
  if (sceneRequested_) {
    // The request is taken and cleared before loading, so one made by the new scene's callbacks
    // survives until the next frame. With loadRequestedScenes off it is dropped, but lastRequest_
    // still tells of it.
    sceneRequested_ = false;
    std::string name = std::move(requestedScene_);
    requestedScene_.clear();
    if (loadRequestedScenes) loadSceneNow(std::string_view(name));
  }
  // 10. store
  if (store_->dirty()) store_->flush();
}

}  // namespace engine
