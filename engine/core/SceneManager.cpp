/*
 * Forwards the static SceneManager calls to the SceneSet of the current Engine, which owns the
 * active scene, the kept scene and the scenes still emptying. Synchronous and frame-stepped loads
 * both end in Switch: it has the old roots destroyed, parks the old scene in unloading_, builds
 * and adopts the new roots, then tells the listeners. ReleaseUnloaded frees a parked scene once
 * its roots are gone, so it has to run after the object removals.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateBuilder.h"
#include "engine/core/TemplateSource.h"

namespace engine {
namespace {

// Advance both stores and compares this value, so it also marks which of its two steps an
// operation has reached.
constexpr float kLoadedProgress = 0.9f;  // read and checked, waiting for activation

Engine* RequireEngine(const char* what) {
    Engine* engine = Engine::Current();
    Log::Assert(engine != nullptr, fmt::format("SceneManager::{}: no Engine is alive", what));
    return engine;
}

// Reads and checks scene <name> through the installed source (data/scenes/<name>.json).
std::shared_ptr<const Template> ReadScene(std::string_view name, Engine& engine) {
    const TemplateSource& source = TemplateSource::Current();
    std::shared_ptr<const Template> scene = source.loadScene ? source.loadScene(name, engine.components()) : nullptr;
    if (!scene) Log::Errorf("SceneManager: scene \"{}\" could not be loaded", name);
    return scene;
}

}  // namespace

// --- SceneManager (static facade) -----------------------------------------------------------

bool SceneManager::LoadScene(std::string_view name) {
    Engine* engine = RequireEngine("LoadScene");
    if (!engine) return false;
    std::shared_ptr<const Template> scene = ReadScene(name, *engine);
    return scene && engine->scenes().Load(name, *scene);
}

bool SceneManager::LoadScene(std::string_view name, const Template& scene) {
    Engine* engine = RequireEngine("LoadScene");
    return engine && engine->scenes().Load(name, scene);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    Engine* engine = RequireEngine("LoadSceneAsync");
    if (!engine) return nullptr;
    std::shared_ptr<const Template> scene = ReadScene(name, *engine);
    if (!scene) return nullptr;
    return engine->scenes().LoadAsync(name, std::move(scene), engine->time().frameCount);
}

Scene* SceneManager::GetActiveScene() {
    Engine* engine = Engine::Current();
    return engine ? &engine->scenes().active() : nullptr;
}

Scene* SceneManager::GetDontDestroyOnLoadScene() {
    Engine* engine = Engine::Current();
    return engine ? &engine->scenes().persistent() : nullptr;
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    Engine* engine = RequireEngine("AddSceneLoadedListener");
    // Listener ids start at 1, so the 0 returned without an engine never matches a listener.
    return engine ? engine->scenes().AddListener(std::move(listener)) : 0;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    if (Engine* engine = Engine::Current()) engine->scenes().RemoveListener(id);
}

// --- SceneSet -------------------------------------------------------------------------------

SceneSet::SceneSet()
    : active_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

// Defined here because destroying the unique_ptr members needs the full Scene type, which the
// header only declares.
SceneSet::~SceneSet() = default;

bool SceneSet::Load(std::string_view name, const Template& scene) {
    if (!scene.isScene()) {
        Log::Assert(false, fmt::format("SceneManager::LoadScene: {} is a template, not a scene", scene.file()));
        return false;
    }
    Switch(name, scene);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneSet::LoadAsync(std::string_view name, std::shared_ptr<const Template> scene,
                                                        std::int64_t frame) {
    auto op = std::make_shared<SceneLoadOperation>(std::string(name));
    op->data_ = std::move(scene);
    op->requestFrame_ = frame;
    asyncLoads_.push_back(op);
    return op;
}

// A load requested in frame 10 does nothing in Advance(10), goes to 0.9 in Advance(11) and
// switches in Advance(12) if activation is allowed. Only the front of the queue moves, so an
// operation held by allowSceneActivation also holds back those behind it.
void SceneSet::Advance(std::int64_t frame) {
    if (asyncLoads_.empty()) return;
    std::shared_ptr<SceneLoadOperation> op = asyncLoads_.front();
    if (frame <= op->requestFrame_) return;  // starts on the frame after the request
    if (op->progress_ < kLoadedProgress) {
        op->progress_ = kLoadedProgress;
        op->requestFrame_ = frame;  // activation comes on a later frame
        return;
    }
    if (!op->allowSceneActivation || frame <= op->requestFrame_) return;
    // Leaves the queue before Switch, since Awake code or listeners may request further loads and
    // change asyncLoads_; the local op keeps the operation alive.
    asyncLoads_.erase(asyncLoads_.begin());
    Switch(op->scene_, *op->data_);
    op->data_.reset();
    // Set after Switch, so listeners called from it still see 0.9 and isDone() false.
    op->progress_ = 1.0f;
    op->done_ = true;
}

void SceneSet::Switch(std::string_view name, const Template& scene) {
    Engine* engine = Engine::Current();
    // The old scene's objects report themselves destroyed now and are removed at the end
    // of the frame; the scene itself goes once they are gone.
    for (const auto& root : active_->roots_) engine->world().Destroy(*root, 0.0f, engine->time().time);
    unloading_.push_back(std::move(active_));
    // Replaced before the roots are adopted, so Awake code that asks for the active scene gets the
    // new one.
    active_ = std::make_unique<Scene>(std::string(name), scene.settings());
    std::vector<std::unique_ptr<GameObject>> roots = TemplateBuilder::Build(scene, engine->components());
    for (auto& root : roots) active_->Adopt(std::move(root));
    // The new scene's fixed steps start afresh: the part of a step that the frames before it
    // left over is dropped, so how its steps fall between frames never depends on how many
    // frames the loading took.
    engine->time().fixedAccumulator = 0.0;
    Log::Infof("SceneManager: scene \"{}\" loaded", name);
    // Listeners may add or remove listeners.
    auto listeners = listeners_;
    // Iterating the copy means a listener added here is first called at the next switch, and one
    // removed here still gets this call.
    for (auto& [id, listener] : listeners) listener(*active_);
}

void SceneSet::ReleaseUnloaded() {
    std::erase_if(unloading_, [](const std::unique_ptr<Scene>& s) { return s->roots_.empty(); });
}

void SceneSet::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent()) {
        Log::Warnf("DontDestroyOnLoad: \"{}\" is not a root object; only root objects are kept", object.name());
        return;
    }
    Scene* from = object.scene_;
    if (!from || from == persistent_.get()) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == from->roots_.end()) return;
    // Ownership is taken out before the erase, which would otherwise destroy the object; its
    // address stays the same, and Awake does not run again because Adopt is not used.
    std::unique_ptr<GameObject> moved = std::move(*it);
    from->roots_.erase(it);
    moved->scene_ = persistent_.get();
    persistent_->roots_.push_back(std::move(moved));
}

std::vector<Scene*> SceneSet::loaded() { return {active_.get(), persistent_.get()}; }

int SceneSet::AddListener(std::function<void(Scene&)> listener) {
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SceneSet::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// Unlike loaded(), this includes the parked scenes, whose objects may still exist.
std::vector<Scene*> SceneSet::all() {
    std::vector<Scene*> out = {active_.get(), persistent_.get()};
    for (const auto& s : unloading_) out.push_back(s.get());
    return out;
}

// nextListener_ keeps counting, so an id from before the reset cannot remove a listener added
// later. A pending operation still held by a caller never becomes done.
void SceneSet::Reset() {
    unloading_.clear();
    asyncLoads_.clear();
    listeners_.clear();
    active_ = std::make_unique<Scene>("");
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

}  // namespace engine
