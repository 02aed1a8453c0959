#include "app/Version.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--version"))) {
        QString version = QStringLiteral("%1.%2").arg(ZorvexVersionMajor).arg(ZorvexVersionMinor);
        if (ZorvexVersionRevision > 0)
            version += u'.' + QString::number(ZorvexVersionRevision);
        QTextStream(stdout) << version << '\n';
        return 0;
    }
    return 0;
}
