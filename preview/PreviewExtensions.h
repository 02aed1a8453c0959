#pragma once

#include "core/PreviewKind.h"

#include <QString>
#include <QStringList>

// The default entries of a preview extension list, in their order (PreviewNone: none).
QStringList PreviewDefaultExtensions(PreviewKind list);

// A list's PreviewExtensionString: "/" followed by every checked entry, lower-cased, and "/".
QString PreviewExtensionString(const QStringList& checkedEntries);

// The extension key of a file: "/", the lower-cased extension of its name, "/" ("//" without one).
QString PreviewExtensionKey(const QString& path);

// The four PreviewExtensionString values of the result window.
struct PreviewExtensionStrings {
    QString Text = QStringLiteral("/");
    QString Browser = QStringLiteral("/");
    QString Picture = QStringLiteral("/");
    QString Media = QStringLiteral("/");

    // The first list holding the key, tested browser, text, picture, media; PreviewNone for none.
    PreviewKind kindOf(const QString& extensionKey) const;
};
