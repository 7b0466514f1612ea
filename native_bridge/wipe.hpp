#pragma once
// Memory that held a secret (the password on its way to the backend) is cleared before it is let
// go, so that no freed block keeps a copy of it.

#include "native_bridge/json.hpp"

#include <QByteArray>

#include <cstddef>
#include <string>

namespace veltrano {

// Zeros `size` bytes at `data` in a way the compiler may not leave out.
void wipe_bytes(void* data, std::size_t size);

// Clears the whole buffer and empties the text, which keeps the buffer until it goes.
void wipe(std::string& text);
// Clears a buffer of its own (one shared with another array is that array's to clear) and empties
// the array, which keeps the buffer until it goes.
void wipe(QByteArray& bytes);
// Wipes every text value inside; the keys, the protocol's own names, stay.
void wipe(Json& value);

}  // namespace veltrano
