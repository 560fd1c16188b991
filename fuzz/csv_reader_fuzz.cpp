/*
 * Feeds each fuzzer input to the CSV reader as a .csv file, aborting if the document ends up
 * inconsistent.
 */
#include "FuzzHarness.h"
#include "formats/csv/CsvReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    wq::fuzz::readBytesAsFile(QByteArrayView(data, qsizetype(size)), QStringLiteral(".csv"), &wq::OpenCSV);
    return 0;
}
