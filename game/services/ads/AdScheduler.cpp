/*
 * Turns a scene name into a loaded ad and then into a shown one. Build makes the unit, group and
 * scene records and has to run first, since Load and Show do nothing for a scene they cannot find.
 * Load picks groups, and Request queues one unit of a group for StartWaiting, which keeps the
 * running loads within the limit. The service answers through Handle, which frees the slot and,
 * after a failure, moves the waterfall on to a later unit. Show uses up a loaded unit, and the
 * Closed report ends the show in FinishScene, which runs the caller's callback.
 */
#include "game/services/ads/AdScheduler.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/Prefs.h"

namespace game {

std::string_view ReportName(AdServiceReport::Kind kind) {
    switch (kind) {
        case AdServiceReport::Kind::Loaded: return "loaded";
        case AdServiceReport::Kind::Failed: return "failed";
        case AdServiceReport::Kind::Shown: return "shown";
        case AdServiceReport::Kind::Clicked: return "clicked";
        case AdServiceReport::Kind::Closed: return "closed";
    }
    return "?";
}

AdScheduler::AdScheduler(AdService& service, Clock clock) : service_(service), clock_(std::move(clock)) {}

void AdScheduler::Build(AdCfg cfg) {
    cfg_ = std::move(cfg);
    // Groups, scenes, the queue and lastStarted_ hold plain pointers to units, so they are all
    // reset together with the units that own the memory.
    units_.clear();
    groups_.clear();
    scenes_.clear();
    waiting_.clear();
    running_ = 0;
    limit_ = kParallelLoads;
    lastStarted_ = nullptr;
    overtime_ = cfg_.unitStandLoadSec > 0.0f ? cfg_.unitStandLoadSec : kDefaultOvertime;

    std::set<AD_CHANNEL> networks;
    for (const AdUnitRawData& raw : cfg_.units) {
        if (raw.code.empty() || units_.contains(raw.code)) {
            engine::Log::Warnf("@AdScheduler unit \"{}\" is unnamed or named twice; the first one is kept", raw.code);
            continue;
        }
        auto unit = std::make_unique<Unit>();
        unit->raw = raw;
        // A unit with an unknown format is kept and handled as an interstitial.
        unit->type = raw.type().value_or(AD_TYPE::interstitial);
        if (raw.channel() == AD_CHANNEL::facebook && unit->raw.reqcd == 0.0f) unit->raw.reqcd = kFacebookReqcd;
        networks.insert(raw.channel());
        units_.emplace(raw.code, std::move(unit));
    }
    for (const AdGroupRawData& raw : cfg_.groups) {
        if (raw.code.empty() || groups_.contains(raw.code)) {
            engine::Log::Warnf("@AdScheduler group \"{}\" is unnamed or named twice; the first one is kept", raw.code);
            continue;
        }
        auto group = std::make_unique<Group>();
        group->raw = raw;
        for (const AdUnitBrief& brief : raw.units) {
            const auto it = units_.find(brief.unit);
            if (it == units_.end()) {
                engine::Log::Warnf("@AdScheduler group {} lists unknown unit {}", raw.code, brief.unit);
                continue;
            }
            // The pointer stays valid until the next Build, because units_ owns the unit and
            // nothing else removes it.
            group->units.push_back(it->second.get());
        }
        monitor_.Enter(raw.cooldown);
        groups_.emplace(raw.code, std::move(group));
    }
    for (const AdSceneInfo& info : cfg_.scenes) {
        auto scene = std::make_unique<Scene>();
        scene->info = info;
        scenes_.push_back(std::move(scene));
    }
    // Networks start last, when the records are complete, so a report sent from within InitNetwork
    // would find its unit. The set makes this one call per network, however many units use it.
    for (AD_CHANNEL channel : networks) service_.InitNetwork(channel, cfg_.AppId(channel));
}

AdScheduler::Scene* AdScheduler::FindScene(std::string_view code) {
    for (auto& scene : scenes_) {
        // Scene codes are not checked for duplicates in Build; the first scene with the code is
        // the one found.
        if (scene->info.code == code) return scene.get();
    }
    return nullptr;
}

const AdScheduler::Scene* AdScheduler::FindScene(std::string_view code) const {
    return const_cast<AdScheduler*>(this)->FindScene(code);
}

AdScheduler::Group* AdScheduler::FindGroup(std::string_view code) {
    const auto it = groups_.find(code);
    return it == groups_.end() ? nullptr : it->second.get();
}

const AdScheduler::Group* AdScheduler::FindGroup(std::string_view code) const {
    return const_cast<AdScheduler*>(this)->FindGroup(code);
}

bool AdScheduler::HasScene(std::string_view scene) const { return FindScene(scene) != nullptr; }

bool AdScheduler::Ready(const Unit& unit) const {
    // Both halves are needed: the state drops to Idle when a show uses the ad, and the service can
    // still say that a loaded ad is no longer ready.
    return unit.state == UnitState::Loaded && service_.IsReady(unit.raw.code);
}

bool AdScheduler::Loading(const Unit& unit) const {
    if (unit.state == UnitState::Waiting) return true;
    // With an overtime of 30, a load started at 100 counts as loading up to 130; from then on the
    // unit may be requested again. A queued unit has no such time limit.
    return unit.state == UnitState::Loading && Now() - unit.loadStart < overtime_;
}

bool AdScheduler::WithinReqcd(const Unit& unit) const {
    // With reqcd 35 and a request at 100, the unit is held back until 135. The initial lastRequest
    // lies far in the past, so the first request passes.
    return unit.raw.reqcd > 0.0f && Now() - unit.lastRequest < unit.raw.reqcd;
}

const AdScheduler::Group* AdScheduler::SuitableGroup(const Scene& scene) const {
    const double now = Now();
    for (const AdGroupBrief& brief : scene.info.groups) {
        const Group* group = FindGroup(brief.group);
        // A group in cooldown is passed over even when it has a ready unit, so a group of lower
        // priority can be shown in its place.
        if (!group || monitor_.InCooldown(group->raw.cooldown, now)) continue;
        if (std::any_of(group->units.begin(), group->units.end(), [&](const Unit* u) { return Ready(*u); })) return group;
    }
    return nullptr;
}

bool AdScheduler::IsAvaiable(std::string_view scene) const {
    const Scene* s = FindScene(scene);
    return s && SuitableGroup(*s);
}

std::string AdScheduler::CountKey(std::string_view scene, std::string_view group) {
    return fmt::format("AD_{}_{}_ONLY", scene, group);
}

int AdScheduler::DailyShowCnt(std::string_view key) {
    // The count is only ever written as a whole number from 0 up; a damaged store may hold
    // anything: a negative count reads as none, one past the int range as the largest.
    const engine::StoredValue stored = engine::Prefs::Read(key);
    switch (stored.kind) {
        case engine::StoredValue::Kind::Missing: return 0;
        case engine::StoredValue::Kind::Integer:
            return static_cast<int>(std::clamp<std::int64_t>(stored.integer, 0, std::numeric_limits<int>::max()));
        default:
            engine::Log::Warnf("@AdScheduler the stored show count {} is not a whole number; read as 0", key);
            return 0;
    }
}

void AdScheduler::ShowOnce4DailySave(std::string_view key) {
    const int count = DailyShowCnt(key);
    // At the largest int the count stays put instead of overflowing.
    engine::Prefs::SetInt(key, count < std::numeric_limits<int>::max() ? count + 1 : count);
}

void AdScheduler::Load(std::string_view sceneName) {
    Scene* scene = FindScene(sceneName);
    if (!scene) return;
    for (const AdGroupBrief& brief : scene->info.groups) {
        Group* group = FindGroup(brief.group);
        if (!group) continue;
        // A limited group still below its count ends the walk, so the groups after it are not
        // loaded. With weight 3 and a stored count of 2 the walk stops here; with a count of 3 it
        // goes on to the next group.
        if (brief.policy == GROUP_POLICY::DAILY_CNT_LIMIT &&
            DailyShowCnt(CountKey(scene->info.code, group->raw.code)) < brief.weight) {
            LoadGroup(*group);
            return;
        }
        LoadGroup(*group);
    }
}

void AdScheduler::LoadGroup(Group& group) {
    // One ready or pending unit is enough for a group. Otherwise the first unit in try order that
    // is outside its reqcd is requested, and the later ones wait for a failure.
    if (std::any_of(group.units.begin(), group.units.end(), [&](const Unit* u) { return Ready(*u) || Loading(*u); })) {
        return;
    }
    for (Unit* unit : group.units) {
        if (Loading(*unit) || WithinReqcd(*unit)) continue;
        // Marks the group so that ContinueWaterfall moves it on if this unit fails.
        group.inWaterfall = true;
        Request(*unit);
        return;
    }
}

void AdScheduler::Request(Unit& unit) {
    unit.lastRequest = Now();
    if (unit.state == UnitState::Waiting) return;  // already queued
    // The overtime load still holds a slot. It is given back here because the restart takes a new
    // one, while Handle frees a single slot per accepted answer.
    if (unit.state == UnitState::Loading && running_ > 0) --running_;  // an overtime load asked again
    unit.state = UnitState::Waiting;
    waiting_.push_back(&unit);
    TraceAd("request", "", "", unit.raw.code);
    StartWaiting();
}

void AdScheduler::StartWaiting() {
    const double now = Now();
    // If the newest load is past its overtime, the earlier ones still running are too, so the
    // queue would be stuck. One more slot opens: with 5 hung loads the limit becomes 6. The load
    // started in it is then the newest, so further growth has to wait for that one to hang as
    // well.
    if (running_ >= limit_ && lastStarted_ && lastStarted_->state == UnitState::Loading &&
        now - lastStarted_->loadStart >= overtime_ && !waiting_.empty()) {
        ++limit_;
    }
    while (running_ < limit_ && !waiting_.empty()) {
        Unit* unit = waiting_.front();
        waiting_.pop_front();
        // State, start time and count are set before LoadUnit, so an answer arriving inside that
        // call is accepted by Handle, which ignores units that are not Loading.
        unit->state = UnitState::Loading;
        unit->loadStart = now;
        lastStarted_ = unit;
        ++running_;
        service_.LoadUnit(unit->raw.code, unit->raw.channel(), unit->raw.unit, unit->type);
    }
}

void AdScheduler::Update() {
    if (!waiting_.empty()) StartWaiting();
    // Checked every frame because a cooldown can run out without any report coming in.
    CheckVideoState();
}

void AdScheduler::ContinueWaterfall(const Unit& failed) {
    // A unit can belong to several groups, and each one with an open waterfall moves on by itself.
    // The search starts after the failed unit and does not return to earlier ones.
    for (auto& [code, group] : groups_) {
        if (!group->inWaterfall) continue;
        const auto at = std::find(group->units.begin(), group->units.end(), &failed);
        if (at == group->units.end()) continue;
        bool requested = false;
        for (auto it = std::next(at); it != group->units.end(); ++it) {
            Unit& next = **it;
            if (Ready(next) || Loading(next) || WithinReqcd(next)) continue;
            Request(next);
            requested = true;
            break;
        }
        if (!requested) {
            // The waterfall is closed, and a later LoadGroup has to start it again from the top.
            group->inWaterfall = false;
            engine::Log::Warnf("@AdScheduler group {}: All unit Failed", code);
            TraceAd("group_failed", "", code, "");
        }
    }
}

void AdScheduler::Show(std::string_view sceneName, CloseCallback calleeClose) {
    Scene* scene = FindScene(sceneName);
    if (!scene) return;
    scene->close = std::move(calleeClose);
    // Tells FinishScene which of the two stored callbacks to run.
    scene->wantsVideo = false;
    ShowScene(*scene);
}

void AdScheduler::Show(std::string_view sceneName, VideoCallback calleeVideoClose) {
    Scene* scene = FindScene(sceneName);
    if (!scene) return;
    scene->video = std::move(calleeVideoClose);
    scene->wantsVideo = true;
    ShowScene(*scene);
}

void AdScheduler::ShowScene(Scene& scene) {
    const Group* found = SuitableGroup(scene);
    if (!found) {
        TraceAd("none", scene.info.code, "", "");
        // With nothing to show, the callback still runs, at once and without a reward, so the
        // caller can carry on.
        FinishScene(scene, false);
        return;
    }
    // SuitableGroup hands out a const pointer, so the group is looked up again for one that can be
    // stored in the scene.
    Group* group = FindGroup(found->raw.code);
    // Dereferenced without an end check because SuitableGroup returns a group only after finding a
    // ready unit in it.
    Unit* unit = *std::find_if(group->units.begin(), group->units.end(), [&](const Unit* u) { return Ready(*u); });
    scene.showing = group;
    scene.showingUnit = unit;
    unit->state = UnitState::Idle;  // the loaded ad is used by this show
    monitor_.Stamp(group->raw.cooldown, Now());
    // The show is counted when it starts, whether or not the ad is later watched to its end.
    for (const AdGroupBrief& brief : scene.info.groups) {
        if (brief.group == group->raw.code && brief.policy == GROUP_POLICY::DAILY_CNT_LIMIT) {
            ShowOnce4DailySave(CountKey(scene.info.code, group->raw.code));
            break;
        }
    }
    TraceAd("show", scene.info.code, group->raw.code, unit->raw.code);
    // The scene already points to the unit here, so a report sent from within ShowUnit can be
    // matched to it.
    service_.ShowUnit(unit->raw.code);
    CheckVideoState();
}

void AdScheduler::FinishScene(Scene& scene, bool rewarded) {
    // Stamped again at the close, so the ad's own length does not use up the cooldown. With
    // cooldown 30, an ad shown at 100 and closed at 125 frees the group at 155, not at 130.
    if (scene.showing) monitor_.Stamp(scene.showing->raw.cooldown, Now());
    scene.showing = nullptr;
    scene.showingUnit = nullptr;
    // Taken out first: the callback may ask for the scene again.
    if (scene.wantsVideo) {
        VideoCallback callback = std::move(scene.video);
        scene.video = nullptr;
        if (callback) callback(rewarded);
    } else {
        CloseCallback callback = std::move(scene.close);
        scene.close = nullptr;
        if (callback) callback();
    }
}

void AdScheduler::Handle(const AdServiceReport& report) {
    const auto it = units_.find(report.unit);
    if (it == units_.end()) {
        engine::Log::Warnf("@AdScheduler report {} for unknown unit {}", ReportName(report.kind), report.unit);
        return;
    }
    Unit& unit = *it->second;
    Scene* scene = nullptr;
    // Stays null when no scene is showing the unit, as with the answer to a load in the
    // background.
    for (auto& s : scenes_) {
        if (s->showingUnit == &unit) scene = s.get();
    }
    // Runs before the switch changes anything: the load's start and the scene's group are still
    // known here, whereas FinishScene would have cleared the group.
    if (onReport) {
        ReportInfo info;
        info.network = ChannelName(unit.raw.channel());
        if (scene) {
            info.scene = scene->info.code;
            if (scene->showing) info.group = scene->showing->raw.code;
        }
        const bool answer = report.kind == AdServiceReport::Kind::Loaded || report.kind == AdServiceReport::Kind::Failed;
        if (answer && unit.state == UnitState::Loading) info.loadSec = Now() - unit.loadStart;
        onReport(report, info);
    }
    switch (report.kind) {
        case AdServiceReport::Kind::Loaded:
        case AdServiceReport::Kind::Failed:
            if (unit.state != UnitState::Loading) break;  // a late answer after an overtime retry
            if (running_ > 0) --running_;
            // Each accepted answer takes back one slot of the growth made for hung loads, down to
            // kParallelLoads.
            if (limit_ > kParallelLoads) --limit_;
            unit.state = report.kind == AdServiceReport::Kind::Loaded ? UnitState::Loaded : UnitState::Failed;
            TraceAd(ReportName(report.kind), "", "", unit.raw.code);
            if (report.kind == AdServiceReport::Kind::Loaded) {
                for (auto& [code, group] : groups_) {
                    if (std::find(group->units.begin(), group->units.end(), &unit) != group->units.end()) {
                        // Closed in every group listing the unit, so another unit's later failure
                        // does not start more loads for a group that now has an ad.
                        group->inWaterfall = false;
                    }
                }
            } else {
                ContinueWaterfall(unit);
            }
            // The freed slot goes to the next queued unit at once instead of waiting for Update.
            StartWaiting();
            break;
        case AdServiceReport::Kind::Shown:
        case AdServiceReport::Kind::Clicked: TraceAd(ReportName(report.kind), scene ? scene->info.code : "", "", unit.raw.code); break;
        case AdServiceReport::Kind::Closed:
            // A repeated Closed report ends here, because FinishScene has already cleared
            // showingUnit; the callback does not run twice for one show.
            if (!scene) break;
            if (engine::Trace::Wants("ad")) {
                engine::Trace::Emit("ad", {{"op", "closed"},
                                           {"scene", scene->info.code},
                                           {"unit", unit.raw.code},
                                           {"video", scene->wantsVideo},
                                           {"rewarded", report.rewarded}});
            }
            FinishScene(*scene, report.rewarded);
            break;
    }
    CheckVideoState();
}

void AdScheduler::MarkGroupsOnCD() { monitor_.MarkAll(Now()); }

void AdScheduler::ClearGroupsCD() { monitor_.ClearAll(); }

bool AdScheduler::VideoAvailable() const {
    for (const auto& scene : scenes_) {
        // Looks only at the group a show would pick now, so a ready video in a later group does
        // not count while an earlier group is suitable.
        const Group* group = SuitableGroup(*scene);
        if (group && std::any_of(group->units.begin(), group->units.end(),
                                 [&](const Unit* u) { return u->type == AD_TYPE::reward_video && Ready(*u); })) {
            return true;
        }
    }
    return false;
}

void AdScheduler::CheckVideoState() {
    const bool now = VideoAvailable();
    if (now == videoAvailable_) return;
    // Stored before the hook is called, so a hook that leads back here does not report the same
    // change again.
    videoAvailable_ = now;
    if (onVideoStateChange) onVideoStateChange(now);
}

void AdScheduler::TraceAd(std::string_view op, std::string_view scene, std::string_view group,
                          std::string_view unit) const {
    if (!engine::Trace::Wants("ad")) return;
    engine::TraceFields fields{{"op", op}};
    // Empty names are left out of the trace record rather than written as empty fields.
    if (!scene.empty()) fields["scene"] = scene;
    if (!group.empty()) fields["group"] = group;
    if (!unit.empty()) fields["unit"] = unit;
    engine::Trace::Emit("ad", fields);
}

}  // namespace game
