// Writes a database of the size a real site has, for trying the program by hand:
//   sample_database <file.lv3> [plants] [machines per plant] [points per machine]
//                   [directions per point] [measurements per direction]
// By default 4 plants of 100 machines, 4 points of 3 directions each, and a year of
// measurements twice a week (100 per direction).
// It writes nothing but a new file at the name given: --help prints the usage, and any other
// word that starts with "-" is refused, so that an option never becomes a database's name.
// A file whose name starts with "-" is named after "--" or as "./-name".
#include "bench_plant.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

const char usage[] = "usage: sample_database <file.lv3> [plants] [machines per plant] "
                     "[points per machine] [directions per point] "
                     "[measurements per direction]\n"
                     "       sample_database --help\n"
                     "Writes a new measurement database of the given size (by default 4 plants "
                     "of 100 machines,\n4 points of 3 directions each, 100 measurements a "
                     "direction). An existing file is left as it is.\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (!args.isEmpty() && args[0] == QLatin1String("--"))
        args.removeFirst();
    else if (!args.isEmpty() && args[0].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "sample_database: unknown option \"%s\"; nothing was written\n%s",
                     qPrintable(args[0]), usage);
        return 2;
    }
    if (args.isEmpty() || args.size() > 6) {
        std::fputs(usage, stderr);
        return 2;
    }
    int sizes[5] = {4, 100, 4, 3, 100};
    for (int i = 1; i < args.size(); ++i) {
        bool ok = false;
        sizes[i - 1] = args[i].toInt(&ok);
        if (!ok || sizes[i - 1] < 0 || sizes[i - 1] > 100000) {
            std::fprintf(stderr, "sample_database: \"%s\" is not a count; nothing was written\n",
                         qPrintable(args[i]));
            return 2;
        }
    }
    if (QFile::exists(args[0])) {
        std::fprintf(stderr, "sample_database: %s exists; it is left as it is\n",
                     qPrintable(args[0]));
        return 1;
    }
    const PlantLayout layout{sizes[0], sizes[1], sizes[2], sizes[3], sizes[4]};
    MakePlantDatabase(layout, args[0]);
    std::printf("%s: %d machines, %d directions\n", qPrintable(args[0]), layout.machines(),
                layout.directions());
    return 0;
}
