/*
 * Runs all tests inside a private home, which is made before the application object and, as the
 * first local, destroyed after it.
 */
#include "support/PrivateHome.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    wq::test::PrivateHome home;
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
