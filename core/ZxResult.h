#pragma once

#include "core/ZxError.h"

#include <QString>
#include <cstdint>
#include <source_location>
#include <utility>
#include <variant>

// Why one of our own wrappers gave no value: an error number (the errno of the failing system call,
// or one of the program's error numbers) and a text that says what failed.
struct ZxFailure {
    int32_t number = 0;
    QString text;
};

// What one of our own wrappers gives back: its value, or the failure that kept it from one.
//
//   ZxResult<OsFile> file = OsFile::Open(path, O_RDONLY);
//   if (!file)
//       return file.error();
//   read(file->Fd(), ...);
//
// value() of a failure throws it as a ZxError of the caller's line, so a caller inside a ZxTrap may let it
// be reported.
template <class T>
class [[nodiscard]] ZxResult {
public:
    ZxResult(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    ZxResult(ZxFailure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value(std::source_location where = std::source_location::current()) &
    {
        throwIfFailed(where);
        return std::get<0>(m_state);
    }
    const T& value(std::source_location where = std::source_location::current()) const&
    {
        throwIfFailed(where);
        return std::get<0>(m_state);
    }
    T&& value(std::source_location where = std::source_location::current()) &&
    {
        throwIfFailed(where);
        return std::get<0>(std::move(m_state));
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T valueOr(T fallback) const& { return ok() ? std::get<0>(m_state) : std::move(fallback); }

    // The failure's number, 0 when there is a value.
    int32_t error() const { return ok() ? 0 : std::get<1>(m_state).number; }
    // Empty when there is a value.
    ZxFailure failure() const { return ok() ? ZxFailure{} : std::get<1>(m_state); }

private:
    void throwIfFailed(std::source_location where) const
    {
        if (!ok())
            throw ZxError(std::get<1>(m_state).number, QString(), std::get<1>(m_state).text, where);
    }

    std::variant<T, ZxFailure> m_state;
};

// A wrapper's outcome that carries no value.
template <>
class [[nodiscard]] ZxResult<void> {
public:
    ZxResult() = default;
    ZxResult(ZxFailure failure) : m_failure(std::move(failure)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    void value(std::source_location where = std::source_location::current()) const
    {
        if (m_failed)
            throw ZxError(m_failure.number, QString(), m_failure.text, where);
    }
    int32_t error() const { return m_failed ? m_failure.number : 0; }
    ZxFailure failure() const { return m_failure; }

private:
    ZxFailure m_failure;
    bool m_failed = false;
};
