/*
 * Feeds each fuzzer input to the GPI reader as a .gpi file, with the same consistency checks after
 * each read.
 */
#include "FuzzHarness.h"
#include "formats/gpi/GpiReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    wq::fuzz::readBytesAsFile(QByteArrayView(data, qsizetype(size)), QStringLiteral(".gpi"), &wq::OpenGPI);
    return 0;
}
