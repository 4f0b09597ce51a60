// The main of every benchmark program: a Qt application (the data paths yield to its event loop)
// with settings of its own, so that a run never reads or writes the user's.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

int main(int argc, char **argv)
{
    // Freed heap stays with the process. Giving it back to the system after every batch costs a
    // flush of every processor's address cache, which on a virtual machine of many processors
    // outweighs the statements; both sides of a row run in this one process alike.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
