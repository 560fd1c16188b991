/*
 * Builds a tiny JPEG in memory, byte by byte, and puts it on disk for use as a placeholder
 * picture. Small functions each make the body of one segment, appendSegment frames it with marker
 * and length, and jpegStream joins the segments in the order a decoder needs. The ensure function
 * checks the folder, then whether the file exists, and only then writes. A refused folder and a
 * failed write end in the same message to the user.
 */
#include "formats/common/PlaceholderImage.h"

#include <QFileInfo>
#include <array>

namespace wq {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// The example luminance quantisation table of the JPEG standard, in zigzag order.
constexpr std::array<uchar, 64> kQuantisation = {
    16, 11, 12, 14, 12, 10, 16, 14, 13, 14, 18, 17, 16, 19, 24, 40,
    26, 24, 22, 22, 24, 49, 35, 37, 29, 40, 58, 51, 61, 60, 57, 51,
    56, 55, 64, 72, 92, 78, 64, 68, 87, 69, 55, 56, 80, 109, 81, 87,
    95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};

// The standard luminance Huffman tables: code counts per length 1 to 16, then the symbols.
constexpr std::array<uchar, 16> kDcCounts = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
// Must hold as many symbols as kDcCounts adds up to: 1 + 5 + 6 x 1 = 12. Codes are dealt out in
// order: 00 for symbol 0, 010 to 110 for 1 to 5, then 1110 for 6, the code used in kScanData.
constexpr std::array<uchar, 12> kDcSymbols = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr std::array<uchar, 16> kAcCounts = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
// The counts add up to 162, the size of this table. The first codes are 00, 01 and 100, so the
// fourth symbol, 0x00 (end-of-block), gets 1010, as kScanData expects.
constexpr std::array<uchar, 162> kAcSymbols = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
    0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
    0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
    0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
    0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
    0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
    0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// The single block: DC difference 32 (category 6, code 1110, bits 100000), then end-of-block
// (1010), padded with ones: 1110 1000 | 0010 1011. Dequantised (32 x 16 / 8 + 128) the pixel is
// grey 192.
constexpr std::array<uchar, 2> kScanData = {0xe8, 0x2b};

void appendBytes(QByteArray& out, std::initializer_list<uchar> bytes)
{
    for (uchar byte : bytes)
        out.append(char(byte));
}

// Copies a whole table; its size comes from the type, so it cannot disagree with the array.
template <std::size_t N>
void appendBytes(QByteArray& out, const std::array<uchar, N>& bytes)
{
    out.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(N));
}

// A marker segment: marker, big-endian length (counting itself), body.
void appendSegment(QByteArray& out, uchar marker, const QByteArray& body)
{
    // The two length bytes count themselves but not the marker: the 14-byte JFIF body gives 16,
    // written as 0x00 0x10.
    const int length = int(body.size()) + 2;
    appendBytes(out, {0xff, marker, uchar(length >> 8), uchar(length & 0xff)});
    out.append(body);
}

QByteArray jfifHeader()
{
    // The explicit length of 5 takes in the closing zero byte, which belongs to the identifier.
    QByteArray body("JFIF", 5);
    appendBytes(body, {1, 1, 1, 0, 96, 0, 96, 0, 0});   // 1.01, dots per inch, 96 x 96, no thumbnail
    return body;
}

QByteArray quantisationTable()
{
    QByteArray body;
    appendBytes(body, {0x00});   // 8-bit values, table 0
    appendBytes(body, kQuantisation);
    return body;
}

QByteArray frameHeader()
{
    // 8-bit samples, 1 x 1, one component (id 1, no subsampling, table 0)
    QByteArray body;
    // Height comes before width, each in two bytes with the high one first: 8 | 0, 1 | 0, 1 | 1 |
    // 1, 0x11, 0.
    appendBytes(body, {8, 0, 1, 0, 1, 1, 1, 0x11, 0});
    return body;
}

// The high half of classAndId is the class, 0 for DC and 1 for AC, and the low half the table
// number, so 0x10 is AC table 0. The symbols must be as many as the counts add up to, or a decoder
// would misread where the segment ends.
template <std::size_t N>
QByteArray huffmanTable(uchar classAndId, const std::array<uchar, 16>& counts,
                        const std::array<uchar, N>& symbols)
{
    QByteArray body;
    appendBytes(body, {classAndId});
    appendBytes(body, counts);
    appendBytes(body, symbols);
    return body;
}

QByteArray scanHeader()
{
    // one component (id 1, DC and AC table 0), full spectrum, no approximation
    QByteArray body;
    // The component id and the table numbers must match those in frameHeader and the two Huffman
    // tables.
    appendBytes(body, {1, 1, 0x00, 0, 63, 0});
    return body;
}

QByteArray jpegStream()
{
    // The tables and the frame header have to stand before the scan that uses them. The sizes are
    // 2 + 18 + 69 + 13 + 33 + 183 + 10 + 2 + 2 = 332 bytes.
    QByteArray out;
    appendBytes(out, {0xff, 0xd8});
    appendSegment(out, 0xe0, jfifHeader());
    appendSegment(out, 0xdb, quantisationTable());
    appendSegment(out, 0xc0, frameHeader());
    appendSegment(out, 0xc4, huffmanTable(0x00, kDcCounts, kDcSymbols));
    appendSegment(out, 0xc4, huffmanTable(0x10, kAcCounts, kAcSymbols));
    appendSegment(out, 0xda, scanHeader());
    // Scan data follows its header bare, without marker or length. A 0xff byte in it would need a
    // zero byte after it; these two bytes have none.
    appendBytes(out, kScanData);
    appendBytes(out, {0xff, 0xd9});
    return out;
}

QString failureMessage(const QString& path, const FileError& error)
{
    return QStringLiteral("Failed to create temporary JPEG:") + kLineBreak + QLatin1Char('"') + path
        + QLatin1Char('"') + kLineBreak + QStringLiteral("Error number=")
        + QString::number(error.number) + kLineBreak + error.description;
}

void reportFailure(const QString& path, const FileError& error, UserInterface& ui)
{
    ui.message(MessageIcon::None, failureMessage(path, error));
}

} // namespace

QByteArray placeholderImageContent()
{
    QByteArray content = jpegStream();
    // Comes after the end-of-image marker, so it is no part of the picture.
    content.append(4, '\0');
    content.append("\r\n");
    return content;
}

QString placeholderImagePath()
{
    return privateTempFolderName() + QStringLiteral("/PlaceHolder.jpg");
}

void WritePlaceholderImage(const QString& path, UserInterface& ui, FileSystem& fileSystem)
{
    const auto writeContent = [](OutputFile& file) { file.write(placeholderImageContent()); };
    // A FileResult that holds a value means failure; success passes without a message.
    if (FileResult failure = writeOutputFile(path, writeContent, fileSystem))
        reportFailure(path, *failure, ui);
}

void ensurePlaceholderImage(const QString& path, UserInterface& ui, FileSystem& fileSystem)
{
    // The folder is settled before the file is looked for, so a file already lying in a refused
    // folder is not even tested.
    if (FileResult unsafe = makePrivateFolder(QFileInfo(path).path())) {
        reportFailure(path, *unsafe, ui);
        return;
    }
    // A failed existence test is not reported, and nothing is written then.
    const Existence found = fileSystem.exists(path);
    // An existing file is left as it is, whatever it contains.
    if (!found.exists && !found.error)
        WritePlaceholderImage(path, ui, fileSystem);
}

} // namespace wq
