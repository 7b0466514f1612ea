/*
 * Fixes the small rules for reading loosely typed JSON: what counts as set, strict booleans,
 * display text, lookups that tolerate a missing key or a non-object, and cutting text by code
 * points. Each test calls the helpers directly on literal values and shares no state.
 */
#include "native_bridge/json.hpp"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

TEST(JsonRules, SetMeansNotEmptyNotZeroNotFalse) {
    const struct {
        const char* json;
        bool set;
    } cases[] = {
        {"null", false}, {"false", false}, {"0", false},    {"0.0", false},  {"\"\"", false},
        {"[]", false},   {"{}", false},    {"true", true},  {"1", true},     {"-1", true},
        {"0.5", true},   {"\" \"", true},  {"[0]", true},   {"{\"a\":null}", true},
    };
    for (const auto& c : cases) EXPECT_EQ(is_set(Json::parse(c.json)), c.set) << c.json;
    // A missing key reads as null, which is not set, so callers need no has_key first.
    EXPECT_FALSE(is_set(field(Json::object(), "missing")));
}

TEST(JsonRules, ExactBooleansAcceptOnlyBooleans) {
    EXPECT_TRUE(is_true(Json(true)));
    EXPECT_TRUE(is_false(Json(false)));
    for (const char* other : {"1", "0", "\"true\"", "\"false\"", "null", "[]"}) {
        EXPECT_FALSE(is_true(Json::parse(other))) << other;
        EXPECT_FALSE(is_false(Json::parse(other))) << other;
    }
}

TEST(JsonRules, DisplayTextShowsTextsAndDigits) {
    EXPECT_EQ(display_text(Json("2.18.10")), "2.18.10");
    EXPECT_EQ(display_text(Json("")), "");
    EXPECT_EQ(display_text(Json(42)), "42");
    EXPECT_EQ(display_text(Json(-7)), "-7");
    EXPECT_EQ(display_text(Json(1.5)), "1.5");
    EXPECT_EQ(display_text(Json(true)), "true");
    EXPECT_EQ(display_text(Json::parse(R"({"a":[1]})")), R"({"a":[1]})");
}

TEST(JsonRules, FieldOfNonObjectIsNull) {
    EXPECT_TRUE(field(Json::array({1}), "a").is_null());
    EXPECT_TRUE(field(Json("text"), "a").is_null());
    // has_key tells an absent key from one that holds null; field gives null for a non-object.
    EXPECT_FALSE(has_key(Json::parse(R"({"a":null})"), "b"));
    EXPECT_TRUE(has_key(Json::parse(R"({"a":null})"), "a"));
}

TEST(JsonRules, CodePointsNeverSplitACharacter) {
    // Three Hangul syllables of three bytes each and three ASCII letters: 12 bytes, but 6 code
    // points.
    EXPECT_EQ(count_code_points("가나다abc"), 6u);
    EXPECT_EQ(truncate_code_points("가나다abc", 2), "가나");
    EXPECT_EQ(truncate_code_points("ab", 5), "ab");
    EXPECT_EQ(truncate_code_points("😀x", 1), "😀");
}

}  // namespace
}  // namespace veltrano
