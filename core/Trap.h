#pragma once

#include "core/ZxError.h"
#include "core/modMain.h"

#include <QVariant>
#include <atomic>
#include <type_traits>
#include <utility>
#include <vector>

// Runs the body; on any exception returns what onError makes of the error behind it. The one place
// where the program catches its errors.
template <class Body, class OnError>
auto ZxTry(Body&& body, OnError&& onError) noexcept -> std::invoke_result_t<Body>
{
    try {
        return body();
    } catch (...) {
        return onError(ZxError::FromCurrentException());
    }
}

// The trap every error-trapping procedure sets on entry: runs the body; on any exception it reports
// procedure, module, line and values through modMain::ReportError and returns the type's default.
// No exception leaves it.
//
//   int Count(const QString& path) { return ZxTrap("Count", "z_Example", [&] { ... }, path); }
// A value as the error report prints it; an atomic one as it stands when the report is written.
template <class T>
QVariant TrapValue(const T& value)
{
    return QVariant::fromValue(value);
}
template <class T>
QVariant TrapValue(const std::atomic<T>& value)
{
    return QVariant::fromValue(value.load());
}

template <class Body, class... Values>
auto ZxTrap(const char* procName, const char* moduleName, Body&& body, const Values&... values) noexcept
    -> std::invoke_result_t<Body>
{
    using Result = std::invoke_result_t<Body>;
    return ZxTry(std::forward<Body>(body), [&](const ZxError& error) {
        modMain::ReportError(QString::fromUtf8(procName), QString::fromUtf8(moduleName), error.Line, error,
                             std::vector<QVariant>{TrapValue(values)...});
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    });
}

// ZxTrap for a procedure that runs for every file: after the report it returns `fallback` as it
// stands then (what the body had worked out so far), and the report's values are built only for a
// report (`reportValues()` returns them), never on the way through.
//
//   bool leaveOut = false;
//   return ZxTrapOr("Check", "z_Example", leaveOut, [&] { ...; return leaveOut; },
//                   [&] { return std::vector<QVariant>{ToText(path)}; });
template <class Result, class Body, class ReportValues>
Result ZxTrapOr(const char* procName, const char* moduleName, const Result& fallback, Body&& body,
                ReportValues&& reportValues) noexcept
{
    return ZxTry(std::forward<Body>(body), [&](const ZxError& error) -> Result {
        modMain::ReportError(QString::fromUtf8(procName), QString::fromUtf8(moduleName), error.Line, error,
                             reportValues());
        return fallback;
    });
}
