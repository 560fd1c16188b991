#pragma once

#include <QByteArray>
#include <QString>
#include <QSysInfo>

namespace wq::test {

// The text in UTF-16 of the given byte order behind its byte-order mark. Built by hand, so that
// tests of the program's decoding do not rest on Qt's encoder.
QByteArray utf16WithMark(const QString& text, QSysInfo::Endian order);

} // namespace wq::test
