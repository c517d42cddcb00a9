// Вельтран: with "/bpi" one batch run with the configuration file's settings
// and no window; otherwise the main window.

#include <QApplication>
#include <QMessageBox>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "app/main_window.h"
#include "records/save_file.h"
#include "run/batch.h"
#include "run/config.h"

namespace {

// Number conversions of the C library read and print "." whatever the user's
// regional settings; QApplication takes the user's locale on Unix.
void SetProcessFormats() {
    std::setlocale(LC_NUMERIC, "C");
}

// Whether a message box can be seen: a batch run may be started from a
// scheduler on a machine without a display.
bool HasDisplay() {
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    if (const char* platform = std::getenv("QT_QPA_PLATFORM")) {
        if (std::strncmp(platform, "offscreen", 9) == 0 ||
            std::strncmp(platform, "minimal", 7) == 0) {
            return false;
        }
    }
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
#endif
}

int BatchMain(int argc, char** argv) {
    SetProcessFormats();
    const veltran::Config config =
        veltran::ReadConfig(veltran::ConfigPathBesideExecutable(argv[0]), veltran::TodayLocal());
    if (const auto message = veltran::MissingProtocolDirMessage(config)) {
        if (HasDisplay()) {
            QApplication app(argc, argv);
            QMessageBox::warning(nullptr, QStringLiteral("Вельтран"),
                                 QString::fromStdString(*message), QMessageBox::Ok);
        } else {
            std::fprintf(stderr, "%s\n", message->c_str());
        }
        return 0;
    }
    try {
        veltran::RunBatch(config);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veltran: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    veltran::InstallInterruptCleanup();
    if (veltran::IsBatchSwitch(argc, argv)) return BatchMain(argc, argv);

    QApplication app(argc, argv);
    SetProcessFormats();
    veltran::MainWindow window(veltran::ConfigPathBesideExecutable(argv[0]), veltran::TodayLocal());
    window.show();
    return app.exec();
}
