#pragma once

#include <QDir>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

// What the widget shows, also saved as a PNG file of that name to look at: in $ZORVEX_SCREENSHOT_DIR,
// else in the temporary folder's "zorvex-screenshots".
inline QImage SaveScreenshot(QWidget& widget, const QString& name)
{
    const QImage image = widget.grab().toImage();
    QString folderPath = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR");
    if (folderPath.isEmpty())
        folderPath = QDir::temp().filePath(QStringLiteral("zorvex-screenshots"));
    QDir().mkpath(folderPath);
    EXPECT_TRUE(image.save(QDir(folderPath).filePath(name)));
    return image;
}
