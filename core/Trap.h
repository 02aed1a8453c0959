#pragma once

#include "core/ZxError.h"
#include "core/modMain.h"

#include <QVariant>
#include <type_traits>
#include <vector>

// The trap every error-trapping procedure sets on entry: runs the body; on any exception it reports
// procedure, module, line and values through modMain::ReportError and returns the type's default.
// No exception leaves it.
//
//   int Count(const QString& path) { return ZxTrap("Count", "z_Example", [&] { ... }, path); }
template <class Body, class... Values>
auto ZxTrap(const char* procName, const char* moduleName, Body&& body, const Values&... values) noexcept
    -> std::invoke_result_t<Body>
{
    using Result = std::invoke_result_t<Body>;
    try {
        return body();
    } catch (...) {
        const ZxError error = ZxError::FromCurrentException();
        modMain::ReportError(QString::fromUtf8(procName), QString::fromUtf8(moduleName), error.Line, error,
                             std::vector<QVariant>{QVariant::fromValue(values)...});
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }
}
