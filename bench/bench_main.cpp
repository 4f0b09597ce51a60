// The main of every data benchmark program: a Qt application (the data paths yield to its event
// loop).
#include "bench_run.h"

#include <QCoreApplication>

int main(int argc, char **argv) { return RunBenchmarks<QCoreApplication>(argc, argv); }
