// The SDK layer in a whole game session: started with the game, answering on simulated
// time the same way in every run of a seed, and, when a script raises its events, saying
// nothing by itself.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/session/ScriptRunner.h"
#include "game/session/Session.h"

namespace session {
namespace {

using Lines = std::vector<std::string>;

SessionDescription Game() {
    SessionDescription d;
    d.userData = UserData::InMemory;
    d.clock = {.simulated = true, .start = kFixedClockStart};
    return d;
}

// The "sdk" and "msg" entries of `frames` frames of a session, each with its frame number.
Lines RunFrames(SessionDescription description, int frames) {
    Lines lines;
    const int listener = engine::Trace::AddListener(
        [&](std::string_view kind, const engine::TraceFields& fields) {
            lines.push_back(std::to_string(engine::Time::frameCount()) + " " + std::string(kind) + " " + fields.dump());
        },
        "sdk,msg");
    {
        Session game(std::move(description));
        EXPECT_EQ(game.problem(), "");
        for (int i = 0; i < frames && game.problem().empty(); ++i) {
            if (game.script()) game.script()->BeforeFrame(engine::Time::realtimeSinceStartupAsDouble());
            game.Frame();
        }
    }
    engine::Trace::RemoveListener(listener);
    return lines;
}

Lines Matching(const Lines& lines, std::string_view part) {
    Lines out;
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) out.push_back(line);
    }
    return out;
}

TEST(SdkSessionTest, TheRemoteConfigurationIsReadyOnTheFirstFrameAfterItsLatencyInEveryRunOfASeed) {
    const Lines first = RunFrames(Game(), 20);
    // The start-up object starts the layer in the first frame (0.022 s); 0.25 s later in 1/45 s
    // frames: the 13th frame is the first at or after it.
    EXPECT_EQ(Matching(first, "THIRD_DEPENDENCES_OVER"),
              (Lines{R"(13 msg {"type":"THIRD_DEPENDENCES_OVER","payload":null})"}));
    EXPECT_EQ(Matching(first, "\"op\":\"Start\""), (Lines{R"(1 sdk {"op":"Start","host":"GameInit"})"}));
    for (int run = 0; run < 3; ++run) EXPECT_EQ(RunFrames(Game(), 20), first) << "run " << run;
}

TEST(SdkSessionTest, AScriptThatRaisesSdkEventsPlaysThePlatformAloneAndEachArrivesInTheNextFrame) {
    SessionDescription d = Game();
    d.script = std::vector<ScriptStep>(2);
    d.scriptFile = "sdk.json";
    (*d.script)[0].op = ScriptStep::Op::Wait;
    (*d.script)[0].seconds = 0.5;
    (*d.script)[1].op = ScriptStep::Op::SdkEvent;
    (*d.script)[1].sdkEvent.kind = game::SdkEventKind::RemoteConfigFailed;
    const Lines lines = RunFrames(std::move(d), 40);
    EXPECT_EQ(Matching(lines, "remote_config_ready"), Lines{}) << "nothing by itself";
    // The step is carried out before frame 24 (0.511 s); the event comes in that frame.
    EXPECT_EQ(Matching(lines, "\"op\":\"event\""), (Lines{R"(24 sdk {"op":"event","name":"remote_config_failed"})"}));
    EXPECT_EQ(Matching(lines, "THIRD_DEPENDENCES_OVER"),
              (Lines{R"(24 msg {"type":"THIRD_DEPENDENCES_OVER","payload":null})"}));
}

TEST(SdkSessionTest, AnSdkStepInARunWithoutTheSdkLayerFailsNamingTheStep) {
    SessionDescription d = Game();
    d.startScenes = StartScenes::Named;
    d.scene = "Preload";
    d.script = std::vector<ScriptStep>(1);
    d.scriptFile = "sdk.json";
    (*d.script)[0].op = ScriptStep::Op::SdkEvent;
    (*d.script)[0].text = R"({"do":"sdk_event","name":"referrer","referrer":"x"})";
    Session game(std::move(d));
    ASSERT_EQ(game.problem(), "");
    ASSERT_NE(game.script(), nullptr);
    game.script()->BeforeFrame(0.0);
    EXPECT_EQ(game.script()->failure(),
              R"(sdk.json: step 1 {"do":"sdk_event","name":"referrer","referrer":"x"}: the SDK layer has not been started)");
}

}  // namespace
}  // namespace session
