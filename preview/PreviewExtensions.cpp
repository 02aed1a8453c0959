/*
 * Decides by a file's extension which preview shows it. Lists and keys are both lower-cased and
 * enclosed in slashes, so a plain substring search finds whole extensions only: "/htm/" is not
 * found in "/html/".
 */
#include "preview/PreviewExtensions.h"

#include "platform/z_Filesystem.h"

#include <array>
#include <utility>

QStringList PreviewDefaultExtensions(PreviewKind list)
{
    const char* entries = "";
    switch (list) {
    case PreviewText:
        entries = "txt/bat/ini/log/cfg/diz/nfo/css/asp/php/rtf/wri/xml/inf/url/reg/lst/eml/err/csv/1st/vbs";
        break;
    case PreviewBrowser:
        entries = "gif/png/htm/html/pdf/doc/docx/xls/xlsx/ppt/pps/swf";
        break;
    case PreviewPicture:
        entries = "gif/png/bmp/dib/jpg/jpeg/jpe/jfif/ico/cur/emf/wmf/rle/tif/tiff";
        break;
    case PreviewMedia:
        entries = "mp3/wav/snd/au/aif/aifc/aiff/wma/mid/rmi/midi/avi/mpeg/mpg/m1v/mp2/mpa/mpe/wmv/asf/wm/mov/mp4";
        break;
    case PreviewNone:
        // Returned directly, because splitting an empty string would give a list with one empty
        // entry.
        return {};
    }
    return QString::fromLatin1(entries).split(QLatin1Char('/'));
}

QString PreviewExtensionString(const QStringList& checkedEntries)
{
    // "TXT" and "Ini" give "/txt/ini/". With nothing checked the result is "/", which is shorter
    // than the shortest key and so matches no file.
    QString text = QStringLiteral("/");
    for (const QString& entry : checkedEntries)
        text += entry.toLower() + QLatin1Char('/');
    return text;
}

QString PreviewExtensionKey(const QString& path)
{
    return QLatin1Char('/') + z_Filesystem::xGetExtension(path.toLower()) + QLatin1Char('/');
}

PreviewKind PreviewExtensionStrings::kindOf(const QString& extensionKey) const
{
    // The order matters where lists overlap: gif and png are in both the browser and the picture
    // defaults, and the browser gets them.
    const std::array<std::pair<const QString*, PreviewKind>, 4> order{
        {{&Browser, PreviewBrowser}, {&Text, PreviewText}, {&Picture, PreviewPicture}, {&Media, PreviewMedia}}};
    for (const auto& [extensions, kind] : order)
        if (extensions->contains(extensionKey))
            return kind;
    return PreviewNone;
}
