#pragma once
// Fixture of the glider tests: the track fixture plus a small data folder with the two
// glider models and the boost effect, each carrying an animator whose controller knows the
// "over" and "stop" flags, and a listener that notes every "track" trace entry.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/core/Trace.h"
#include "engine/effects/Animator.h"
#include "engine/resources/Resources.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {

// One "track" trace entry: element and event.
struct TrackEvent {
    std::string element;
    std::string event;
    int lane = -1;
    friend bool operator==(const TrackEvent&, const TrackEvent&) = default;
};
inline void PrintTo(const TrackEvent& e, std::ostream* os) { *os << e.element << ":" << e.event << "@" << e.lane; }

class GliderTest : public TrackTest {
protected:
    GliderTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "roll-gliders-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir_);
        const nlohmann::json flags = {{"parameters", {{"over", false}, {"stop", false}}}, {"states", {{{"name", "Play"}}}}};
        Write("Animators/Flags.json", flags);
        for (const char* glider : {"Glider5", "Glider0"}) {
            Write(std::string("Prefabs/Glider/") + glider + ".json",
                  {{"name", glider},
                   {"children",
                    {{{"name", "Model"}, {"components", {{{"type", "Animator"}, {"controller", "Animators/Flags"}}}}}}}});
        }
        Write("FX/Boost.json", {{"name", "Boost"}, {"components", {{{"type", "Animator"}, {"controller", "Animators/Flags"}}}}});
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(dir_);
        assets->perfectWheelEff = engine::Template::Load("FX/Boost");
        EXPECT_TRUE(assets->perfectWheelEff);

        traceListener_ = engine::Trace::AddListener(
            [this](std::string_view, const engine::TraceFields& fields) {
                events.push_back({fields.value("element", ""), fields.value("event", ""), fields.value("lane", -1)});
            },
            "track");
    }
    ~GliderTest() override {
        engine::Trace::RemoveListener(traceListener_);
        engine::Resources::SetRoot(savedRoot_);
        std::filesystem::remove_all(dir_);
    }

    // Whether the first animator of `go` (or its children) has the flag set.
    static bool Flag(engine::GameObject* go, const char* name) {
        if (!go) return false;
        auto* animator = go->GetComponentInChildren<engine::Animator>(true);
        return animator && animator->GetBool(name);
    }

    // Objects alive under the wheel's name tag.
    static int TagChildren(WheelControl* wheel) {
        int n = 0;
        engine::Transform& tag = wheel->_rankingName->transform();
        for (std::size_t i = 0; i < tag.childCount(); ++i) n += tag.GetChild(i)->gameObject().destroyed() ? 0 : 1;
        return n;
    }

    // The events of one element, in order.
    std::vector<std::string> EventsOf(const std::string& element) const {
        std::vector<std::string> out;
        for (const TrackEvent& e : events) {
            if (e.element == element) out.push_back(e.event);
        }
        return out;
    }

    static glm::vec3 Pos(WheelControl* wheel) { return BodyOf(wheel).position(); }
    static glm::vec3 Vel(WheelControl* wheel) { return BodyOf(wheel).velocity(); }

    // Steps until `done()` holds, at most `limit` frames; false when it never did.
    template <class F>
    bool StepUntil(F&& done, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    std::vector<TrackEvent> events;

private:
    void Write(const std::string& relative, const nlohmann::json& json) {
        const std::filesystem::path file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json.dump();
    }

    std::filesystem::path dir_;
    std::filesystem::path savedRoot_;
    int traceListener_ = 0;
};

}  // namespace game::test
