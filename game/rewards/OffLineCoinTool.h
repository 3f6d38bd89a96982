#pragma once
// OffLineCoinTool: records when the player left the game ("QUIT_APP_TIME", UTC seconds since
// 1970 as decimal text) and measures the whole hours away since then, at most 12, for the
// offline-coin reward. It also keeps the coins offered and not yet collected, so that an
// offer survives the game being killed while it shows. Reads the time from
// engine::WallClock only.
//
// A clock set back (the device's date moved to the past) pays nothing: the stored quit time
// only ever moves forward, and a time before it counts as no time away.
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/framework/Singleton.h"

namespace game {

class OffLineCoinTool : public Singleton<OffLineCoinTool> {
public:
    static constexpr std::string_view kQuitAppTimeKey = "QUIT_APP_TIME";
    // Coins of the offline window that opened and were not collected yet (absent: none).
    static constexpr std::string_view kOfferKey = "OFF_LINE_COIN_OFFER";
    static constexpr int kMaxHours = 12;

    explicit OffLineCoinTool(CreateKey) {}

    // Stores the current UTC second count as the quit time (pause, focus loss, quit, and
    // when the offline window opens); a stored time later than now (the clock was set back)
    // is kept.
    void OnQuitApp();
    // Whole hours since the stored quit time, 0-12: both instants cut to whole minutes, the
    // difference m in minutes gives m / 60 hours, plus one when m mod 60 >= 30. 0 when no
    // quit time was stored, and when now is before it.
    int GetOffLineTime() const;

    // The coins offered and not collected; 0 when none (a damaged record is logged, 0).
    int OfferedCoin() const;
    // Stores the offer; 0 removes it.
    void StoreOffer(int coin);

private:
    // The stored quit time in whole seconds; nothing when absent, 0 or damaged (logged).
    std::optional<std::int64_t> StoredQuitTime() const;
};

}  // namespace game
