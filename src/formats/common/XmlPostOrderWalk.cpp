#include "formats/common/XmlPostOrderWalk.h"

#include <QFile>
#include <QXmlStreamReader>
#include <vector>

namespace wq {

namespace {

struct Frame {
    QString localName;
    QXmlStreamAttributes attributes;
    qsizetype textStart = -1; // where its text begins in the shared buffer; -1 when not collected
};

// The offending line, for the parse report; long lines are cut.
QString sourceLine(const QString& path, qint64 lineNumber)
{
    QFile file(path);
    if (lineNumber < 1 || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray line;
    for (qint64 n = 1; n <= lineNumber && !file.atEnd(); ++n)
        line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

XmlParseError errorOf(const QXmlStreamReader& reader, const QString& path)
{
    XmlParseError error;
    error.code = int(reader.error());
    error.reason = reader.errorString();
    error.line = reader.lineNumber();
    error.column = reader.columnNumber();
    error.offset = reader.characterOffset();
    error.sourceText = sourceLine(path, error.line);
    error.url = path;
    return error;
}

} // namespace

QString xmlLoadFailureText(const QString& documentKind, const XmlParseError& e)
{
    const QString crlf = QStringLiteral("\r\n");
    // The parser's reason ends with its own line break, which puts "Line #: " on a new line.
    return QStringLiteral("Your %1 Document failed to load").arg(documentKind)
           + QStringLiteral(" due to the following error.") + crlf + QStringLiteral("Error #: ")
           + QString::number(e.code) + QStringLiteral(": ") + e.reason + crlf
           + QStringLiteral("Line #: ") + QString::number(e.line) + crlf
           + QStringLiteral("Line Position: ") + QString::number(e.column) + crlf
           + QStringLiteral("Position In File: ") + QString::number(e.offset) + crlf
           + QStringLiteral("Source Text: ") + e.sourceText + crlf + QStringLiteral("Document URL: ")
           + e.url;
}

std::optional<XmlParseError> walkXmlFile(const QString& path, XmlPostOrderHandler& handler)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        XmlParseError error;
        error.code = int(file.error());
        error.reason = file.errorString();
        error.url = path;
        return error;
    }
    QXmlStreamReader reader(&file);
    // Frames above the current depth are kept when elements end, so the next element at that
    // depth reuses their name's buffer instead of allocating one.
    std::vector<Frame> frames;
    std::size_t depth = 0;
    QString text;        // shared by every element whose text is being collected
    int collecting = 0;  // how many open elements collect text
    bool handling = true;
    static const QString none;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (handling)
                handler.declaration(reader.documentEncoding());
            break;
        case QXmlStreamReader::StartElement: {
            if (depth == frames.size())
                frames.emplace_back();
            Frame& frame = frames[depth++];
            frame.localName.resize(0);
            frame.localName.append(reader.name());
            frame.attributes = reader.attributes();
            frame.textStart = -1;
            if (handling && handler.wantsText(frame.localName)) {
                frame.textStart = text.size();
                ++collecting;
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (collecting > 0)
                text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            if (depth == 0)
                break;
            Frame& frame = frames[depth - 1];
            if (handling) {
                const QStringView ownText =
                    frame.textStart >= 0 ? QStringView(text).mid(frame.textStart) : QStringView();
                const XmlElementEnd element{
                    frame.localName, depth >= 2 ? QStringView(frames[depth - 2].localName) : none,
                    depth >= 3 ? QStringView(frames[depth - 3].localName) : none, frame.attributes,
                    ownText};
                handling = handler.elementEnded(element);
            }
            if (frame.textStart >= 0 && --collecting == 0)
                text.resize(0);
            // Let the reader keep its attribute list to itself; the name buffer stays for reuse.
            frame.attributes.clear();
            --depth;
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError())
        return errorOf(reader, path);
    return std::nullopt;
}

} // namespace wq
