/*
 * Checks that Qt takes the built-in placeholder content for a JPEG and decodes it to a single grey
 * pixel.
 */
#include "formats/common/PlaceholderImage.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

namespace wq {
namespace {

TEST(PlaceholderImageDecodeTest, QtReadsItAsOneGreyPixel)
{
    QByteArray content = placeholderImageContent();
    QBuffer buffer(&content);
    QImageReader reader(&buffer);
    // With no file name given, the format comes from the content.
    EXPECT_EQ(reader.format(), "jpeg");

    const QImage image = reader.read();

    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_TRUE(image.isGrayscale());
    EXPECT_EQ(qGray(image.pixel(0, 0)), 192);
}

} // namespace
} // namespace wq
