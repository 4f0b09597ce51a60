// What every benchmark program's main does around its Qt application: freed heap stays with the
// process, and the settings are a temporary folder of their own, so that a run never reads or
// writes the user's.
#pragma once

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

template <class Application> int RunBenchmarks(int argc, char **argv)
{
    // Giving freed heap back to the system after every batch costs a flush of every processor's
    // address cache, which on a virtual machine of many processors outweighs the statements;
    // both sides of a row run in this one process alike.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
