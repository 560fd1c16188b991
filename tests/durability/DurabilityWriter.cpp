// Writes a document of 32767 waypoints over a GPX file through the program's writer, for the
// durability test, which kills this process at random moments while it writes.
//   wayquill_durability_writer TARGET VARIANT
#include "formats/gpx/GpxWriter.h"
#include "support/ScriptedUserInterface.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TARGET VARIANT\n", argv[0]);
        return 2;
    }
    wq::test::ScriptedUserInterface ui;
    wq::HeadlessDocumentView view;
    wq::AppContext app{ui, view};
    // The same bytes on every run, so the test can compare whole files.
    app.clock = [] { return QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC); };
    const QString variant = QString::fromLocal8Bit(argv[2]);
    for (int i = 1; i <= 32767; ++i) {
        wq::WaypointRecord r;
        r.Name = QStringLiteral("Waypoint %1").arg(i);
        r.Description = variant + QStringLiteral(" description of waypoint %1").arg(i);
        r.StreetAddress1 = QStringLiteral("%1 High Street").arg(i);
        r.City = QStringLiteral("Leeds");
        r.Phone = QStringLiteral("0113 496 %1").arg(i, 4, 10, QLatin1Char('0'));
        app.store.append(r);
    }
    app.document.FileName = QString::fromLocal8Bit(argv[1]);
    app.document.Loaded = true;
    app.document.WaypointCount = app.document.SelectedCount = 32767;
    app.document.CurrentIndex = 1;
    return wq::WriteGPX(app) ? 0 : 1;
}
