/*
 * Tests a result type that holds either a value or a failure with number and text. It must work
 * for move-only values, for int and for void, and asking a failure for its value must throw.
 */
#include "tests/support/QStringPrinter.h"

#include "core/ZxResult.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Both returns convert implicitly to the result type; the unique_ptr proves that no copy of the
// value is needed.
ZxResult<std::unique_ptr<int>> Made(bool succeed)
{
    if (!succeed)
        return ZxFailure{ENOENT, QStringLiteral("no such thing")};
    return std::make_unique<int>(7);
}

TEST(ZxResult, CarriesAValueOrItsFailure)
{
    ZxResult<std::unique_ptr<int>> made = Made(true);
    ASSERT_TRUE(made);
    EXPECT_EQ(made.error(), 0);
    EXPECT_EQ(**made, 7);
    // The value has to be moved out of the result, because a unique_ptr cannot be copied.
    const std::unique_ptr<int> taken = std::move(made).value();
    EXPECT_EQ(*taken, 7);

    const ZxResult<std::unique_ptr<int>> failed = Made(false);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), ENOENT);
    EXPECT_EQ(failed.failure().text, QStringLiteral("no such thing"));

    const ZxResult<int> number = ZxFailure{6, QStringLiteral("Overflow")};
    EXPECT_EQ(number.valueOr(-1), -1);
    EXPECT_EQ(ZxResult<int>(3).valueOr(-1), 3);
}

// A failure asked for its value becomes the error of the line that asked, for the trap to report.
TEST(ZxResult, TheValueOfAFailureThrowsItAsAZxError)
{
    const ZxResult<int> failed = ZxFailure{6, QStringLiteral("Overflow")};
    // The error carries the line of the value() call, which stands two lines below; keep that
    // distance when editing.
    const uint32_t line = __LINE__ + 2;
    try {
        (void)failed.value();
        FAIL() << "no throw";
    } catch (const ZxError& error) {
        EXPECT_EQ(error.Number, 6);
        EXPECT_EQ(error.Description, QStringLiteral("Overflow"));
        EXPECT_EQ(error.Line, line);
    }
    // With no value to hold, a default-constructed result means success.
    const ZxResult<void> done;
    EXPECT_TRUE(done);
    EXPECT_NO_THROW(done.value());
    const ZxResult<void> refused = ZxFailure{EACCES, QStringLiteral("rename")};
    EXPECT_EQ(refused.error(), EACCES);
    EXPECT_THROW(refused.value(), ZxError);
}

}  // namespace
