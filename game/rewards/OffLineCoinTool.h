#pragma once
// OffLineCoinTool: records when the player left the game ("QUIT_APP_TIME", UTC seconds since
// 1970 as decimal text) and measures the whole hours away since then, at most 12, for the
// offline-coin reward. Reads the time from engine::WallClock only.
#include <string_view>

#include "game/framework/Singleton.h"

namespace game {

class OffLineCoinTool : public Singleton<OffLineCoinTool> {
public:
    static constexpr std::string_view kQuitAppTimeKey = "QUIT_APP_TIME";
    static constexpr int kMaxHours = 12;

    explicit OffLineCoinTool(CreateKey) {}

    // Stores the current UTC second count as the quit time (pause, focus loss, quit, and
    // when the offline window opens).
    void OnQuitApp();
    // Whole hours since the stored quit time, 0-12: both instants cut to whole minutes, the
    // absolute difference m in minutes gives m / 60 hours, plus one when m mod 60 >= 30.
    // 0 when no quit time was stored.
    int GetOffLineTime() const;
};

}  // namespace game
