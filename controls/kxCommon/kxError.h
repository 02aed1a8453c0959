#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The error a control member raises for an invalid argument: number, source and description, as
// the host's error trap reports them. Visible across library boundaries so the host can catch it.
class __attribute__((visibility("default"))) kxError : public std::exception {
public:
    // The number for a value a property refuses.
    static constexpr int InvalidPropertyValue = 380;

    kxError(int number, QString source, QString description)
        : Number(number), Source(std::move(source)), Description(std::move(description)),
          m_what(QStringLiteral("%1 (%2): %3").arg(Number).arg(Source, Description).toUtf8())
    {
    }

    int Number;
    QString Source;
    QString Description;

    const char* what() const noexcept override { return m_what.constData(); }

private:
    QByteArray m_what;
};
