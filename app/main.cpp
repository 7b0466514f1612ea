// The client as shipped: it runs on the platform it was built for, once per user session.

#include "app/app_main.hpp"
#include "app/single_instance.hpp"

int main(int argc, char** argv) {
    // Before any window or backend: a second start hands over to the running client and ends.
    const veltrano::SingleInstance instance;
    if (!instance.first()) return 0;
    return veltrano::run_client(argc, argv, veltrano::host_platform());
}
