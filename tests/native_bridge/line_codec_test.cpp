/*
 * Covers the line protocol in both directions. Going out, encode_args and request_line build a
 * request, and quit_line builds the closing one. Coming in, LineBuffer cuts a byte stream into
 * bounded lines, decode_line turns a line into JSON, and interpret_response turns that into data
 * or a failure. The buffer tests follow the order append, finish, take: take gives nothing while a
 * line is incomplete, and finish releases a cut last line and then the end.
 */
#include "native_bridge/failures.hpp"
#include "native_bridge/line_codec.hpp"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace veltrano {
namespace {

std::string as_string(const QByteArray& bytes) { return bytes.toStdString(); }

TEST(RequestLine, IsCompactWithKeysInOrder) {
    EXPECT_EQ(as_string(request_line(1, "status", encode_args(std::nullopt))), "{\"id\":1,\"op\":\"status\",\"args\":{}}\n");
    // The 33 bytes include the newline that ends the request.
    EXPECT_EQ(as_string(request_line(1, "status", encode_args(std::nullopt))).size(), 33u);
    Json args = Json::object();
    args["identity"] = "  사용자 ";
    // Quote, backslash and control characters must be escaped, above all the newline, which would
    // otherwise split the request in two. The Hangul text goes out as plain UTF-8, and the blanks
    // around it are kept.
    args["password"] = "a\"b\\c\nd\te\x01";
    args["remember"] = false;
    EXPECT_EQ(as_string(request_line(12, "login", encode_args(args))),
              "{\"id\":12,\"op\":\"login\",\"args\":{\"identity\":\"  사용자 \","
              "\"password\":\"a\\\"b\\\\c\\nd\\te\\u0001\",\"remember\":false}}\n");
}

TEST(RequestLine, ArgumentsThatCannotBeWrittenAreAWrongType) {
    EXPECT_EQ(encode_args(Json::object()), "{}");
    // Null arguments are written like an empty object; an array is refused even when it is empty.
    EXPECT_EQ(encode_args(Json()), "{}");
    EXPECT_THROW(encode_args(Json::array()), BridgeWrongType);
    Json bad = Json::object();
    // The bytes FF and FE never occur in UTF-8, so this text cannot be written as JSON. The
    // failure must surface as BridgeWrongType, not as the JSON library's own exception.
    bad["text"] = std::string("\xFF\xFE");
    EXPECT_THROW(encode_args(bad), BridgeWrongType);
}

TEST(QuitLine, UsesTheWritersDefaultForm) {
    // Unlike a request, this form has a blank after each colon and comma: 30 compact characters, 5
    // blanks and the newline make 36 bytes.
    EXPECT_EQ(as_string(quit_line(4)), "{\"id\": 4, \"op\": \"quit\", \"args\": {}}\n");
    EXPECT_EQ(as_string(quit_line(4)).size(), 36u);
}

TEST(LineBuffer, SplitsLinesAndKeepsACutLastLine) {
    LineBuffer buffer(64);
    buffer.append("{\"a\":1}\n{\"b\"");
    auto first = buffer.take();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, LineBuffer::Kind::line);
    EXPECT_EQ(as_string(first->bytes), "{\"a\":1}\n");
    // The second line has no newline yet, so it stays in the buffer and take returns nothing.
    EXPECT_FALSE(buffer.take());
    buffer.append(":2}");
    // After finish no newline can follow, so what is left is handed out as a line without one.
    buffer.finish();
    auto cut = buffer.take();
    ASSERT_TRUE(cut);
    EXPECT_EQ(as_string(cut->bytes), "{\"b\":2}");
    EXPECT_EQ(buffer.take()->kind, LineBuffer::Kind::end);
}

TEST(LineBuffer, BoundCountsEveryByteOfTheLine) {
    const std::size_t bound = 16;
    // Exactly the bound with its newline is a line; a byte more is an overflow.
    LineBuffer exact(bound);
    // 15 characters and the newline make exactly 16 bytes.
    exact.append(std::string(bound - 1, 'x') + "\n");
    EXPECT_EQ(exact.take()->kind, LineBuffer::Kind::line);

    LineBuffer over(bound);
    over.append(std::string(bound, 'x'));
    EXPECT_FALSE(over.take()) << "a full line without its newline may still end there";
    // The newline is the 17th byte, and only now is the line known to be too long.
    over.append("\n");
    EXPECT_EQ(over.take()->kind, LineBuffer::Kind::overflow);

    LineBuffer bom(bound);
    // The mark counts too: 3 + 13 + 1 = 17 bytes, although the text after it would fit on its own.
    bom.append("\xEF\xBB\xBF" + std::string(bound - 3, 'x') + "\n");
    EXPECT_EQ(bom.take()->kind, LineBuffer::Kind::overflow);

    LineBuffer cut(bound);
    // 16 bytes ended by finish need no room for a newline, so they still fit.
    cut.append(std::string(bound, 'x'));
    cut.finish();
    EXPECT_EQ(cut.take()->kind, LineBuffer::Kind::line);
}

TEST(LineBuffer, OverflowDropsTheRestOfThatLineOnly) {
    LineBuffer buffer(8);
    // 16,000 bytes without a newline: the excess has to be dropped as it arrives, not once the
    // line ends.
    for (int i = 0; i < 1000; ++i) buffer.append("xxxxxxxxxxxxxxxx");
    EXPECT_LE(buffer.held_bytes(), 8u);
    // The first newline ends the over-long line, which is reported as one overflow; the {} after
    // it is a new line and must survive.
    buffer.append("yyy\n{}\n");
    EXPECT_EQ(buffer.take()->kind, LineBuffer::Kind::overflow);
    auto next = buffer.take();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->kind, LineBuffer::Kind::line);
    EXPECT_EQ(as_string(next->bytes), "{}\n");
}

TEST(LineBuffer, StrayLinesDoNotPileUp) {
    LineBuffer buffer(8);
    // Each newline is a complete empty line, so the bound has to cover finished lines waiting to
    // be taken, not just the one being built.
    for (int i = 0; i < 100000; ++i) buffer.append("\n");
    EXPECT_LE(buffer.held_bytes(), 8u);
    int lines = 0;
    while (auto item = buffer.take()) {
        // Stops at an item of another kind as well, so that only lines are counted.
        if (item->kind != LineBuffer::Kind::line) break;
        ++lines;
    }
    EXPECT_LE(lines, 2);
}

// discard returns whether it dropped any output. It must also remember where it stopped: when part
// of a line was dropped, the rest of that line still to come is dropped as well, or its tail would
// be read as a line of its own. With {"a" discarded, the later :1} goes too, and {} is the next
// line.
TEST(LineBuffer, DiscardDropsAnyOutputButReportsABareEndAsNone) {
    const struct {
        const char* name;
        std::string before;
        bool ended;
        bool held;
        std::string after;  // what comes next; its last line must be read as usual
    } rows[] = {
        {"nothing", "", false, false, "{}\n"},
        {"a line", "{\"a\":1}\n", false, true, "{}\n"},
        {"more lines than are kept", "1\n2\n3\n", false, true, "{}\n"},
        {"part of a line", "{\"a\"", false, true, ":1}\n{}\n"},
        {"an over-long line", std::string(20, 'x') + "\n", false, true, "{}\n"},
        {"inside an over-long line", std::string(20, 'x'), false, true, "xx\n{}\n"},
        {"the end alone", "", true, false, ""},
        {"a cut line, then the end", "{}", true, true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LineBuffer buffer(16);
        buffer.append(row.before);
        // The end is marked before the discard, so these rows show that discard removes held text
        // but leaves the end to be taken.
        if (row.ended) buffer.finish();
        EXPECT_EQ(buffer.discard(), row.held);
        buffer.append(row.after);
        auto next = buffer.take();
        ASSERT_TRUE(next);
        if (row.ended) {
            EXPECT_EQ(next->kind, LineBuffer::Kind::end) << "the end stays";
        } else {
            EXPECT_EQ(next->kind, LineBuffer::Kind::line);
            EXPECT_EQ(as_string(next->bytes), "{}\n");
        }
    }
}

TEST(DecodeLine, AcceptsMarkAndBlanksRefusesBrokenText) {
    EXPECT_EQ(decode_line("\xEF\xBB\xBF{\"id\":1}\n")["id"], 1);
    EXPECT_EQ(decode_line("  {\"id\":1} \r\n")["id"], 1);
    EXPECT_THROW(decode_line("\n"), LineDecodeError);  // only the newline
    EXPECT_THROW(decode_line("{\"id\":1}{\"id\":2}\n"), LineDecodeError);
    // The length 17 keeps the bytes after the NUL: 8 for the object, 1 for the NUL, 7 for the word
    // and 1 for the newline. Without it the string would stop after the object and decode without
    // error.
    EXPECT_THROW(decode_line(std::string("{\"id\":1}\0garbage\n", 17)), LineDecodeError);
    EXPECT_THROW(decode_line("{\"t\":\"\xC0\xAF\"}"), LineDecodeError);       // overlong
    EXPECT_THROW(decode_line("{\"t\":\"\xED\xA0\x80\"}"), LineDecodeError);   // surrogate
    EXPECT_THROW(decode_line("\xEF\xBB\xBF\xEF\xBB\xBF{}"), LineDecodeError);  // only one mark is dropped
}

TEST(DecodeLine, RefusesNestingPastTheBoundAndKeepsKeyOrder) {
    // Exactly the bound is still accepted.
    const std::string deep_ok = std::string(kMaxNestingDepth, '[') + std::string(kMaxNestingDepth, ']');
    EXPECT_NO_THROW(decode_line(deep_ok));
    const std::string too_deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_THROW(decode_line(too_deep), LineDecodeError);
    // Brackets inside texts do not count.
    EXPECT_NO_THROW(decode_line("{\"t\":\"" + std::string(2000, '[') + "\"}"));

    // The second "a" replaces the value 2 but keeps the place of the first, between z and m.
    const Json value = decode_line(R"({"z":1,"a":2,"m":{"y":1,"b":2},"a":3})");
    EXPECT_EQ(value.dump(), R"({"z":1,"a":3,"m":{"y":1,"b":2}})");
}

TEST(DecodeLine, ManyKeysStayCorrect) {
    std::string line = "{";
    for (int i = 0; i < 100000; ++i) line += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // k5 comes a second time, so the size stays 100,000 and its value becomes -1. This member also
    // takes up the comma left by the loop.
    line += "\"k5\":-1}";
    const Json value = decode_line(line);
    EXPECT_EQ(value.size(), 100000u);
    EXPECT_EQ(value["k5"], -1);
    EXPECT_EQ(value.begin().key(), "k0");
}

// The public JSON parsing corpus: y_ must be accepted, n_ refused, i_ either, and nothing may crash.
TEST(DecodeLine, PublicParsingCorpus) {
    QDir dir(QStringLiteral(VELTRANO_TESTDATA_DIR "/json-test-suite/test_parsing"));
    const auto files = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
    // Guards against a missing or empty folder, with which the loop would check nothing.
    ASSERT_GT(files.size(), 300);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::string bytes = file.readAll().toStdString();
        bool accepted = true;
        // Only LineDecodeError counts as a refusal; another exception escapes and fails the test.
        try {
            decode_line(bytes);
        } catch (const LineDecodeError&) {
            accepted = false;
        }
        if (name.startsWith(u'y')) {
            EXPECT_TRUE(accepted) << name.toStdString();
        } else if (name.startsWith(u'n')) {
            EXPECT_FALSE(accepted) << name.toStdString();
        }
    }
}

// A row sets either `data` or `failure` and leaves the other null; `text` is compared only for
// failures.
struct ResponseCase {
    const char* name;
    const char* response;
    const char* data;      // expected data, or nullptr for a failure
    const char* failure;   // "unavailable" or "rejected"
    std::string text;
};

TEST(InterpretResponse, FollowsTheFailureRules) {
    const std::string long_text(300, 'e');
    // Object data passes through, missing data becomes {}, and other values are wrapped under
    // "value", even null. The id must be a number equal to the request's, so 1.0 passes but "1"
    // and true do not, and a mismatch makes the bridge unavailable. Only a boolean true in ok is
    // success; otherwise the request is rejected with the error's text, its message before its
    // code, or with texts::refused when neither gives one.
    const ResponseCase cases[] = {
        {"plain success", R"({"id":1,"ok":true,"data":{"a":1}})", R"({"a":1})", nullptr, ""},
        {"no data", R"({"id":1,"ok":true})", "{}", nullptr, ""},
        {"array data", R"({"id":1,"ok":true,"data":[1,2]})", R"({"value":[1,2]})", nullptr, ""},
        {"number data", R"({"id":1,"ok":true,"data":7})", R"({"value":7})", nullptr, ""},
        {"text data", R"({"id":1,"ok":true,"data":"x"})", R"({"value":"x"})", nullptr, ""},
        {"null data", R"({"id":1,"ok":true,"data":null})", R"({"value":null})", nullptr, ""},
        {"id 1.0", R"({"id":1.0,"ok":true})", "{}", nullptr, ""},
        {"error ignored on success", R"({"id":1,"ok":true,"error":"x"})", "{}", nullptr, ""},
        {"ok number", R"({"id":1,"ok":1})", nullptr, "rejected", texts::refused},
        {"ok text", R"({"id":1,"ok":"true"})", nullptr, "rejected", texts::refused},
        {"ok missing", R"({"id":1,"error":"거부"})", nullptr, "rejected", "거부"},
        {"error code", R"({"id":1,"ok":false,"error":{"message":"","code":"E42"}})", nullptr, "rejected", "E42"},
        {"error message", R"({"id":1,"ok":false,"error":{"message":"m","code":"E42"}})", nullptr, "rejected", "m"},
        {"error empty object", R"({"id":1,"ok":false,"error":{}})", nullptr, "rejected", texts::refused},
        {"error number", R"({"id":1,"ok":false,"error":404})", nullptr, "rejected", "404"},
        {"error null", R"({"id":1,"ok":false,"error":null})", nullptr, "rejected", texts::refused},
        {"id text", R"({"id":"1","ok":true})", nullptr, "unavailable", texts::bad_form},
        {"id missing", R"({"ok":true})", nullptr, "unavailable", texts::bad_form},
        {"id other", R"({"id":2,"ok":true})", nullptr, "unavailable", texts::bad_form},
        {"id true", R"({"id":true,"ok":true})", nullptr, "unavailable", texts::bad_form},
        {"not an object", R"([1])", nullptr, "unavailable", texts::bad_form},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json response = Json::parse(c.response);
        if (c.data) {
            // The expected text is parsed and dumped as well, so its spelling does not matter, but
            // its key order does.
            EXPECT_EQ(interpret_response(response, 1).dump(), Json::parse(c.data).dump());
            continue;
        }
        try {
            interpret_response(response, 1);
            // Reached only when nothing was thrown; without it a missing failure would pass
            // unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const BridgeRejected& e) {
            EXPECT_STREQ(c.failure, "rejected");
            EXPECT_EQ(e.what(), c.text);
        } catch (const BridgeUnavailable& e) {
            EXPECT_STREQ(c.failure, "unavailable");
            EXPECT_EQ(e.what(), c.text);
        }
    }
    Json long_refusal = Json::parse(R"({"id":1,"ok":false})");
    std::string hangul;
    // 300 syllables of three bytes each, 900 bytes in all, tell a limit in characters from one in
    // bytes.
    for (int i = 0; i < 300; ++i) hangul += "가";
    long_refusal["error"] = hangul;
    try {
        interpret_response(long_refusal, 1);
        ADD_FAILURE() << "no failure";
    } catch (const BridgeRejected& e) {
        // The refusal text is cut to 240 code points, here 720 bytes; a cut at 240 bytes would
        // leave only 80 syllables.
        EXPECT_EQ(count_code_points(e.what()), 240u);
        EXPECT_EQ(std::string(e.what()).substr(0, 3), "가");
    }
}

}  // namespace
}  // namespace veltrano
