/*
 * Reads and replaces whole files for the rest of the demo. The JSON functions are thin layers over
 * the byte functions, and failures come back as an empty optional or false.
 */
#include "demo_files.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace sim {

std::optional<std::string> read_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// An unreadable file and malformed JSON give the same empty result; valid JSON of any type is
// returned, so callers check for an object themselves.
std::optional<Json> read_json_file(const QString& path) {
    const auto text = read_file(path);
    if (!text) return std::nullopt;
    try {
        return Json::parse(*text);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

bool write_file(const QString& path, const std::string& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool write_json_file(const QString& path, const Json& value) {
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw.
    return write_file(path, value.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

}  // namespace sim
