/*
 * Checks the real dialogs: the extension added to a chosen file name, and the width of the input
 * box. A modal dialog blocks its caller, so each test queues a timer first; it fires inside the
 * dialog's event loop, fills in or measures the dialog and closes it.
 */
#include "ui/QtUserInterface.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace wq {
namespace {

TEST(QtUserInterfaceTest, ANameChosenWithoutAnExtensionTakesTheChosenFiltersOrTheRequestsOwn)
{
    struct Case {
        QString path;
        QString filter;
        QString fallback;
        QString chosen;
    };
    // A filter with a definite extension wins over the fallback, and "*.*" leaves the choice to
    // the fallback. A dot in the folder name, as in "/d.x", does not count as an extension, but
    // one in the file name does, so "my.pois" stays.
    const Case cases[] = {
        {"/d/mypois", "GPX files (*.gpx)", "gpx", "/d/mypois.gpx"},
        {"/d/mypois", "XML files (*.xml)", "gpx", "/d/mypois.xml"},
        {"/d/mypois", "All files (*.*)", "gpx", "/d/mypois.gpx"},
        {"/d.x/mypois", "Google Earth files (*.kml)", "kml", "/d.x/mypois.kml"},
        {"/d/my.pois", "GPX files (*.gpx)", "gpx", "/d/my.pois"},
        {"/d/mypois", "All files (*.*)", "", "/d/mypois"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtUserInterface::withFilterSuffix(c.path, c.filter, c.fallback), c.chosen) << c.filter.toStdString();
}

TEST(QtUserInterfaceTest, SaveAsAddsTheExtensionToANameTypedWithoutOne)
{
    QTemporaryDir dir;
    QTimer::singleShot(0, [&dir] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(dir.path());
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("mypois");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    SaveDialogRequest request;
    request.title = "Save AS";
    request.filter = "All files (*.*)|*.*|GPX files (*.gpx)|*.gpx|XML files (*.xml)|*.xml";
    // Filters are counted from 1, so 2 is the GPX one.
    request.filterIndex = 2;
    request.defaultSuffix = "gpx";
    QtUserInterface ui;
    EXPECT_EQ(ui.askSaveFile(request), QDir(dir.path()).filePath("mypois.gpx"));
}

// The window manager's title bar shows the whole title beside its icon and buttons.
TEST(QtUserInterfaceTest, TheInputBoxIsWideEnoughForItsTitle)
{
    int width = 0;
    QTimer::singleShot(0, [&width] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        width = dialog->width();
        dialog->reject();
    });
    QtUserInterface ui;
    // Rejecting the dialog gives no value, not an empty string.
    EXPECT_EQ(ui.inputBox("New Waypoint Name? ", "Create NEW Waypoint", QString()), std::nullopt);
    QFont title = QApplication::font();
    title.setBold(true);
    // The 120 pixels allow for the icon and buttons.
    EXPECT_GE(width, QFontMetrics(title).horizontalAdvance("Create NEW Waypoint") + 120);
}

} // namespace
} // namespace wq
