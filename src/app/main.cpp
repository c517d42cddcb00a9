// Вельтран: with "/bpi" one batch run with the configuration file's settings
// and no window; otherwise the main window.

#include <QApplication>
#include <QIcon>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/desktop.h"
#include "app/main_window.h"
#include "app/termination.h"
#include "records/dates.h"
#include "records/save_file.h"
#include "run/batch.h"
#include "run/config.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Number conversions of the C library read and print "." whatever the user's
// regional settings; QApplication takes the user's locale on Unix.
void SetProcessFormats() {
    std::setlocale(LC_NUMERIC, "C");
}

// Whether a message box can be seen at all: a batch run may be started from a
// scheduler on a machine without a display, where a modal box would wait
// forever.
bool MayHaveDisplay() {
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

void ShowWarningBox(int argc, char** argv, const std::string& message) {
    QApplication app(argc, argv);
    veltran::InstallRussianTranslations();
    veltran::ShowWarning(nullptr, QString::fromStdString(message));
}

// The batch run needs no display; its one message box is shown where one can
// be. Qt ends the process when it cannot reach the display it is told of (a
// stale DISPLAY on a server), so the box is tried in a child process: the
// message is already on stderr, and the batch entry ends as it should either
// way.
void TryWarningBox(int argc, char** argv, const std::string& message) {
    if (!MayHaveDisplay()) return;
#ifdef _WIN32
    ShowWarningBox(argc, argv, message);
#else
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        ShowWarningBox(argc, argv, message);
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    veltran::InstallInterruptCleanup();
    veltran::SetApplicationNames();
    // The window and the batch run use the same file.
    const veltran::ConfigLocation config =
        veltran::LocateConfig(argv[0], veltran::PerUserConfigDir());
    if (veltran::IsBatchSwitch(argc, argv)) {
        SetProcessFormats();
        return veltran::RunBatchEntry(
            config, veltran::TodayLocal(),
            [argc, argv](const std::string& message) { TryWarningBox(argc, argv, message); },
            stderr);
    }

    QApplication app(argc, argv);
    SetProcessFormats();
    veltran::InstallRussianTranslations();
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("veltran")));
    veltran::MainWindow window(config.File(), veltran::TodayLocal());
    // At logout the desktop ends its programs with SIGTERM: keep the settings
    // as closing the window would. A run cannot stop between two steps, so
    // one in progress ends as an interrupt ends it, its temporary file removed.
    veltran::HandleTerminationSignals(&window, [&window](int signalNumber) {
        window.SaveSettingsOnce();
        if (window.IsRunning()) {
            veltran::RemovePendingTemporaryFiles();
            std::signal(signalNumber, SIG_DFL);
            std::raise(signalNumber);
        }
        // Not quit(): that asks the windows first, and an open menu may refuse.
        QApplication::exit(0);
    });
    window.show();
    return app.exec();
}
