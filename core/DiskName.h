#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <string>
#include <string_view>

// Names on disk are bytes; most are UTF-8, some are not. The one conversion between the two ways of
// holding a name: text keeps every byte that is no UTF-8 as U+DC80 to U+DCFF (a lone surrogate, which
// valid UTF-8 never decodes to), so bytes → text → bytes gives the same name back, and a file whose
// name is no valid text is found, compared and acted on like any other.
namespace DiskName {

QString toText(std::string_view bytes);
std::string toBytes(QStringView text);
// True when the text keeps a byte that is no UTF-8, so it shows otherwise than it reads.
bool hasKeptBytes(QStringView text);
// For showing: every kept byte becomes the replacement mark U+FFFD.
QString forDisplay(QString text);
// toBytes as the byte array that system calls and Qt's byte interfaces take.
QByteArray toByteArray(QStringView text);
// The file URL of an absolute path with the name's own bytes percent-encoded ("%E9"), and back: Qt's
// own local-file URLs carry the text in UTF-8, which names another file or none.
QUrl toFileUrl(QStringView path);
QString fromFileUrl(const QUrl& url);

}  // namespace DiskName
