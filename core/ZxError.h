#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <source_location>

// A run-time error with a number, a source and a description; remembers where it was thrown.
class ZxError : public std::exception {
public:
    ZxError(int32_t number, QString source, QString description,
            std::source_location where = std::source_location::current());

    int32_t Number;
    QString Source;
    QString Description;
    // 0 when the throw site is unknown (a standard exception mapped to a number).
    uint32_t Line;

    const char* what() const noexcept override;

    // The error behind the exception being handled: a ZxError as it is, standard exceptions as
    // numbers (bad_alloc 7, out_of_range 9, overflow_error 6, anything else 5) with line 0.
    static ZxError FromCurrentException();

private:
    ZxError(int32_t number, QString source, QString description, uint32_t line);
    QByteArray m_what;
};
