/*
 * Fixes how text from a settings file becomes whole numbers, booleans, leading numbers and
 * colours, and how halves are rounded. The tests are tables that run each text through one
 * conversion. The numeric ones pass a default that none of their valid texts produces, so a
 * fallback cannot be mistaken for a parsed result.
 */
#include "tests/support/QStringPrinter.h"

#include "core/StoredValue.h"

#include <gtest/gtest.h>

TEST(StoredValue, WholeNumbersRoundHalfToEvenAndFallBack)
{
    // The whole text must be a number apart from outer blanks, so "12abc" and "1,5" give the
    // default. Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4, but 2.51 becomes 3.
    // Hex fills 32 bits, which makes &HFFFFFFFF -1, while decimal 2147483648 is one too large and
    // falls back.
    struct Case {
        const char* text;
        int32_t expected;
    } const cases[] = {
        {"0", 0},          {"17", 17},       {" -3 ", -3},      {"+4", 4},           {"2.5", 2},
        {"3.5", 4},        {"-2.5", -2},     {"2.51", 3},       {"1e3", 1000},       {"&H10", 16},
        {"&hff&", 255},    {"&HFFFFFFFF", -1}, {"2147483647", 2147483647}, {"-2147483648", -2147483648},
        {"2147483648", 99}, {"", 99},         {"  ", 99},        {"abc", 99},         {"12abc", 99},
        {"1,5", 99},       {"True", 99},     {"nan", 99},       {"inf", 99},         {"&H", 99},
        {"&H123456789", 99}, {"&HXY", 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredValue::wholeNumber(QString::fromUtf8(c.text), 99), c.expected) << c.text;
}

TEST(StoredValue, BooleansReadTruthValuesAndNumbers)
{
    // Any number other than zero is true, and it is not rounded first: 0.4 would otherwise become
    // false. Words other than true and false, such as "ja", give the default.
    struct Case {
        const char* text;
        bool defaultValue;
        bool expected;
    } const cases[] = {
        {"True", false, true},  {"true", false, true},   {" FALSE ", true, false}, {"-1", false, true},
        {"0", true, false},     {"1", false, true},      {"0.4", false, true},     {"2", false, true},
        {"", true, true},       {"", false, false},      {"ja", true, true},       {"Wahr", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredValue::boolean(QString::fromUtf8(c.text), c.defaultValue), c.expected) << c.text;
}

TEST(StoredValue, LeadingNumbersSkipBlanksAndStopAtTheFirstStranger)
{
    // Blanks inside the number are skipped, so "1 000" is 1000. An exponent without digits is
    // dropped ("3e" is 3), and D works like E, making "1D2" 100. Text without a leading digit
    // gives the default.
    struct Case {
        const char* text;
        double expected;
    } const cases[] = {
        {"12 px", 12},  {"1 000", 1000}, {" -7.25x", -7.25}, {"2.5e1x", 25}, {"3e", 3}, {".5", 0.5},
        {"1.2.3", 1.2}, {"1D2", 100},    {"x12", -1},        {"", -1},      {"-", -1}, {".", -1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StoredValue::leadingNumber(QString::fromUtf8(c.text), -1), c.expected) << c.text;
}

TEST(StoredValue, ColoursTakeSignedAndUnsignedForms)
{
    // Negative numbers are taken as their 32-bit pattern: -2147483643 plus 2^32 is 2147483653, or
    // 0x80000005. 4294967296 no longer fits in 32 bits and falls back.
    struct Case {
        const char* text;
        uint32_t expected;
    } const cases[] = {
        {"16777215", 0xFFFFFF},      {"255", 0xFF},           {"-2147483643", 0x80000005},
        {"4294967295", 0xFFFFFFFF},  {"&H00C8C8C8&", 0xC8C8C8}, {"4294967296", 7},
        {"weiß", 7},                 {"", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredValue::colour(QString::fromUtf8(c.text), 7), c.expected) << c.text;
}

TEST(StoredValue, RoundHalfEven)
{
    // For -0.5 the result may be negative zero, which compares equal to 0. 1.49 and -1.51 are no
    // ties and go to the nearest number.
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2},
                                               {1.49, 1}, {-1.51, -2}, {7, 7}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(StoredValue::roundHalfEven(value), expected) << value;
}
