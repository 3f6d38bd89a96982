// The --autoplay names: exact, lower case, nothing else accepted.
#include <gtest/gtest.h>

#include "game/session/bot/AutoplayPolicy.h"

namespace bot {
namespace {

TEST(AutoplayPolicyTest, EachNameParsesToItsPolicyAndBack) {
    const struct {
        const char* name;
        AutoplayPolicy policy;
    } cases[] = {
        {"none", AutoplayPolicy::None},
        {"hold", AutoplayPolicy::Hold},
        {"smart", AutoplayPolicy::Smart},
        {"random", AutoplayPolicy::Random},
    };
    for (const auto& c : cases) {
        // An empty result never equals a policy, so a refused name fails here too.
        ASSERT_EQ(ParseAutoplayPolicy(c.name), c.policy) << c.name;
        EXPECT_EQ(AutoplayPolicyName(c.policy), c.name);
    }
}

TEST(AutoplayPolicyTest, AnyOtherTextIsRefused) {
    // Covers empty text, an unknown word, wrong case, a space at either end, a name cut short
    // (rand) and one with a letter added (holdx), so neither trimming nor prefix matching would
    // pass.
    for (const char* name : {"", "off", "Smart", "HOLD", "smart ", " none", "rand", "holdx"}) {
        EXPECT_FALSE(ParseAutoplayPolicy(name).has_value()) << "'" << name << "'";
    }
}

}  // namespace
}  // namespace bot
