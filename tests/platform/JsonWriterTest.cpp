// The JSON writer's numbers: a float is written in its shortest form that reads back as the same
// float, whole numbers without an exponent, and what JSON cannot hold as null.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "platform/text/Json.h"
#include "platform/text/JsonWriter.h"

using engine::JsonWriter;

namespace {

// A new writer for each value, so the text is the number alone, with no separator from an earlier
// one.
std::string written(float value) { return JsonWriter().floatNumber(value).text(); }

TEST(JsonWriterTest, AFloatIsWrittenShortWholeNumbersPlainAndNonNumbersAsNull) {
    // The sum 0.1f + 0.2f rounds to the float nearest 0.3, so one digit is enough, while a third
    // needs eight to be told from its neighbours.
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.45f, "0.45"},       {-0.5f, "-0.5"},     {1080.0f, "1080"},   {0.0f, "0"},
        {-3.0f, "-3"},         {16777216.0f, "16777216"},  {1e10f, "1e+10"},  {1e-8f, "1e-08"},
        {0.1f + 0.2f, "0.3"},  {1.0f / 3.0f, "0.33333334"},
        {std::numeric_limits<float>::quiet_NaN(), "null"}, {std::numeric_limits<float>::infinity(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(written(c.value), c.text) << c.value;
}

TEST(JsonWriterTest, EveryFiniteFloatReadsBackAsItself) {
    std::mt19937 random(7);
    int checked = 0;
    while (checked < 20000) {
        const uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Random bits give about one infinity or NaN in 256. These are skipped without being
        // counted, so 20000 finite values are really checked.
        if (!std::isfinite(value)) continue;
        ++checked;
        const std::string text = written(value);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
        // The engine's own parser must give the same float as strtof does.
        engine::JsonError error;
        auto parsed = engine::parseJson(text, error);
        ASSERT_TRUE(parsed && parsed->isNumber()) << text << ": " << error.message;
        ASSERT_EQ(float(parsed->asNumber()), value) << text;
    }
}

TEST(JsonWriterTest, ValuesAreSeparatedByCommasInArraysAndObjects) {
    JsonWriter json;
    const float three[] = {1.5f, 2, -0.25f};
    // A value right after its key takes no comma, an empty array stays bare, and floats() writes
    // its own brackets.
    json.open('{').key("a").floats(three, 3).key("b").open('[').close(']').key("c").boolean(true).key("d").null();
    json.key("e").string("say \"hi\"").close('}');
    EXPECT_EQ(json.text(), R"({"a":[1.5,2,-0.25],"b":[],"c":true,"d":null,"e":"say \"hi\""})");
}

}  // namespace
