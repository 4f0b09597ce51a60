// Build-time tool: make_messages_db SOURCE DATABASE writes the messages database from messages.tsv.
#include "messages_database.h"
#include "messages_source.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // The application object lets Qt find its SQLite driver plugin.
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: make_messages_db SOURCE DATABASE\n");
        return 2;
    }
    QList<MessageSource::Row> rows;
    QString error;
    if (!MessageSource::read(arguments[1], &rows, &error)
        || !MessageDatabase::write(rows, arguments[2], &error)) {
        std::fprintf(stderr, "make_messages_db: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
