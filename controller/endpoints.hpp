#pragma once
// Addresses of the service, fixed when the client is built (CMake cache variables).

#ifndef VELTRANO_PORTAL_URL
#error "VELTRANO_PORTAL_URL must be set by the build"
#endif
#ifndef VELTRANO_AUTH_HOST
#error "VELTRANO_AUTH_HOST must be set by the build"
#endif

namespace veltrano {

// The web account portal, opened in the system browser.
inline constexpr const char* PORTAL_URL = VELTRANO_PORTAL_URL;
// The account website's host (the one in PORTAL_URL) and the authentication server's host.
inline constexpr const char* PORTAL_HOST = VELTRANO_PORTAL_HOST;
inline constexpr const char* AUTH_HOST = VELTRANO_AUTH_HOST;

}  // namespace veltrano
