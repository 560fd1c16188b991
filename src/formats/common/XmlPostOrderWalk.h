#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <span>

namespace wq {

// Why a file could not be read as XML, with what the parse report shows.
struct XmlParseError {
    int code = 0;
    QString reason;
    qint64 line = 0;
    qint64 column = 0;
    qint64 offset = 0;
    QString sourceText;
    QString url;
};

// "Your GPX Document failed to load due to the following error." and the details.
QString xmlLoadFailureText(const QString& documentKind, const XmlParseError& error);

// An attribute of an element, by its local name (prefix ignored).
struct XmlAttribute {
    QStringView name;
    QStringView value;
};
// An element's attributes in the order they stand.
using XmlAttributes = std::span<const XmlAttribute>;

// The value of the first attribute with this local name, if the element has one.
std::optional<QStringView> attributeValue(XmlAttributes attributes, QStringView name);

// One element, handed over when it ends: its children have all been handled before it.
struct XmlElementEnd {
    QStringView localName;
    QStringView parentName;
    QStringView grandparentName;
    XmlAttributes attributes;
    // All text inside the element (its descendants' too); only for elements the handler asked for.
    QStringView text;
};

class XmlPostOrderHandler {
public:
    virtual ~XmlPostOrderHandler() = default;
    virtual void declaration(QStringView /*encoding*/) {}
    // Asked when an element starts: should its text be collected?
    virtual bool wantsText(QStringView localName) const = 0;
    // Gives false to stop handling; the rest of the file is still checked for well-formedness.
    virtual bool elementEnded(const XmlElementEnd& element) = 0;
};

// Streams a file through the XML parser and hands every element to `handler` when it ends
// (post-order), with local names (prefixes ignored). One pass, memory bounded by the nesting
// and the text of the elements being collected. Gives the error when the file is not
// well-formed or cannot be read.
//
// The file is decoded as its XML declaration or byte-order mark says: UTF-8, UTF-16 and every
// single-byte code page Qt knows (Windows-1252 among them). Entities are expanded within the
// parser's bound on their amplification; external entities and DTDs are never read or fetched.
std::optional<XmlParseError> walkXmlFile(const QString& path, XmlPostOrderHandler& handler);

} // namespace wq
