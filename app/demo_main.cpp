// The demo launcher: it runs the client as on Windows, so that on any platform it finds the
// stand-in backend beside it and every screen works.

#include "app/app_main.hpp"

int main(int argc, char** argv) { return veltrano::run_client(argc, argv, veltrano::Platform::windows); }
