/*
 * Checks the three wrappers that run a body and catch what it throws. ZxTrap reports the error and
 * returns a default value, ZxTrapOr reports it and returns a variable the body may already have
 * changed, and ZxTry hands it to a handler without any report. The fixture collects the report
 * texts in reports, and Process().ErrorCount must rise by one for each reported error.
 */
#include "CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include "core/Trap.h"

#include <new>
#include <stdexcept>

namespace {

using Trap = CoreFixture;

// Gives the first line that starts with the label, or a null string if there is none. Labels are
// passed with colon and blank, so that one label cannot match a longer one.
QString ReportLine(const QString& report, const QString& label)
{
    for (const QString& line : report.split(QStringLiteral("\r\n")))
        if (line.startsWith(label))
            return line;
    return {};
}

}  // namespace

TEST_F(Trap, ReportsOnceWithTheThrowLineAndReturnsTheDefault)
{
    int throwLine = 0;
    const QString result = ZxTrap(
        "ReadName", "z_Example",
        [&]() -> QString {
            // ZxError records the line on which it is built, so the throw must stay directly below
            // this statement; a line put between them breaks the comparison.
            throwLine = __LINE__ + 1;
            throw ZxError(53, QStringLiteral("Open"), QStringLiteral("File not found"));
        },
        QStringLiteral("a.txt"), 17);
    // The default is a value-initialised result, which for QString is a null string.
    EXPECT_TRUE(result.isNull());
    EXPECT_EQ(Process().ErrorCount, 1);
    ASSERT_EQ(reports.size(), 1);
    const QString& report = reports.front();
    EXPECT_EQ(ReportLine(report, "Modul: "), "Modul: z_Example");
    EXPECT_EQ(ReportLine(report, "Func: "), "Func: ReadName");
    EXPECT_EQ(ReportLine(report, "Line: "), "Line: " + QString::number(throwLine));
    EXPECT_EQ(ReportLine(report, "Err: "), "Err: 53 - File not found");
    // The arguments after the body are numbered from 0 in the report, in the order they were
    // passed.
    EXPECT_EQ(ReportLine(report, "Debug0: "), "Debug0: a.txt");
    EXPECT_EQ(ReportLine(report, "Debug1: "), "Debug1: 17");

    // Without an error the body's value passes through, a void body is accepted too, and neither
    // the count nor the reports change.
    EXPECT_EQ(ZxTrap("Ok", "z_Example", [] { return 5; }), 5);
    bool ran = false;
    ZxTrap("Void", "z_Example", [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(Process().ErrorCount, 1);
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(Trap, MapsStandardExceptionsToNumbersWithLineZero)
{
    struct Case {
        std::function<void()> raise;
        QString err;
    } const cases[] = {
        {[] { throw std::bad_alloc(); }, "Err: 7 - std::bad_alloc"},
        {[] { throw std::out_of_range("index 9"); }, "Err: 9 - index 9"},
        {[] { throw std::overflow_error("too big"); }, "Err: 6 - too big"},
        {[] { throw std::runtime_error("broken"); }, "Err: 5 - broken"},
        {[] { throw 42; }, "Err: 5 - "},
    };
    for (const auto& c : cases) {
        reports.clear();
        EXPECT_EQ(ZxTrap("Run", "z_Example", [&]() -> int { c.raise(); return 1; }), 0);
        ASSERT_EQ(reports.size(), 1) << c.err.toStdString();
        EXPECT_EQ(ReportLine(reports.front(), "Err: "), c.err);
        EXPECT_EQ(ReportLine(reports.front(), "Line: "), "Line: 0");
    }
    // The reports are cleared on each pass but the counter is not, so the five cases add up.
    EXPECT_EQ(Process().ErrorCount, 5);
}

TEST_F(Trap, TheFallbackFormReturnsTheValueAsItStoodAndBuildsItsValuesOnlyForAReport)
{
    int built = 0;
    // Passed as a function and not as a list, so that the cost of building the values arises only
    // when a report is written.
    const auto values = [&] {
        ++built;
        return std::vector<QVariant>{QStringLiteral("b.txt")};
    };
    bool leaveOut = false;
    EXPECT_TRUE(ZxTrapOr("Check", "z_Example", leaveOut, [&] { return leaveOut = true; }, values));
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(reports.isEmpty());

    leaveOut = false;
    // The variable is changed before the throw, and the result must be true. A fallback copied at
    // the start of the call would still be false, so it has to be read after the error.
    const bool result = ZxTrapOr("Check", "z_Example", leaveOut, [&]() -> bool {
        leaveOut = true;
        throw ZxError(6, QString(), QStringLiteral("Overflow"));
    }, values);
    EXPECT_TRUE(result) << "what the body had worked out";
    EXPECT_EQ(built, 1);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(ReportLine(reports.front(), "Func: "), "Func: Check");
    EXPECT_EQ(ReportLine(reports.front(), "Debug0: "), "Debug0: b.txt");
}

TEST_F(Trap, TryHandsTheErrorToItsHandlerAndReportsNothing)
{
    // The handler receives a ZxError even though the body threw a standard exception; out_of_range
    // maps to 9, so the result is -9.
    const int result = ZxTry([]() -> int { throw std::out_of_range("index 9"); },
                             [](const ZxError& error) { return -error.Number; });
    EXPECT_EQ(result, -9);
    EXPECT_EQ(ZxTry([] { return 4; }, [](const ZxError&) { return 0; }), 4);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(Process().ErrorCount, 0);
}
