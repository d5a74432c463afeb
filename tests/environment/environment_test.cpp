// Every test that kp_gtest discovers runs on the offscreen platform with a settings folder of its
// program's own, so that no test opens a window on a display or reads or writes the user's
// settings: both variables reach it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

TEST(DiscoveredTestEnvironment, EveryVariableArrives) {
    const struct {
        const char* variable;
        std::string_view endsWith;
    } expected[] = {
        {"QT_QPA_PLATFORM", "offscreen"},
        {"XDG_CONFIG_HOME", "/test-home/environment_test"},
    };
    for (const auto& e : expected) {
        const char* value = std::getenv(e.variable);
        ASSERT_NE(value, nullptr) << e.variable;
        EXPECT_TRUE(std::string_view(value).ends_with(e.endsWith)) << e.variable << "=" << value;
    }
}
