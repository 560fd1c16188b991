/*
 * Exercises the Garmin POI commands of the main window and the dialogs behind them: exporting a
 * document, exporting a folder as a collection, and sending to a unit. The first tests go through
 * the menu actions, with file names and answers queued in the scripted user interface and the
 * modal dialogs operated from a timer started beforehand. The later ones build the dialogs
 * directly from a proposal or a list of units and read back the choices. Files live in a temporary
 * directory, and volume sources are replaced where a unit is looked for, so no real device takes
 * part.
 */
#include "formats/gpi/GpiParser.h"
#include "support/FolderVolumes.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryFiles.h"
#include "ui/CollectionExportDialog.h"
#include "ui/GpiExportDialog.h"
#include "ui/GpiIconImage.h"
#include "ui/MainWindow.h"
#include "ui/SendToUnitDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace wq {
namespace {

// Holds a main window whose questions are answered by the scripted user interface. The order of
// the members matters: the window keeps using ui, and app refers to the context inside the window,
// so each must be constructed after the one it depends on.
class GpiWindowTest : public testing::Test {
protected:
    test::ScriptedUserInterface ui;
    MainWindow window{ui};
    AppContext& app = window.app();
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Gives the object names of a menu's actions in menu order, so that positions can be compared.
    // The title is matched with its ampersand, and an unknown title gives an empty list.
    QStringList menuNames(const QString& title) const
    {
        QStringList names;
        for (QAction* menu : window.menuBar()->actions()) {
            if (menu->text() == title) {
                for (QAction* a : menu->menu()->actions())
                    names << a->objectName();
            }
        }
        return names;
    }
};

TEST_F(GpiWindowTest, TheCommandsSitInTheirMenusAndFollowExportAsKml)
{
    const QStringList file = menuNames("&File");
    // Right after its neighbour, not merely somewhere below it. Were both missing, -1 would be
    // compared with 0 and the check would still fail.
    EXPECT_EQ(file.indexOf("mnuExportGpi"), file.indexOf("mnuExport") + 1);
    EXPECT_EQ(window.exportGpiAction()->text(), "Export as Garmin POI (.gpi)...");
    EXPECT_TRUE(menuNames("&Tools").contains("mnuSendToUnit"));
    EXPECT_EQ(window.sendToUnitAction()->text(), "Send to Garmin unit...");
    EXPECT_EQ(window.sendToUnitAction()->shortcut(), QKeySequence(Qt::Key_F4));

    EXPECT_EQ(file.indexOf("mnuExportCollection"), file.indexOf("mnuExportGpi") + 1);
    EXPECT_EQ(window.exportCollectionAction()->text(), "Export Collection as Garmin POI (.gpi)...");

    // A collection needs no document, and a unit can always be sent one.
    EXPECT_FALSE(window.exportGpiAction()->isEnabled());
    EXPECT_TRUE(window.exportCollectionAction()->isEnabled());
    EXPECT_TRUE(window.sendToUnitAction()->isEnabled());
    window.newAction()->trigger();
    EXPECT_TRUE(window.exportGpiAction()->isEnabled());
    // Switching off the export control disables the document export alone; the collection and the
    // unit commands have to stay available.
    window.setEnabled(Control::Export, false);
    EXPECT_FALSE(window.exportGpiAction()->isEnabled());
    EXPECT_TRUE(window.exportCollectionAction()->isEnabled());
    EXPECT_TRUE(window.sendToUnitAction()->isEnabled());
}

// An unsaved document has no name to share with every other one: the user names the category.
TEST_F(GpiWindowTest, AnUnsavedDocumentsCategoryIsNamedByTheUser)
{
    window.newAction()->trigger();
    // Starts as true so that the check at the end also fails if the dialog was never reached.
    bool okAtFirst = true;
    // Started before the command, because trigger() does not return while the modal dialog is
    // open; the timer fires inside the dialog's own event loop. An ASSERT in here leaves just the
    // lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<GpiExportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->categoryEdit()->text(), "");
        okAtFirst = dialog->buttons()->button(QDialogButtonBox::Ok)->isEnabled();
        // Closes the dialog, without which trigger() below would wait for ever.
        dialog->reject();
    });
    window.exportGpiAction()->trigger();
    EXPECT_FALSE(okAtFirst);
}

// Reports no mounted volumes, so the search for a unit comes up empty whatever is plugged into the
// machine running the tests.
class NoVolumes : public VolumeSource {
public:
    QList<MountedVolume> mountedVolumes() const override { return {}; }
};

// The collection from the File menu: chosen, shown, renamed and written, the document untouched;
// and what Send to Garmin unit offers with and without a document.
TEST_F(GpiWindowTest, ACollectionIsShownInItsDialogAndWrittenBesideTheDocument)
{
    QDir(dir.path()).mkpath("Kent");
    // Longitude comes first in these lines, then latitude: Tower lies at 51.5 north. The file
    // contributes two points and takes its category name from the file name.
    test::writeFile(path("Kent/cafes.csv"), "1.5,52.1,\"Tea Room@30\"\r\n-0.1,51.5,Tower\r\n");
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(QColor(0, 128, 0));
    // The picture shares its name with cafes.csv except for case. There is none for walks.kml, yet
    // both rows are expected to show an icon.
    ASSERT_TRUE(green.save(path("Kent/Cafes.PNG")));
    test::writeFile(path("Kent/walks.kml"), "<?xml version=\"1.0\"?><kml xmlns=\"http://earth.google.com/kml/2.1\">"
                                            "<Document><Placemark><name>Pier</name><Point><coordinates>-4.1,50.3,0"
                                            "</coordinates></Point></Placemark></Document></kml>");
    window.newAction()->trigger();
    // A copy, compared at the end to show that exporting a collection leaves the open document as
    // it was.
    const DocumentState before = app.document;

    bool okAtFirst = true;
    QStringList rows;
    bool alertsOffered = false;
    QString name;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CollectionExportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        okAtFirst = dialog->buttons()->button(QDialogButtonBox::Ok)->isEnabled();
        ASSERT_TRUE(dialog->chooseFolder(path("Kent")));
        QTableWidget* table = dialog->categoryTable();
        for (int row = 0; row < table->rowCount(); ++row) {
            // Column 0 holds the category name, column 1 the icon and column 2 the number of
            // points, giving rows such as "cafes 2".
            rows << table->item(row, 0)->text() + " " + table->item(row, 2)->text();
            EXPECT_FALSE(table->item(row, 1)->icon().isNull());
        }
        alertsOffered = dialog->alertsBox()->isEnabled();
        name = dialog->nameEdit()->text();
        // Edits the cell as a user would, before accepting, so that the new name must reach the
        // written file.
        table->item(1, 0)->setText("Coastal walks");
        dialog->accept();
    });
    // Differs from the proposed Kent.gpi, which shows that the answer is used and not the
    // proposal.
    ui.saveAnswers.push_back(path("Kent collection.gpi"));
    window.exportCollectionAction()->trigger();
    EXPECT_FALSE(okAtFirst);
    EXPECT_EQ(rows, (QStringList{"cafes 2", "walks 1"}));
    EXPECT_TRUE(alertsOffered);
    EXPECT_EQ(name, "Kent");
    EXPECT_EQ(ui.saveRequests.back().fileName, "Kent.gpi");
    EXPECT_EQ(ui.lastMessage().text, "3 POIs in 2 categories written to " + path("Kent collection.gpi"));
    const QByteArray written = test::contentOf(path("Kent collection.gpi"));
    EXPECT_TRUE(written.contains("Coastal walks"));
    // Reading the file back must give the points of both categories: 2 from the CSV and 1 from the
    // KML.
    EXPECT_EQ(parseGpi(written).pois.size(), 3u);
    EXPECT_EQ(app.document, before);

    // Without a unit nothing is asked, with a document to send or without.
    window.setVolumeSource(std::make_unique<NoVolumes>());
    // One more message in each round means that the missing unit was reported without a question
    // first, even when a document could be sent.
    for (const bool documentToSend : {true, false}) {
        window.setEnabled(Control::Export, documentToSend);
        const std::size_t shown = ui.messages.size();
        window.sendToUnitAction()->trigger();
        ASSERT_EQ(ui.messages.size(), shown + 1);
        EXPECT_TRUE(ui.lastMessage().text.startsWith("No Garmin unit was found."));
    }

    // With one, the question comes first; Cancel ends the command.
    QDir(dir.path()).mkpath("unit/Garmin");
    // A plain folder acts as the unit: it is offered as a mounted volume and carries the device
    // description at Garmin/GarminDevice.xml.
    test::writeFile(path("unit/Garmin/GarminDevice.xml"),
                    test::contentOf(WAYQUILL_TEST_DATA "/device/fixtures/GarminDevice.xml"));
    auto unit = std::make_unique<test::FolderVolumes>();
    unit->volumes << MountedVolume{path("unit"), "unit", 1 << 30, false};
    window.setVolumeSource(std::move(unit));
    window.setEnabled(Control::Export, true);
    ui.answers = {Answer::Cancel};
    const std::size_t shown = ui.messages.size();
    window.sendToUnitAction()->trigger();
    ASSERT_EQ(ui.messages.size(), shown + 1);
    EXPECT_TRUE(ui.lastMessage().text.startsWith("Send the open document to the unit?"));
    // The folder for the POI file does not exist beforehand, so its absence shows that Cancel came
    // before anything was written.
    EXPECT_FALSE(QFileInfo::exists(path("unit/Garmin/POI")));
}

// Opening a .gpi file, then exporting it again through the dialog.
TEST_F(GpiWindowTest, AGpiDocumentOpensReadOnlyAndExportsThroughTheDialog)
{
    const QByteArray gpx =
        "<?xml version=\"1.0\"?><gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"Wayquill Editor\">"
        "<wpt lat=\"51.5\" lon=\"-0.1\"><name>Tower</name></wpt><wpt lat=\"51.6\" lon=\"-0.2\"><name>Pier</name></wpt></gpx>";
    test::writeFile(path("london.gpx"), gpx);
    window.openFile(path("london.gpx"));
    ASSERT_EQ(app.document.FileName, path("london.gpx"));

    QString categoryShown;
    // Prepares the answer for the next dialog and must be called before the command that opens it.
    // The category is captured by copy because the timer fires after this call has returned;
    // categoryShown outlives it and can be captured by reference.
    const auto acceptDialog = [&](const QString& category) {
        QTimer::singleShot(0, [&, category] {
            auto* dialog = qobject_cast<GpiExportDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            categoryShown = dialog->categoryEdit()->text();
            dialog->categoryEdit()->setText(category);
            dialog->accept();
        });
    };
    acceptDialog("Sights");
    ui.saveAnswers.push_back(path("london.gpi"));
    window.exportGpiAction()->trigger();
    // The document has a file name this time, so its base name is proposed as the category.
    EXPECT_EQ(categoryShown, "london");
    EXPECT_EQ(ui.lastMessage().text, "2 POIs written to " + path("london.gpi"));

    window.openFile(path("london.gpi"));
    ASSERT_EQ(app.document.FileName, path("london.gpi"));
    EXPECT_TRUE(app.document.ReadOnly);
    EXPECT_FALSE(window.action(Control::Save)->isEnabled());
    // Both waypoints survive the way out to .gpi and back in.
    EXPECT_EQ(app.store.count(), 2);
    // Save As writes GPX.
    ui.saveAnswers.push_back(path("again.gpx"));
    window.action(Control::SaveAs)->trigger();
    EXPECT_TRUE(test::contentOf(path("again.gpx")).contains("<name>Tower</name>"));
}

// Builds what a dialog starts from. The flag sets both whether an alert exists and whether writing
// alerts is chosen, so the two agree at the start.
GpiExportProposal proposal(bool anyAlert)
{
    GpiExportProposal p;
    p.choices.category = "Cafes";
    p.choices.writeAlerts = anyAlert;
    p.anyAlert = anyAlert;
    // A simple rule in place of the real one: a category with the Cyrillic capital letter U+041A
    // needs code page 1251, any other gets 1252. "Cafes" therefore starts with 1252.
    p.automaticCodePage = [](const QString& category) -> quint16 {
        return category.contains(QChar(0x041A)) ? 1251 : 1252;
    };
    return p;
}

TEST_F(GpiWindowTest, TheDialogGivesBackWhatIsChosen)
{
    GpiExportDialog dialog(proposal(true));
    // Left alone, the dialog must return exactly the choices it was given.
    EXPECT_EQ(dialog.choices(), proposal(true).choices);
    EXPECT_EQ(dialog.automaticCodePageLabel()->text(),
              "The texts of these waypoints will be written in Windows-1252 (Western European).");
    // These escapes spell a word starting with U+041A, so the automatic code page has to be worked
    // out again as soon as the category changes.
    dialog.categoryEdit()->setText("\u041a\u0430\u0444\u0435");
    EXPECT_TRUE(dialog.automaticCodePageLabel()->text().contains("Windows-1251"));
    // Blanks alone count as no category, which keeps OK disabled.
    dialog.categoryEdit()->setText("  ");
    EXPECT_FALSE(dialog.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
    dialog.categoryEdit()->setText(" Tea rooms ");
    dialog.speedUnitBox()->setCurrentIndex(1);
    dialog.alertsBox()->setChecked(false);
    // Looked up by its text, so the test does not depend on the order of the entries. With a code
    // page chosen by hand the line about the automatic one has nothing to say and is emptied.
    dialog.codePageBox()->setCurrentIndex(dialog.codePageBox()->findText("Windows-1250 (Central European)"));
    EXPECT_EQ(dialog.automaticCodePageLabel()->text(), "");
    const GpiExportChoices chosen = dialog.choices();
    EXPECT_EQ(chosen.category, "Tea rooms");
    EXPECT_EQ(chosen.speedUnit, SpeedUnit::MilesPerHour);
    EXPECT_FALSE(chosen.writeAlerts);
    EXPECT_EQ(chosen.codePage, 1250);

    // Without an alert among the waypoints the box is disabled and the choice stays false.
    GpiExportDialog withoutAlerts(proposal(false));
    EXPECT_FALSE(withoutAlerts.alertsBox()->isEnabled());
    EXPECT_FALSE(withoutAlerts.choices().writeAlerts);
}

TEST_F(GpiWindowTest, APictureBecomesAnEightBitIconOfAtMost24Pixels)
{
    // 48 x 32, a colour ramp of more colours than a palette holds, its left half transparent.
    QImage picture(48, 32, QImage::Format_ARGB32);
    // The opaque half has 24 x 32 = 768 different colours, three times what 256 palette entries
    // can hold, so the colours must be reduced. Its first pixel, at x 24 and y 0, is red 120,
    // green 0, blue 135.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            picture.setPixel(x, y, x < 24 ? 0 : qRgba(x * 5, y * 8, 255 - x * 5, 255));
    ASSERT_TRUE(picture.save(path("ramp.png")));

    GpiExportDialog dialog(proposal(true));
    // Replaces the file dialog, so that clicking the button goes through the usual steps without
    // waiting for a user.
    dialog.askPictureFile = [this] { return path("ramp.png"); };
    dialog.findChild<QPushButton*>("btnChoosePicture")->click();
    EXPECT_TRUE(dialog.pictureIconButton()->isChecked());
    const GpiExportChoices chosen = dialog.choices();
    EXPECT_EQ(chosen.iconPath, path("ramp.png"));
    const GpiBitmap& icon = chosen.icon;
    // The longer side is brought down from 48 to 24 and the other follows in proportion, from 32
    // to 16.
    EXPECT_EQ(icon.width, 24);
    EXPECT_EQ(icon.height, 16);
    ASSERT_EQ(icon.pixels.size(), 24u * 16u);
    ASSERT_LE(icon.palette.size(), 256u);
    // Pixels hold palette indexes. In the first row of 24, index 0 lies in the transparent left
    // half and index 23 in the opaque right half.
    EXPECT_EQ(icon.palette[icon.pixels[0]], GpiBitmap::kMagenta) << "transparent pixels are magenta";
    EXPECT_NE(icon.palette[icon.pixels[23]], GpiBitmap::kMagenta);
    // As many different indexes as palette entries means that no entry is left unused.
    const QSet<uchar> used(icon.pixels.begin(), icon.pixels.end());
    EXPECT_EQ(qsizetype(used.size()), qsizetype(icon.palette.size())) << "only the colours in use";

    // Going back to the built-in icon also drops the path, so the picture is not remembered with
    // the choices.
    dialog.ownIconButton()->setChecked(true);
    EXPECT_EQ(dialog.choices().icon, builtInGpiIcon());
    EXPECT_EQ(dialog.choices().iconPath, "");
    // A file that cannot be read is reported by the return value of both functions.
    EXPECT_FALSE(dialog.choosePicture(path("missing.png")));
    EXPECT_FALSE(loadGpiIcon(path("missing.png")));
}

// The picture chosen last time comes back with the dialog; a small one keeps its size and colours.
TEST_F(GpiWindowTest, TheDialogStartsFromThePictureChosenLastTime)
{
    QImage picture(10, 6, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 0));
    // One pixel has the very colour used for transparency; it must stay in the palette beside the
    // green, which is 0x008000.
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    ASSERT_TRUE(picture.save(path("flag.bmp")));

    GpiExportProposal remembered = proposal(true);
    // The path alone is remembered; the dialog reads the picture from it again while being built.
    remembered.choices.iconPath = path("flag.bmp");
    GpiExportDialog dialog(remembered);
    EXPECT_TRUE(dialog.pictureIconButton()->isChecked());
    const GpiExportChoices chosen = dialog.choices();
    EXPECT_EQ(chosen.iconPath, path("flag.bmp"));
    EXPECT_EQ(chosen.icon.width, 10);
    EXPECT_EQ(chosen.icon.height, 6);
    EXPECT_EQ(chosen.icon.palette, (std::vector<quint32>{GpiBitmap::kMagenta, 0x008000}));

    // The same proposal now points at a file that is gone: the dialog falls back to the built-in
    // icon and returns an empty path.
    QFile::remove(path("flag.bmp"));
    GpiExportDialog gone(remembered);
    EXPECT_FALSE(gone.pictureIconButton()->isEnabled());
    EXPECT_EQ(gone.findChild<QLabel*>("lblPictureName")->text(),
              "(the picture chosen last time cannot be read)");
    EXPECT_EQ(gone.choices().icon, builtInGpiIcon());
    EXPECT_EQ(gone.choices().iconPath, "") << "forgotten at the next export";
}

// Describes a unit in memory alone. The paths derive from the root but are not created, as the
// dialog tests just choose among units and send nothing.
GarminUnit unitAt(const QString& root, const QString& model)
{
    GarminUnit unit;
    unit.volume = MountedVolume{root, QStringLiteral("GARMIN"), 2048, false};
    unit.model = model;
    unit.poiFolder = root + "/Garmin/POI";
    unit.poiExtension = "gpi";
    return unit;
}

TEST_F(GpiWindowTest, TheUnitDialogChoosesTheOnlyUnitAndWaitsForAChoiceAmongSeveral)
{
    // A single unit leaves nothing to decide, so its row is selected and OK is enabled at once, as
    // long as there is a file name.
    SendToUnitDialog one({unitAt("/media/a", "nuvi 1")}, "Cafes");
    EXPECT_EQ(one.unitList()->currentRow(), 0);
    EXPECT_TRUE(one.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_EQ(one.folderLabel()->text(), "The file goes into /media/a/Garmin/POI");
    one.fileNameEdit()->setText("");
    EXPECT_FALSE(one.buttons()->button(QDialogButtonBox::Ok)->isEnabled());

    // With two units no default is taken, because the file might go to the wrong one; OK waits
    // until a row is selected.
    SendToUnitDialog two({unitAt("/media/a", "nuvi 1"), unitAt("/media/b", "zumo 2")}, "Cafes");
    EXPECT_FALSE(two.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
    two.unitList()->setCurrentRow(1);
    EXPECT_TRUE(two.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
    // The chosen unit is its position in the list passed in, counted from 0.
    EXPECT_EQ(two.choice().unit, 1);
    EXPECT_EQ(two.choice().fileName, "Cafes");
    EXPECT_TRUE(two.unitList()->item(1)->text().startsWith("zumo 2 on GARMIN"));
}

} // namespace
} // namespace wq
