/*
 * Builds the program's error type and converts any exception in flight to it.
 */
#include "core/ZxError.h"

#include <new>
#include <stdexcept>

ZxError::ZxError(int32_t number, QString source, QString description, std::source_location where)
    : ZxError(number, std::move(source), std::move(description), where.line())
{
}

// m_what is made from the member, since the parameter has already been moved from.
ZxError::ZxError(int32_t number, QString source, QString description, uint32_t line)
    : Number(number), Source(std::move(source)), Description(std::move(description)), Line(line),
      m_what(Description.toUtf8())
{
}

const char* ZxError::what() const noexcept
{
    return m_what.constData();
}

// Call it only inside a catch block: the bare throw ends the program when no exception is being
// handled. The specific handlers must stand before std::exception, their base, or their numbers
// would be lost.
ZxError ZxError::FromCurrentException()
{
    try {
        throw;
    } catch (const ZxError& error) {
        return error;
    } catch (const std::bad_alloc& e) {
        return ZxError(7, QString(), QString::fromUtf8(e.what()), 0u);
    } catch (const std::out_of_range& e) {
        return ZxError(9, QString(), QString::fromUtf8(e.what()), 0u);
    } catch (const std::overflow_error& e) {
        return ZxError(6, QString(), QString::fromUtf8(e.what()), 0u);
    } catch (const std::exception& e) {
        return ZxError(5, QString(), QString::fromUtf8(e.what()), 0u);
    } catch (...) {
        return ZxError(5, QString(), QString(), 0u);
    }
}
