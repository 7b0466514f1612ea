#include "tests/support/private_home.hpp"

#include <gtest/gtest.h>

// For test programs without a Qt application: the private home alone.
int main(int argc, char** argv) {
    veltrano::testing::PrivateHome home;
    veltrano::testing::enter_private_home(home);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
