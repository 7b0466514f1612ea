/*
 * Checks which texts read_json accepts and what values it builds from them. The corpus and
 * mutation tests send their bytes through agrees_with_nlohmann, which runs nlohmann's parser on
 * the same input and compares the outcome, the dumped text and the value types. The other tests
 * state their results by hand: a table of numbers, strings and structure, the nesting limit, and
 * repeated keys in small and large objects. A refusal has to be a LineDecodeError; an exception of
 * another type fails the test it escapes from.
 */
#include "native_bridge/json_reader.hpp"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace veltrano {
namespace {

// nlohmann's parser has no nesting limit, so a valid document nested deeper than this would show
// up in agrees_with_nlohmann as a disagreement.
constexpr int kDepth = 512;
constexpr std::string_view kMark = "\xEF\xBB\xBF";

// Same types all the way down; dump() alone cannot tell 1 from 1u.
bool same_types(const Json& a, const Json& b) {
    // Equal sizes are checked first because the loop below tests only a's end while it advances
    // both iterators.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (!a.is_structured()) return true;
    // Children are paired by position and keys are not compared here; the caller's dump()
    // comparison covers keys and their order.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (!same_types(*i, *j)) return false;
    }
    return true;
}

// Reads `text` with both readers and expects the same outcome; returns whether ours accepted it.
bool agrees_with_nlohmann(std::string_view text) {
    // PrintToString escapes unprintable bytes, so a failing mutation can be copied from the log.
    const std::string label = ::testing::PrintToString(std::string(text));
    // On purpose unlike nlohmann, which skips a leading byte-order mark and takes a NUL outside a
    // string for the end of the input: we refuse both (decode_line drops one mark before reading).
    if (text.find('\0') != std::string_view::npos || text.starts_with(kMark)) {
        EXPECT_THROW(read_json(text, kDepth), LineDecodeError) << label;
        // Counts as refused, so a corpus file whose name starts with y would fail here if it held
        // a NUL or began with a mark.
        return false;
    }
    std::optional<Json> expected;
    // Json::exception is the base of nlohmann's errors, so a number out of range, such as 1e400,
    // counts as a refusal just like a syntax error.
    try {
        expected = Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
    }
    std::optional<Json> got;
    // Only LineDecodeError leaves `got` empty; anything else read_json throws escapes and fails
    // the test.
    try {
        got = read_json(text, kDepth);
    } catch (const LineDecodeError&) {
    }
    EXPECT_EQ(got.has_value(), expected.has_value()) << label;
    if (got && expected) {
        // Equal dumps cover values, keys and member order; same_types then catches numbers that
        // print alike but are stored differently.
        EXPECT_EQ(got->dump(), expected->dump()) << label;
        EXPECT_TRUE(same_types(*got, *expected)) << label;
    }
    return got.has_value();
}

TEST(ReadJson, AgreesWithNlohmannOnThePublicCorpus) {
    QDir dir(QStringLiteral(VELTRANO_TESTDATA_DIR "/json-test-suite/test_parsing"));
    const auto files = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
    // A missing folder gives an empty list, and the loop would then pass without reading a file.
    ASSERT_GT(files.size(), 300);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::string bytes = file.readAll().toStdString();
        const bool accepted = agrees_with_nlohmann(bytes);
        // The first letter of the name carries the verdict: y must be accepted, n refused. For
        // other names it is enough that both readers agree.
        if (name.startsWith(u'y')) {
            EXPECT_TRUE(accepted);
        } else if (name.startsWith(u'n')) {
            EXPECT_FALSE(accepted);
        }
    }
}

// Byte flips, insertions, deletions and truncations of a few documents, reproducible run to run.
TEST(ReadJson, AgreesWithNlohmannOnMutatedDocuments) {
    const std::string seeds[] = {
        R"({"id":7,"ok":true,"data":{"games":[{"name":"Tacticool","path":"C:\\Games\\T","size":1234567890123,"ratio":-0.25e-3}],"empty":{},"none":[]}})",
        R"([0,-0,1.5,-1E+2,1e-2,0.5e308,18446744073709551615,-9223372036854775808,123456789012345678901234567890,true,false,null])",
        R"({"text":"a\"b\\c\/d\b\f\n\r\t\u0041\u00e9\uD83D\uDE00","utf8":"가나 é €😀","":""})",
        " \t\r\n[ {\"a\" : [ [ ] , { } ] } , \"z\" , -12.5e+7 ] \n",
        R"({"a":1,"b":2,"a":3,"c":{"a":{"a":[]}},"d":"\u00"})",
    };
    // Bytes that matter to a JSON reader, beside fully random ones.
    std::string alphabet = "{}[]:,\"\\/-+.0123456789eEtrufalsn \t\r\n\x01\x1f\x7f"
                           "\x80\xbf\xc0\xc3\xa9\xe2\x82\xac\xed\xa0\xf0\x9f\xf4\xf5\xff";
    // Added separately because a NUL inside the literal would end the string there when it is
    // built from a char pointer.
    alphabet.push_back('\0');
    // The standard fixes mt19937's output for a given seed, and a plain modulo avoids the
    // distributions, whose results differ between libraries.
    std::mt19937 random(20240501);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    int accepted = 0;
    int refused = 0;
    for (const std::string& seed : seeds) {
        for (int round = 0; round < 800; ++round) {
            std::string text = seed;
            const int edits = 1 + static_cast<int>(pick(3));
            // An erase or a cut at 0 can empty the text; stopping then keeps pick from dividing by
            // zero.
            for (int e = 0; e < edits && !text.empty(); ++e) {
                const std::size_t at = pick(text.size());
                // One byte in four is fully random; the rest come from the alphabet, so that many
                // edits hit syntax or UTF-8 boundaries.
                const char byte = pick(4) == 0 ? static_cast<char>(random()) : alphabet[pick(alphabet.size())];
                switch (pick(4)) {
                case 0: text[at] = byte; break;
                case 1: text.insert(at, 1, byte); break;
                // Takes out one to three bytes, fewer near the end, where erase stops at the end
                // of the text.
                case 2: text.erase(at, 1 + pick(3)); break;
                default: text.resize(at); break;
                }
            }
            (agrees_with_nlohmann(text) ? accepted : refused)++;
        }
    }
    // Both outcomes must be common, or the mutations test little.
    EXPECT_GT(accepted, 200);
    EXPECT_GT(refused, 200);
}

// One row of the table: a text, and either the dump and type it reads as or a null dump for a
// refusal. An accepted row must name its type, since a value that was read is not `discarded`.
struct Case {
    // A std::string rather than a char pointer, so that a row can hold a NUL in its text.
    std::string text;
    const char* dump;  // nullptr: refused
    Json::value_t type = Json::value_t::discarded;
};

TEST(ReadJson, EdgeCases) {
    using T = Json::value_t;
    // Digits and exponent count together, not the exponent alone: 0.0001e310 is 1e306 and fits,
    // 0.001e400 is 1e397 and overflows, and 400 zeros after the point followed by 1e50 give
    // 1e-351, which reads as 0.0. The type column matters for -0, an integer that dumps as 0
    // without its sign, while -0.0 stays a double and keeps it.
    const Case cases[] = {
        // Integers keep nlohmann's types, up to the 64-bit limits; past them they become doubles.
        {"0", "0", T::number_unsigned},
        {"-0", "0", T::number_integer},
        {"-0.0", "-0.0", T::number_float},
        {"9223372036854775807", "9223372036854775807", T::number_unsigned},
        {"18446744073709551615", "18446744073709551615", T::number_unsigned},
        {"18446744073709551616", "1.8446744073709552e+19", T::number_float},
        {"-9223372036854775808", "-9223372036854775808", T::number_integer},
        {"-9223372036854775809", "-9.223372036854776e+18", T::number_float},
        {"1E+2", "100.0", T::number_float},
        // Doubles: overflow is refused, underflow reads as a signed zero.
        {"1.7976931348623157e308", "1.7976931348623157e+308", T::number_float},
        {"1.7976931348623159e308", nullptr},
        {"1e400", nullptr},
        {"-1e400", nullptr},
        {"0.001e400", nullptr},
        {"1" + std::string(400, '0'), nullptr},
        {"1" + std::string(400, '0') + "e-50", nullptr},
        {"0." + std::string(400, '0') + "1e50", "0.0", T::number_float},
        {"1e-400", "0.0", T::number_float},
        {"-1e-400", "-0.0", T::number_float},
        {"1000e-330", "0.0", T::number_float},
        {"4.9e-324", "5e-324", T::number_float},
        {"0e99999999999999999999", "0.0", T::number_float},
        {"0.0001e310", "1e+306", T::number_float},
        {"01", nullptr},
        {"-01", nullptr},
        {"+1", nullptr},
        {"1.", nullptr},
        {".5", nullptr},
        {"1e", nullptr},
        {"1e+", nullptr},
        {"-", nullptr},
        {"NaN", nullptr},
        {"-Infinity", nullptr},
        // Strings.
        {R"("\"\\\/\b\f\n\r\t")", R"("\"\\/\b\f\n\r\t")", T::string},
        {R"("\uD83D\uDE00\u00E9")", "\"😀é\"", T::string},
        {R"("\u0000")", R"("\u0000")", T::string},
        {"\"\x7f\"", "\"\x7f\"", T::string},
        {R"("\uD83D")", nullptr},
        {R"("\uD83D\u0041")", nullptr},
        {R"("\uDE00")", nullptr},
        {R"("\u12G4")", nullptr},
        {R"("\x")", nullptr},
        {"\"a\x01\"", nullptr},
        {"\"a\tb\"", nullptr},
        {"\"\xC0\xAF\"", nullptr},
        {"\"\xED\xA0\x80\"", nullptr},
        {"\"\xF4\x90\x80\x80\"", nullptr},
        {"'a'", nullptr},
        {"\"abc", nullptr},
        // Structure and white space.
        {" \t\r\n[ 1 , {} ]\r\n", "[1,{}]", T::array},
        {R"({"b":1,"a":2,"b":{"c":3}})", R"({"b":{"c":3},"a":2})", T::object},
        {"", nullptr},
        {" \n", nullptr},
        {"\f1", nullptr},
        {"1 x", nullptr},
        {"{}{}", nullptr},
        {std::string("[]\0", 3), nullptr},
        {"[1,]", nullptr},
        {R"({"a":1,})", nullptr},
        {R"({"a" 1})", nullptr},
        {"{1:2}", nullptr},
        {"[1 2]", nullptr},
        {"[1}", nullptr},
        {"[\xC3\xA9]", nullptr},
        {std::string(kMark) + "{}", nullptr},
        {"/*c*/1", nullptr},
        {"[1]//", nullptr},
        {"tru", nullptr},
        {"nulll", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        if (!c.dump) {
            EXPECT_THROW(read_json(c.text, kDepth), LineDecodeError);
            continue;
        }
        const Json value = read_json(c.text, kDepth);
        EXPECT_EQ(value.dump(), c.dump);
        EXPECT_EQ(value.type(), c.type);
    }
}

// The limit counts open arrays and objects together and is inclusive: 512 levels pass, 513 do not.
TEST(ReadJson, NestingIsBoundedWhileReading) {
    auto arrays = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    auto objects = [](int depth) {
        std::string text;
        // Two levels give {"k":{"k":0}}; the innermost value is a number and adds no level.
        for (int i = 0; i < depth; ++i) text += "{\"k\":";
        return text + "0" + std::string(depth, '}');
    };
    EXPECT_NO_THROW(read_json(arrays(kDepth), kDepth));
    EXPECT_NO_THROW(read_json(objects(kDepth), kDepth));
    EXPECT_THROW(read_json(arrays(kDepth + 1), kDepth), LineDecodeError);
    EXPECT_THROW(read_json(objects(kDepth + 1), kDepth), LineDecodeError);
    // Array, object, array make three levels, just at the limit; the empty object inside the next
    // text is the fourth.
    EXPECT_NO_THROW(read_json("[{\"a\":[]}]", 3));
    EXPECT_THROW(read_json("[{\"a\":[{}]}]", 3), LineDecodeError);
    // A bare number opens no level, so it passes even at 0, while an empty array already needs 1.
    EXPECT_NO_THROW(read_json("1", 0));
    EXPECT_THROW(read_json("[]", 0), LineDecodeError);
    EXPECT_THROW(read_json("[]", -1), LineDecodeError);
    // Far deeper than any stack would take, balanced or not.
    EXPECT_THROW(read_json(arrays(100000), kDepth), LineDecodeError);
    // Without closing brackets the text is invalid anyway; what counts is that it ends in a
    // LineDecodeError and not in a stack overflow.
    EXPECT_THROW(read_json(std::string(100000, '['), kDepth), LineDecodeError);
}

// Around the size where objects switch from a linear search to a hash index, and far past it.
TEST(ReadJson, RepeatedKeysKeepTheirPlaceAndTakeTheLastValue) {
    for (int size : {15, 16, 17, 100, 100000}) {
        SCOPED_TRACE(size);
        std::string text = "{";
        for (int i = 0; i < size; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        // Repeats every seventh key, counting back from the last, with its value negated. For 16
        // keys these are k15, k8 and k1.
        for (int i = size - 1; i >= 0; i -= 7) text += "\"k" + std::to_string(i) + "\":-" + std::to_string(i) + ",";
        // Turns the trailing comma into the closing brace.
        text.back() = '}';
        const Json value = read_json(text, kDepth);
        // A repeat must replace a value, not add a member.
        ASSERT_EQ(value.size(), static_cast<std::size_t>(size));
        int i = 0;
        for (auto member = value.begin(); member != value.end(); ++member, ++i) {
            ASSERT_EQ(member.key(), "k" + std::to_string(i));
            // The same sevenths as in the writing loop: for 16 keys, i = 8 gives (15 - 8) % 7 = 0,
            // so -8 is expected at the ninth place. Where k0 is repeated, its -0 equals 0.
            const bool repeated = (size - 1 - i) % 7 == 0;
            ASSERT_EQ(member.value(), repeated ? -i : i);
        }
    }
}

}  // namespace
}  // namespace veltrano
