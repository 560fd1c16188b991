/*
 * Runs the UI tests within a PrivateHome, choosing the offscreen platform before QApplication
 * reads it unless one is set.
 */
#include "support/PrivateHome.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widgets need a QApplication.
int main(int argc, char** argv)
{
    wq::test::PrivateHome home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
