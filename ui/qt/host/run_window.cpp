#include "ui/qt/host/run_window.hpp"

#include "ui/qt/widgets/assets.hpp"
#include "ui/qt/host/qt_page.hpp"
#include "ui/qt/window/shutdown_signals.hpp"
#include "ui/spawn.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QResource>
#include <QStyleHints>

namespace veltrano::ui::qt {

QString load_fonts() {
    ensure_assets();
    QString family;
    for (const char* path : {":/assets/fonts/Pretendard-Regular.otf", ":/assets/fonts/Pretendard-Bold.otf"}) {
        // The fonts are stored uncompressed, so the font database can read them where they lie in
        // the program instead of from a decompressed copy.
        const QResource resource(QString::fromLatin1(path));
        const int id = resource.compressionAlgorithm() == QResource::NoCompression
                           ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                                 reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size())))
                           : QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        if (id >= 0 && family.isEmpty()) family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    if (family.isEmpty()) {
        qWarning("the Pretendard fonts could not be loaded; the system font is used");
        return family;
    }
    QFont font(family);
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    // Lines as tall as the font's design says, on every platform: Windows' engines otherwise round
    // the ascent and descent to whole pixels, and the window grows a pixel shorter per line of text.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
    return family;
}

void ask_for_dark_frames(QWidget& window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    window.winId();
    QGuiApplication::styleHints()->setColorScheme(Qt::ColorScheme::Dark);
#else
    Q_UNUSED(window);
#endif
}

int run_window(int argc, char** argv, std::function<QCoro::Task<>(Page&)> entry) {
    QApplication app(argc, argv);
    // Fusion draws the few native parts left (scroll bars, the dropdown's list) from the palette.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The page decides when the program ends: after its close handler, not when the window goes.
    QApplication::setQuitOnLastWindowClosed(false);
    load_fonts();

    int status = 0;
    {
        QtPage page;
        page.set_on_closed([] { QCoreApplication::quit(); });
        ShutdownSignals termination([&page] { page.disconnect(); });
        ask_for_dark_frames(*page.window());
        page.show();
        spawn(entry(page));
        status = QApplication::exec();
    }
    return status;
}

}  // namespace veltrano::ui::qt
