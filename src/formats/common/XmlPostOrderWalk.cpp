#include "formats/common/XmlPostOrderWalk.h"

#include <QFile>
#include <QStringDecoder>

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace wq {

namespace {

// The parser hands over names and texts in UTF-8.
QByteArrayView viewOf(const XML_Char* text)
{
    return QByteArrayView(text, qsizetype(std::strlen(text)));
}

// Appends UTF-8 text from the parser, which gives only well-formed UTF-8, decoded in place.
// Names and most texts are short and plain ASCII, which is simply widened.
void appendUtf8(QString& to, QByteArrayView utf8)
{
    const qsizetype size = to.size();
    // A text never has more UTF-16 units than UTF-8 bytes.
    to.resize(size + utf8.size());
    QChar* out = to.data() + size;
    qsizetype ascii = 0;
    for (; ascii < utf8.size() && uchar(utf8[ascii]) < 0x80; ++ascii)
        *out++ = QLatin1Char(utf8[ascii]);
    if (ascii < utf8.size()) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
        out = decoder.appendToBuffer(out, utf8.sliced(ascii));
    }
    to.truncate(out - to.constData());
}

// The parser reports a name in a namespace as the namespace, this character and the local name.
// No name holds it.
constexpr XML_Char kNamespaceSeparator = '\n';

QByteArrayView localNameOf(const XML_Char* name)
{
    // Local names are short; namespaces are long.
    const XML_Char* const end = name + std::strlen(name);
    const XML_Char* local = end;
    while (local != name && local[-1] != kNamespaceSeparator)
        --local;
    return QByteArrayView(local, end - local);
}

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

// A code page the parser does not know itself, given as Qt decodes it: one character a byte.
// Encodings with characters of several bytes are refused.
int XMLCALL singleByteEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    QStringDecoder decoder(name);
    if (!decoder.isValid())
        return XML_STATUS_ERROR;
    char bytes[256];
    for (int byte = 0; byte < 256; ++byte)
        bytes[byte] = char(byte);
    const QString characters = decoder.decode(QByteArrayView(bytes, sizeof bytes));
    if (characters.size() != 256)
        return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte) {
        const QChar c = characters[byte];
        info->map[byte] = c == QChar::ReplacementCharacter || c.isSurrogate() ? -1 : c.unicode();
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// An open element.
struct Frame {
    QString localName;
    QString attributeText; // the attributes' names and values, one after the other
    std::vector<qsizetype> attributeEnds; // where each name and each value ends in attributeText
    std::vector<XmlAttribute> attributes; // views into attributeText
    qsizetype textStart = -1; // where its text begins in the shared buffer; -1 when not collected
};

// One pass of the parser over a file, handing elements to the handler as they end. Frames above
// the current depth are kept when elements end, so the next element at that depth reuses their
// buffers instead of allocating.
class Walk {
public:
    Walk(XmlPostOrderHandler& handler)
        : handler_(handler), parser_(XML_ParserCreateNS(nullptr, kNamespaceSeparator))
    {
        if (!parser_)
            throw std::bad_alloc();
        XML_Parser p = parser_.get();
        XML_SetUserData(p, this);
        XML_SetXmlDeclHandler(p, &Walk::declared);
        XML_SetElementHandler(p, &Walk::started, &Walk::ended);
        XML_SetUnknownEncodingHandler(p, &singleByteEncoding, nullptr);
        // expat reads no external entity and no external DTD without a handler for them, and
        // its bound on entity amplification (billion laughs) is on by default.
    }

    // Parses the next `size` bytes that the caller put in buffer(); `last` at the end of the file.
    bool parse(int size, bool last)
    {
        const bool parsed = XML_ParseBuffer(parser_.get(), size, last) == XML_STATUS_OK;
        if (failure_)
            std::rethrow_exception(failure_);
        return parsed;
    }
    void* buffer(int size) { return XML_GetBuffer(parser_.get(), size); }

    XmlParseError error(const QString& path) const;

private:
    static Walk& of(void* walk) { return *static_cast<Walk*>(walk); }

    // An exception must not unwind through the parser: it stops the parser and is thrown again
    // once the parser has returned.
    template <typename Work>
    void guarded(Work&& work)
    {
        try {
            work();
        } catch (...) {
            failure_ = std::current_exception();
            stopHandling();
            XML_StopParser(parser_.get(), XML_FALSE);
        }
    }

    static void XMLCALL declared(void* walk, const XML_Char*, const XML_Char* encoding, int)
    {
        Walk& w = of(walk);
        w.guarded([&] {
            w.declaredEncoding_ = encoding;
            w.handler_.declaration(QString::fromUtf8(w.declaredEncoding_));
        });
    }

    static void XMLCALL started(void* walk, const XML_Char* name, const XML_Char** attributes)
    {
        Walk& w = of(walk);
        w.guarded([&] { w.start(localNameOf(name), attributes); });
    }

    static void XMLCALL ended(void* walk, const XML_Char*)
    {
        Walk& w = of(walk);
        w.guarded([&] { w.end(); });
    }

    static void XMLCALL characters(void* walk, const XML_Char* text, int length)
    {
        Walk& w = of(walk);
        w.guarded([&] { appendUtf8(w.text_, QByteArrayView(text, length)); });
    }

    void start(QByteArrayView localName, const XML_Char** attributes)
    {
        if (depth_ == frames_.size())
            frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.localName.resize(0);
        appendUtf8(frame.localName, localName);
        keepAttributes(frame, attributes);
        frame.textStart = -1;
        if (handler_.wantsText(frame.localName)) {
            frame.textStart = text_.size();
            // Text is passed on only while an element collects it.
            if (collecting_++ == 0)
                XML_SetCharacterDataHandler(parser_.get(), &Walk::characters);
        }
    }

    static void keepAttributes(Frame& frame, const XML_Char** attributes)
    {
        QString& text = frame.attributeText;
        std::vector<qsizetype>& ends = frame.attributeEnds;
        text.resize(0);
        ends.clear();
        frame.attributes.clear();
        for (const XML_Char** a = attributes; *a; a += 2) {
            appendUtf8(text, localNameOf(a[0]));
            ends.push_back(text.size());
            appendUtf8(text, viewOf(a[1]));
            ends.push_back(text.size());
        }
        // The views are made once the text no longer grows.
        for (std::size_t i = 0; i < ends.size(); i += 2) {
            const qsizetype nameStart = i == 0 ? 0 : ends[i - 1];
            frame.attributes.push_back({QStringView(text).sliced(nameStart, ends[i] - nameStart),
                                        QStringView(text).sliced(ends[i], ends[i + 1] - ends[i])});
        }
    }

    void end()
    {
        Frame& frame = frames_[depth_ - 1];
        const QStringView ownText =
            frame.textStart >= 0 ? QStringView(text_).sliced(frame.textStart) : QStringView();
        const XmlElementEnd element{frame.localName,
                                    depth_ >= 2 ? QStringView(frames_[depth_ - 2].localName) : QStringView(),
                                    depth_ >= 3 ? QStringView(frames_[depth_ - 3].localName) : QStringView(),
                                    frame.attributes, ownText};
        const bool goOn = handler_.elementEnded(element);
        if (frame.textStart >= 0 && --collecting_ == 0) {
            text_.resize(0);
            XML_SetCharacterDataHandler(parser_.get(), nullptr);
        }
        --depth_;
        if (!goOn)
            stopHandling();
    }

    // The rest of the file is only checked.
    void stopHandling()
    {
        XML_SetElementHandler(parser_.get(), nullptr, nullptr);
        XML_SetCharacterDataHandler(parser_.get(), nullptr);
        XML_SetXmlDeclHandler(parser_.get(), nullptr);
    }

    XmlPostOrderHandler& handler_;
    Parser parser_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    QString text_;       // shared by every element whose text is being collected
    int collecting_ = 0; // how many open elements collect text
    QByteArray declaredEncoding_;
    std::exception_ptr failure_;
};

// Where the parser stopped, for the parse report: the characters before it and its line.
struct ErrorPlace {
    qint64 offset = 0;
    QString line;
};

// The decoder the parser used: a byte-order mark or UTF-16 text decides, then the declaration.
QStringDecoder decoderOf(QByteArrayView start, const QByteArray& declaredEncoding)
{
    const std::optional<QStringConverter::Encoding> found = QStringConverter::encodingForData(start, u'<');
    if (found && *found != QStringConverter::Utf8)
        return QStringDecoder(*found);
    if (!declaredEncoding.isEmpty()) {
        QStringDecoder declared(declaredEncoding.constData());
        if (declared.isValid())
            return declared;
    }
    return QStringDecoder(QStringConverter::Utf8);
}

ErrorPlace errorPlace(const QString& path, qint64 byteIndex, const QByteArray& declaredEncoding)
{
    // Long lines are cut.
    constexpr qsizetype kLongestLine = 4096;
    ErrorPlace place;
    QFile file(path);
    if (byteIndex < 0 || !file.open(QIODevice::ReadOnly))
        return place;
    QStringDecoder decoder = decoderOf(file.peek(4), declaredEncoding);
    const auto addToLine = [&place](QStringView text) {
        place.line += text.left(std::max<qsizetype>(0, kLongestLine - place.line.size()));
    };
    for (qint64 left = byteIndex; left > 0;) {
        const QByteArray bytes = file.read(std::min<qint64>(left, 1 << 16));
        if (bytes.isEmpty())
            break;
        left -= bytes.size();
        const QString text = decoder.decode(bytes);
        place.offset += text.size();
        const qsizetype lineBreak = text.lastIndexOf(u'\n');
        if (lineBreak >= 0)
            place.line.clear();
        addToLine(QStringView(text).sliced(lineBreak + 1));
    }
    const QString rest = decoder.decode(file.read(kLongestLine));
    addToLine(QStringView(rest).left(rest.indexOf(u'\n')));
    while (place.line.endsWith(u'\r'))
        place.line.chop(1);
    return place;
}

XmlParseError Walk::error(const QString& path) const
{
    XML_Parser p = parser_.get();
    const XML_Error code = XML_GetErrorCode(p);
    const ErrorPlace place = errorPlace(path, XML_GetCurrentByteIndex(p), declaredEncoding_);
    XmlParseError error;
    error.code = int(code);
    // The parser's reasons are phrases ("mismatched tag"); the report shows them as sentences.
    error.reason = QString::fromLatin1(XML_ErrorString(code));
    if (!error.reason.isEmpty())
        error.reason[0] = error.reason[0].toUpper();
    error.reason += u'.';
    // Where the fault starts, in characters counted from 1, in its line and in the file.
    error.line = qint64(XML_GetCurrentLineNumber(p));
    error.column = qint64(XML_GetCurrentColumnNumber(p)) + 1;
    error.offset = place.offset + 1;
    error.sourceText = place.line;
    error.url = path;
    return error;
}

XmlParseError fileError(const QFile& file, const QString& path)
{
    XmlParseError error;
    error.code = int(file.error());
    error.reason = file.errorString();
    error.url = path;
    return error;
}

} // namespace

std::optional<QStringView> attributeValue(XmlAttributes attributes, QStringView name)
{
    for (const XmlAttribute& attribute : attributes) {
        if (attribute.name == name)
            return attribute.value;
    }
    return std::nullopt;
}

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
    constexpr int kChunk = 1 << 16;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fileError(file, path);
    Walk walk(handler);
    for (;;) {
        void* buffer = walk.buffer(kChunk);
        if (!buffer)
            throw std::bad_alloc();
        const qint64 size = file.read(static_cast<char*>(buffer), kChunk);
        if (size < 0)
            return fileError(file, path);
        if (!walk.parse(int(size), size == 0))
            return walk.error(path);
        if (size == 0)
            return std::nullopt;
    }
}

} // namespace wq
