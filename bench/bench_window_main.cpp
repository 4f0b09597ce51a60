// The main of the benchmarks of windows: a widget application on the offscreen platform (unless
// another is asked for), with settings of its own, so that a run never reads or writes the
// user's.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

int main(int argc, char **argv)
{
    // As the data benchmarks: freed heap stays with the process.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
