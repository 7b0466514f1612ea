// The client as shipped: it runs on the platform it was built for.

#include "app/app_main.hpp"

int main(int argc, char** argv) { return veltrano::run_client(argc, argv, veltrano::host_platform()); }
