#include "wipe.hpp"

namespace veltrano {

void wipe_bytes(void* data, std::size_t size) {
    auto* bytes = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

void wipe(std::string& text) {
    // The whole buffer, not only the text now in it: what a shorter text left behind counts too.
    // Growing to the capacity keeps the buffer and makes every byte of it the string's own to clear.
    text.resize(text.capacity());
    wipe_bytes(text.data(), text.size());
    text.clear();
}

void wipe(QByteArray& bytes) {
    if (bytes.isDetached()) wipe_bytes(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.resize(0);
}

void wipe(Json& value) {
    if (value.is_string()) {
        wipe(value.get_ref<std::string&>());
    } else if (value.is_object()) {
        for (auto& member : value.get_ref<Json::object_t&>()) wipe(member.second);
    } else if (value.is_array()) {
        for (Json& item : value) wipe(item);
    }
}

}  // namespace veltrano
