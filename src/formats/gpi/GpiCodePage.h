#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <optional>

namespace wq {

// The code pages a .gpi file may declare for its texts.
inline constexpr quint16 kUtf8CodePage = 65001;
// The single-byte code pages the writer chooses from, in the order it tries them.
inline constexpr std::array<quint16, 6> kSingleByteCodePages = {1252, 1250, 1251, 1253, 1254, 1257};

// Texts in one code page: encoded for writing, decoded for reading.
class GpiCodePage {
public:
    // Every code page a file may use and this program reads; empty for any other number.
    static std::optional<GpiCodePage> forNumber(quint16 number);

    quint16 number() const { return number_; }
    // "Windows-1251 (Cyrillic)", "UTF-8".
    QString displayName() const;

    // Writing, in the single-byte code pages and UTF-8. Whether every character of the text has
    // a byte here (always, in UTF-8).
    bool holds(QStringView text) const;
    // A character the code page lacks becomes "?".
    QByteArray encode(QStringView text) const;
    QString decode(QByteArrayView bytes) const;

private:
    struct Table;
    GpiCodePage(quint16 number, std::shared_ptr<const Table> table);

    quint16 number_;
    // Single-byte code pages only.
    std::shared_ptr<const Table> table_;
};

// The display name of a code page number, also of one that cannot be read.
QString codePageDisplayName(quint16 number);

} // namespace wq
