/*
 * Runs the Google Test cases under a QCoreApplication, created only after the private home is in
 * force.
 */
#include "tests/support/private_home.hpp"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    veltrano::testing::PrivateHome home;
    veltrano::testing::enter_private_home(home);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
