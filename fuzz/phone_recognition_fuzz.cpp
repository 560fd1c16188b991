#include "text/PhoneRecognition.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The first byte chooses the minimum length (-2 to 29), the text up to the first line feed is the
// custom prefix and the rest the description, all as UTF-8.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    wq::PhoneSearch search;
    search.minPhoneLen = int(data[0] % 32) - 2;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype newline = rest.indexOf('\n');
    search.customPrefix = newline < 0 ? QString() : QString::fromUtf8(rest.left(newline));
    QString description = QString::fromUtf8(newline < 0 ? rest : rest.mid(newline + 1));
    const QString original = description;
    QString phone = QStringLiteral("stale");

    wq::FindPhoneNumber(description, phone, search);

    // The description is either left alone or emptied after moving into the phone number.
    if (description != original && !description.isEmpty())
        std::abort();
    return 0;
}
