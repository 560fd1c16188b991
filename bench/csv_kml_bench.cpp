// Reading a CSV file of 32767 rows and a KML file of 32767 placemarks into a fresh document,
// next to the bare cost of splitting the CSV into fields and of the XML walk over the KML. Each
// read should take at most twice its bare figure.
#include "formats/csv/CsvReader.h"
#include "formats/csv/CsvRows.h"
#include "formats/kml/KmlReader.h"
#include "support/BareWalk.h"
#include "support/SilentUserInterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <span>

namespace {

using namespace wq;

constexpr int kWaypoints = 32767;
constexpr int kRuns = 21;

using bench::SilentUserInterface;

QByteArray coordinate(int i, int spread)
{
    return QByteArray::number(double(i % spread) / spread * 170.0 - 85.0, 'f', 6);
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QByteArray generatedCsv()
{
    QByteArray csv;
    for (int i = 0; i < kWaypoints; ++i) {
        csv += coordinate(i, 9973) + ',' + coordinate(i, 7919) + ",\"Fuel Station " + QByteArray::number(i)
               + "@50\",\"Open 7-22, Tel: 01234 " + QByteArray::number(100000 + i) + "\"\r\n";
    }
    return csv;
}

QByteArray generatedKml()
{
    QByteArray kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>Bench</name>\n"
                     "<Folder>\n<name>Places</name>\n";
    for (int i = 0; i < kWaypoints; ++i) {
        kml += "<Placemark>\n<name>Viewpoint " + QByteArray::number(i)
               + "</name>\n<address>" + QByteArray::number(i % 400) + " Hill Road, Upton</address>\n"
               + "<description><![CDATA[<p>Open all year, <b>free</b> parking.</p>]]></description>\n"
               + "<styleUrl>#view</styleUrl>\n<Point>\n<coordinates>" + coordinate(i, 9973) + ','
               + coordinate(i, 7919) + ",120.5</coordinates>\n</Point>\n</Placemark>\n";
    }
    kml += "</Folder>\n</Document>\n</kml>\n";
    return kml;
}

// Processor time of the program, in seconds: steadier than the clock on a busy machine.
double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

struct BestPair {
    double bare = 1e300;
    double read = 1e300;
};

// What one figure measures: `bare` and `read` give the seconds of the part they time.
struct Measure {
    std::function<double()> bare;
    std::function<double()> read;
    BestPair best;
};

// The best of several runs of each part. A bare run and a read run take turns, so that a spell
// of load on the machine slows both alike instead of only the one that happened to be running;
// and the measures take turns too, so that the runs of the short CSV figure are spread over the
// whole benchmark instead of a fraction of a second that one such spell can fill.
void measureInTurns(std::span<Measure> measures)
{
    for (int i = 0; i < kRuns; ++i) {
        for (Measure& m : measures) {
            m.best.bare = std::min(m.best.bare, m.bare());
            m.best.read = std::min(m.best.read, m.read());
        }
    }
}

double splitCsv(const QString& path)
{
    const double started = cpuSeconds();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const std::optional<CsvTextStart> start = detectCsvEncoding(file);
    CsvRowReader rows(file, start->encoding);
    QStringList fields;
    qsizetype count = 0;
    while (rows.readRow(fields))
        count += fields.size();
    if (count == 0)
        std::exit(1);
    return cpuSeconds() - started;
}

double walkKml(const QString& path)
{
    const double start = cpuSeconds();
    if (!bench::walkWithoutReading(path))
        std::exit(1);
    return cpuSeconds() - start;
}

// The time of the read alone: letting the document go afterwards is not part of it.
double readIntoFreshDocument(const QString& path, bool (*reader)(AppContext&))
{
    SilentUserInterface ui;
    HeadlessDocumentView view;
    AppContext app{ui, view};
    app.document.FileName = path;
    const double start = cpuSeconds();
    const bool read = reader(app);
    const double seconds = cpuSeconds() - start;
    if (!read || app.store.count() != kWaypoints) {
        std::fprintf(stderr, "reading %s failed\n", qPrintable(path));
        std::exit(1);
    }
    return seconds;
}

void report(const char* what, double bare, double read)
{
    std::printf("%-4s bare %8.4f s   read %8.4f s   ratio %5.2f (target <= 2.00)\n", what, bare,
                read, read / bare);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString csvPath = dir.filePath(QStringLiteral("bench.csv"));
    const QString kmlPath = dir.filePath(QStringLiteral("bench.kml"));
    writeFile(csvPath, generatedCsv());
    writeFile(kmlPath, generatedKml());

    std::array<Measure, 2> measures{{
        {[&] { return splitCsv(csvPath); }, [&] { return readIntoFreshDocument(csvPath, OpenCSV); },
         {}},
        {[&] { return walkKml(kmlPath); },
         [&] { return readIntoFreshDocument(kmlPath, OpenKML); }, {}},
    }};
    measureInTurns(measures);
    const BestPair& csv = measures[0].best;
    const BestPair& kml = measures[1].best;

    std::printf("%d rows / placemarks, processor time, best of %d runs\n", kWaypoints, kRuns);
    report("CSV", csv.bare, csv.read);
    report("KML", kml.bare, kml.read);
    return 0;
}
