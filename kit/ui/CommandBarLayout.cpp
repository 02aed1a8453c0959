// The saved layout of the tool bars: the window's own state, as base64 inside an XML section.
#include "kit/ui/CommandBars.h"

#include <QFile>
#include <QMainWindow>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

constexpr char StateElement[] = "State";
// Raised when the way the state is kept changes; a layout of another version is not restored.
constexpr int LayoutVersion = 1;

}  // namespace

// The window's saveState identifies tool bars by object name, which is the bar's name here, so a
// renamed bar no longer matches layouts saved earlier.
bool CommandBars::saveLayout(const QString& filePath, const QString& rootSection) const
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(rootSection);
    xml.writeStartElement(objectName());
    xml.writeTextElement(QString::fromLatin1(StateElement),
                         QString::fromLatin1(m_window->saveState(LayoutVersion).toBase64()));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // After a write error the commit is not reached, and QSaveFile drops its temporary file, so an
    // earlier layout at filePath survives.
    return !xml.hasError() && file.commit();
}

bool CommandBars::loadLayout(const QString& filePath, const QString& rootSection)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != rootSection)
        return false;
    // Sections with other names are skipped whole; the first one named after this object decides,
    // and if it holds no State element the result is false.
    while (xml.readNextStartElement()) {
        if (xml.name() != objectName()) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String(StateElement)) {
                xml.skipCurrentElement();
                continue;
            }
            // A nested element raises a reader error, bad base64 fails the decoding, and empty
            // text decodes without error to an empty array, so all three are tested before
            // restoreState touches the window.
            const auto state = QByteArray::fromBase64Encoding(xml.readElementText().toLatin1(),
                                                              QByteArray::AbortOnBase64DecodingErrors);
            return !xml.hasError() && state && !state.decoded.isEmpty() &&
                   m_window->restoreState(state.decoded, LayoutVersion);
        }
        return false;
    }
    return false;
}
