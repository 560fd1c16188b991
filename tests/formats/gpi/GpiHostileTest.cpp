/*
 * Damages a small Garmin POI file in many ways and checks that the reader refuses each one with
 * the right reason. One well-formed file serves as the base: a walk over its structure finds where
 * records start, and the tests cut the file or overwrite sizes at those places. Other broken
 * structures are built by hand. Each refusal is tried as a merge into a document of two waypoints,
 * which must come through unchanged, while a plain open that fails must leave no document at all.
 */
#include "GpiTestFiles.h"
#include "formats/gpi/GpiReader.h"
#include "support/OpenDocument.h"
#include "support/ReaderTest.h"
#include "support/Waypoints.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace wq {
namespace {

namespace g = test::gpi;

// A small file in which every kind of record the reader looks into appears once.
QByteArray wellFormed()
{
    // These records go into the extra part of the waypoint below, each with its own header. The
    // masks 0x11 and 0x09 have two bits set, and two texts follow each of them; mask and texts
    // must be changed together.
    const QByteArray alert = g::record(3, g::u16(250) + g::u16(1389) + QByteArray(8, '\0'));
    const QByteArray comment = g::record(10, g::english("Comment"));
    const QByteArray address = g::record(11, g::u16(0x11), g::english("Town") + g::english("Street"));
    const QByteArray contact = g::record(12, g::u16(0x09) + g::plain("0123") + g::plain("a@b.c"));
    const QByteArray description = g::record(14, g::u8(1) + g::english("Longer"));
    const QByteArray point = g::record(2, g::waypointMain(10, 20, g::english("Point")),
                                       alert + comment + address + contact + description);
    return g::fileWith(point);
}

// Where records start, the nested ones too, found by walking the file's structure: the group's
// areas after its name and its extra part, the contents of areas and waypoints.
void collectStarts(const QByteArray& bytes, qsizetype at, qsizetype end, QList<qsizetype>& starts)
{
    // Numbers in the file are little-endian, so they are read that way whatever the machine's own
    // order is.
    const auto u16 = [&bytes](qsizetype i) { return qFromLittleEndian<quint16>(bytes.constData() + i); };
    const auto u32 = [&bytes](qsizetype i) { return qFromLittleEndian<quint32>(bytes.constData() + i); };
    // A record's start is noted before its contents are visited, so the list comes out in
    // ascending order. Sizes are taken at their word, which is why the walk is used on the
    // well-formed file and not on damaged copies.
    while (at < end) {
        starts << at;
        const quint16 type = u16(at);
        // Bit 8 of the flags says that a second size follows, that of the main part, which makes
        // the header 12 bytes long instead of 8. Without it the whole body counts as the main
        // part.
        const bool withMain = u16(at + 2) & 8;
        const qsizetype body = at + (withMain ? 12 : 8);
        // The size leaves out the header, so the next record begins at body + size.
        const qsizetype size = u32(at + 4);
        const qsizetype main = withMain ? u32(at + 8) : size;
        // A group keeps its areas inside the main part, after a four-byte length and the name of
        // that length, and may have more records in its extra part. Areas and waypoints hold
        // nested records in the extra part alone.
        if (type == 9) {
            collectStarts(bytes, body + 4 + u32(body), body + main, starts);
            collectStarts(bytes, body + main, body + size, starts);
        } else if (type == 8 || type == 2) {
            collectStarts(bytes, body + main, body + size, starts);
        }
        at = body + size;
    }
}

QList<qsizetype> recordStarts(const QByteArray& bytes)
{
    QList<qsizetype> starts;
    collectStarts(bytes, 0, bytes.size(), starts);
    return starts;
}

class GpiHostileTest : public test::ReaderTest {
protected:
    // Merges the bytes into a document of two waypoints; the merge must fail, say why, naming the
    // file, and leave the document as it was.
    void expectRefusedMerge(const QByteArray& bytes, const QString& reason, const std::string& what)
    {
        // An empty reason is contained in any message, so the last check below would pass without
        // testing anything.
        ASSERT_FALSE(reason.isEmpty()) << what << ": every refusal has its reason";
        // The document is built afresh for each case, so one that went wrong cannot spoil the
        // next. A failed ASSERT leaves this helper only, and the caller's loop goes on.
        app.store.clear();
        test::openDocument(app, {"Home", "Work"});
        const DocumentState before = app.document;
        app.document.Merging = true;
        ui.messages.clear();
        app.document.FileName = write("hostile.gpi", bytes);
        EXPECT_FALSE(OpenGPI(app)) << what;
        EXPECT_EQ(names(), (QStringList{"Home", "Work"})) << what;
        EXPECT_EQ(app.document.WaypointCount, before.WaypointCount) << what;
        ASSERT_EQ(ui.messages.size(), 1u) << what;
        const Message& m = ui.messages.front();
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_TRUE(m.text.startsWith("Failed to read Garmin POI file:\r\n\"" + dir.filePath("hostile.gpi") + "\"\r\n"))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(reason)) << what << ": " << m.text.toStdString();
    }
};

TEST_F(GpiHostileTest, TheWellFormedFileIsRead)
{
    // The undamaged bytes must be accepted, or the refusals in the other tests would prove nothing
    // about the damage.
    app.document.FileName = write("good.gpi", wellFormed());
    ASSERT_TRUE(OpenGPI(app));
    // The comment and description records end up in one field, joined by a blank.
    EXPECT_EQ(at(1).Description, "Comment Longer");
    EXPECT_EQ(at(1).StreetAddress1, "Street");
    EXPECT_EQ(at(1).Email, "a@b.c");
}

TEST_F(GpiHostileTest, AFileCutAtAnyRecordOrInsideOneIsRefused)
{
    const QByteArray good = wellFormed();
    const QList<qsizetype> starts = recordStarts(good);
    // Guards the fixed positions used below, where the first three starts and the last one are
    // taken as the file's own records.
    ASSERT_GE(starts.size(), 10);
    // The file's own records: the two headers, the group with everything else inside, the end.
    const qsizetype header2 = starts[1];
    const qsizetype group = starts[2];
    const qsizetype endRecord = starts.back();
    const auto pastTheEnd = [](qsizetype record) {
        return QStringLiteral("The file is cut short, or a size in it is wrong: the record at byte %1 "
                              "reaches past the end of the file.")
            .arg(record);
    };
    const QString noEnd = "The file is cut short: its end record is missing.";
    struct Cut {
        qsizetype at;
        QString reason;
    };
    // A cut exactly between two of the file's own records leaves whole records and a missing end,
    // while one three bytes into the end record leaves a record that is too long for the file.
    // Right after the first record both kinds of cut give the same reason.
    std::vector<Cut> cuts = {
        {3, "It is not a Garmin POI file."},
        {header2, "The file is cut short after its first record."},
        {header2 + 3, "The file is cut short after its first record."},
        {group, noEnd},
        {endRecord, noEnd},
        {endRecord + 3, pastTheEnd(endRecord)},
    };
    // A cut anywhere inside the group leaves the group reaching past the end.
    for (qsizetype start : starts) {
        // The group itself is left out here, because a cut at its very start removes it whole and
        // belongs to the missing end above. Three bytes further on it is included, since its
        // header has then begun. The reason names the group even for a cut in a nested record, as
        // the group's size no longer fits the file.
        if (start > group && start < endRecord)
            cuts.push_back({start, pastTheEnd(group)});
        if (start >= group && start < endRecord)
            cuts.push_back({start + 3, pastTheEnd(group)});
    }
    for (const Cut& cut : cuts)
        expectRefusedMerge(good.left(cut.at), cut.reason, "cut at byte " + std::to_string(cut.at));
}

TEST_F(GpiHostileTest, SizesThatDoNotFitTheirPlaceAreRefused)
{
    const QByteArray good = wellFormed();
    const QList<qsizetype> starts = recordStarts(good);
    const qsizetype group = starts[2];
    const qsizetype endRecord = starts.back();
    for (qsizetype start : starts.mid(2)) { // past the headers
        // Two sizes too small for most records and two huge ones; the last would be -1 if taken as
        // a signed number.
        for (quint32 size : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
            QByteArray bad = good;
            bad.replace(start + 4, 4, g::u32(size));
            // A record that already has this size would leave the file well formed, and it would
            // be read rather than refused.
            if (bad == good)
                continue;
            // Only the file's own records can reach past its end; a size inside the group
            // contradicts the record around it or the parts inside it, as a group's size smaller
            // than its main part does.
            const qsizetype header = start == group ? 12 : 8;
            // The group's header has 12 bytes as it has a main part. With size 0 the group stays
            // inside the file but is smaller than its main part, so the sizes contradict each
            // other; with 0x7FFFFFFF it reaches past the end. For the last record, any size larger
            // than its own does so.
            const bool pastTheEnd = (start == group || start == endRecord) && start + header + size > good.size();
            expectRefusedMerge(bad, pastTheEnd ? QStringLiteral("the record at byte %1 reaches past the end of the file.").arg(start)
                                               : QStringLiteral("Its record sizes do not add up at byte "),
                               "size " + std::to_string(size) + " at byte " + std::to_string(start));
        }
    }
}

TEST_F(GpiHostileTest, BrokenStructuresGiveTheirReasons)
{
    const QByteArray point = g::record(2, g::waypointMain(1, 1, g::english("P")), {});
    const QByteArray h = g::header1() + g::header2();
    struct Case {
        std::string what;
        QByteArray bytes;
        QString reason;
    };
    // An area whose first record repeats its own header, claiming as much room as it has itself.
    const QByteArray selfNesting = g::u16(8) + g::u16(8) + g::u32(58) + g::u32(23) + g::areaMain(1, 1, 1, 1);
    // This makes 71 areas, one inside the other, with a real waypoint in the innermost. All their
    // sizes are right, so the depth alone can be the reason for refusing them.
    QByteArray nested = g::record(8, g::areaMain(1, 1, 1, 1), point);
    for (int i = 0; i < 70; ++i)
        nested = g::record(8, g::areaMain(1, 1, 1, 1), nested);
    // In the self-nesting case the size 58 is the 23 bytes of main part plus 35, one whole copy of
    // header and main part. The second copy thus fits the first exactly, but claims 58 bytes where
    // 23 are left. In the case of the waypoint past its area, the last byte is dropped before the
    // area and group are built, so their sizes are right and the waypoint's is one too large.
    const Case cases[] = {
        {"empty", "", "It is not a Garmin POI file."},
        {"text", "<?xml version=\"1.0\"?><gpx/>", "It is not a Garmin POI file."},
        {"no POI header", g::header1() + g::end(), "It is not a Garmin POI file."},
        {"obfuscated", g::header1("01", 1, 1, 5) + g::header2() + g::end(), "encrypted or obfuscated"},
        {"scrambled flag", g::header1("01", 1, 0x04, 0) + g::header2() + g::end(), "encrypted or obfuscated"},
        {"unknown code page", g::header1() + g::header2(777) + g::end(), "code page 777"},
        {"main larger than size", h + g::u16(9) + g::u16(8) + g::u32(4) + g::u32(9) + "abcd" + g::end(),
         "do not add up"},
        {"name longer than its record", h + g::record(9, g::u32(100) + "EN", {}) + g::end(), "do not add up"},
        {"waypoint past its area",
         h + g::record(9, g::english("G") + g::record(8, g::areaMain(1, 1, 1, 1), point.left(point.size() - 1)), {})
             + g::end(),
         "do not add up"},
        {"self-nesting area", h + g::record(9, g::english("G") + selfNesting + selfNesting, {}) + g::end(),
         "do not add up"},
        {"deep nesting", h + g::record(9, g::english("G") + nested, {}) + g::end(), "nested more than"},
        {"zero-size waypoint", h + g::record(9, g::english("G") + g::record(8, g::areaMain(1, 1, 1, 1), g::record(2, "")), {}) + g::end(),
         "do not add up"},
        {"no points", h + g::record(9, g::english("G"), {}) + g::end(), "There are no points of interest in it."},
    };
    for (const Case& c : cases)
        expectRefusedMerge(c.bytes, c.reason, c.what);
}

TEST_F(GpiHostileTest, AFailedOpenLeavesNoDocument)
{
    // Here Merging is not set, so there is no earlier document to go back to, and the store has to
    // end up empty.
    app.document.FileName = write("cut.gpi", wellFormed().left(40));
    EXPECT_FALSE(OpenGPI(app));
    EXPECT_EQ(app.store.count(), 0);
    EXPECT_FALSE(app.document.Loaded);
    // A file that cannot be opened is reported under the same heading as one with broken contents.
    app.document.FileName = dir.filePath("missing.gpi");
    EXPECT_FALSE(OpenGPI(app));
    EXPECT_TRUE(ui.lastMessage().text.startsWith("Failed to read Garmin POI file:"));
}

} // namespace
} // namespace wq
