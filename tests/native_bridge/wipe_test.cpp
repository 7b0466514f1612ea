// What held the password is cleared before it is let go: texts, byte arrays of their own, and every
// text inside the arguments of a request.

#include "native_bridge/wipe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace veltrano {
namespace {

bool all_zero(const char* data, std::size_t size) {
    return std::all_of(data, data + size, [](char c) { return c == 0; });
}

TEST(Wipe, ClearsTheWholeBufferOfTextsArraysAndArguments) {
    // Short texts sit in the string itself, long ones on the heap: both are cleared to their capacity.
    for (const std::string_view secret : {std::string_view("short-secret"), std::string_view("a-password-well-beyond-the-small-buffer-of-a-string")}) {
        std::string text(secret);
        const char* buffer = text.data();
        const std::size_t capacity = text.capacity();
        wipe(text);
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(text.data(), buffer) << "the same buffer, kept until the text goes";
        EXPECT_TRUE(all_zero(buffer, capacity)) << secret;
    }

    Json args = Json::parse(R"({"identity": "demo", "password": "veltrano-demo-2026-long-enough", "remember": true,
                                "nested": {"list": ["veltrano-demo-2026-long-enough"]}})");
    std::string& password = args["password"].get_ref<std::string&>();
    std::string& inside = args["nested"]["list"][0].get_ref<std::string&>();
    const std::size_t capacity = password.capacity();
    wipe(args);
    EXPECT_TRUE(all_zero(password.data(), capacity));
    EXPECT_TRUE(all_zero(inside.data(), capacity));
    EXPECT_EQ(args["identity"], "");
    EXPECT_EQ(args["remember"], true) << "only texts are cleared";
    EXPECT_TRUE(args.contains("password"));

    // An array of its own is cleared; one sharing its buffer leaves it to the other, which still reads it.
    QByteArray own("{\"password\":\"secret\"}\n");
    QByteArray shared = own;
    wipe(shared);
    EXPECT_TRUE(shared.isEmpty());
    EXPECT_EQ(own, "{\"password\":\"secret\"}\n");
    const char* bytes = own.constData();
    const auto size = static_cast<std::size_t>(own.size());
    wipe(own);
    EXPECT_TRUE(own.isEmpty());
    EXPECT_EQ(own.constData(), bytes);
    EXPECT_TRUE(all_zero(bytes, size));
}

}  // namespace
}  // namespace veltrano
