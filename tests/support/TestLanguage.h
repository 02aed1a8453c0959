#pragma once

#include "core/ProcessState.h"
#include "core/z_INI.h"
#include "core/z_Translate.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Switches the program's texts to a language for a test, as a start-up would: the language's file is
// copied from the source tree into the data folder's "lang" (German, the built-in texts, needs none),
// the choice is stored in the settings file and the texts are loaded. Undo with z_Translate::Exit_Sprache.
inline testing::AssertionResult UseLanguage(int16_t language)
{
    if (const QString file = z_Translate::LanguageFileName(language); !file.isEmpty()) {
        const QDir data(Process().DataFolder);
        if (!data.mkpath(QStringLiteral("lang")))
            return testing::AssertionFailure() << "no lang folder in " << Process().DataFolder.toStdString();
        const QString target = data.filePath(QStringLiteral("lang/") + file);
        if (!QFile::exists(target) && !QFile::copy(QStringLiteral(ZORVEX_SOURCE_ROOT "/lang/") + file, target))
            return testing::AssertionFailure() << "cannot copy " << file.toStdString();
    }
    z_INI::ProfileSetItem(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QString::number(language),
                          Process().SettingsFilePath);
    z_Translate::Init_Sprache(QStringLiteral("help/en"), QStringLiteral("ZorvexTL.txt"), false);
    if (Process().LanguageId != language)
        return testing::AssertionFailure() << "language " << Process().LanguageId << " instead of " << language;
    return testing::AssertionSuccess();
}
