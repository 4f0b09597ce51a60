#include "installer/pack_names.h"

#include "installer/service_pack_install.h"

#include <QRegularExpression>
#include <QStringList>

namespace PackNames {

namespace {

// Where a name inside the cabinet leads, either separator taken, "." and ".." followed as the
// folders of the names lead.
struct Resolved {
    enum class Leads { Plain, ByPath, InFolder, Outside, NoFile };
    Leads leads = Leads::Plain;
    QString name; // the file's name (Plain, ByPath), or its last part (InFolder)
};

Resolved resolve(const QString &fullName)
{
    using Leads = Resolved::Leads;
    static const QRegularExpression separator(QStringLiteral("[/\\\\]"));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (fullName.isEmpty())
        return {Leads::NoFile, {}};
    const QStringList parts = fullName.split(separator);
    // A name from the top of a folder or a drive leads wherever that is.
    if (parts.first().isEmpty() || drive.match(fullName).hasMatch())
        return {Leads::Outside, {}};
    QStringList kept;
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part != QLatin1String("..")) {
            kept << part;
            continue;
        }
        if (kept.isEmpty())
            return {Leads::Outside, {}};
        kept.removeLast();
    }
    const QString &last = parts.last();
    if (kept.isEmpty() || last.isEmpty() || last == QLatin1String(".")
        || last == QLatin1String(".."))
        return {Leads::NoFile, {}};
    if (kept.size() > 1)
        return {Leads::InFolder, kept.last()};
    return {kept.first() == fullName ? Leads::Plain : Leads::ByPath, kept.first()};
}

// The lines that tell each file the pack names more than once, and the spellings it uses;
// *twiceNamed holds those files' names, case-folded.
QString namedTwice(const QList<Cabinet::Entry> &entries, QStringList *twiceNamed)
{
    QStringList names;
    QList<QStringList> spellings;
    for (const Cabinet::Entry &entry : entries) {
        const Resolved resolved = resolve(entry.fullName);
        if (resolved.leads != Resolved::Leads::Plain && resolved.leads != Resolved::Leads::ByPath)
            continue;
        const qsizetype seen = names.indexOf(resolved.name.toCaseFolded());
        if (seen < 0) {
            names << resolved.name.toCaseFolded();
            spellings.append({resolved.name, entry.fullName});
        } else {
            spellings[seen] << entry.fullName;
        }
    }
    QString twice;
    for (const QStringList &named : spellings) {
        const QStringList spelt = named.mid(1);
        if (spelt.size() < 2)
            continue;
        *twiceNamed << named.first().toCaseFolded();
        QStringList distinct = spelt;
        distinct.removeDuplicates();
        twice += QStringLiteral("The service pack names the file %1 %2%3.\n")
                     .arg(named.first(),
                          spelt.size() == 2 ? QStringLiteral("twice")
                                            : QStringLiteral("%1 times").arg(spelt.size()),
                          distinct.size() > 1
                              ? QStringLiteral(" (as %1)").arg(distinct.join(QStringLiteral(", ")))
                              : QString());
    }
    if (!twice.isEmpty())
        twice += QStringLiteral("It does not say which of them is meant, so it cannot be "
                                "installed.\n");
    return twice;
}

} // namespace

QString refusal(const QList<Cabinet::Entry> &entries)
{
    using Leads = Resolved::Leads;
    QStringList twiceNamed;
    const QString twice = namedTwice(entries, &twiceNamed);
    QString inFolders;
    QString otherwise;
    for (const Cabinet::Entry &entry : entries) {
        const Resolved resolved = resolve(entry.fullName);
        const QString shown = entry.fullName.isEmpty() ? QStringLiteral("\"\"") : entry.fullName;
        switch (resolved.leads) {
        case Leads::Plain:
            break;
        case Leads::InFolder:
            // A file in a folder of the pack would be unpacked into that folder, where its
            // length check does not find it: the pack's files are named as extracted with errors.
            inFolders += ServicePack::listLine(resolved.name);
            break;
        case Leads::Outside:
            otherwise += QStringLiteral("The service pack names %1, outside the program "
                                        "folder.\n")
                             .arg(shown);
            break;
        case Leads::NoFile:
            otherwise += QStringLiteral("The service pack holds %1, which names no file.\n")
                             .arg(shown);
            break;
        case Leads::ByPath:
            // Named twice, it is told among those.
            if (!twiceNamed.contains(resolved.name.toCaseFolded()))
                otherwise += QStringLiteral("The service pack names the file %1 by the path "
                                            "%2.\n")
                                 .arg(resolved.name, shown);
            break;
        }
    }
    QString text;
    if (!inFolders.isEmpty())
        text += QStringLiteral("The following file(s) extracted with errors \n") + inFolders
            + QStringLiteral("\nPlease try again.\n");
    text += twice;
    if (!otherwise.isEmpty())
        text += otherwise
            + QStringLiteral("The installer puts each file of a service pack at the top of the "
                             "program folder, by its plain name: this pack cannot be "
                             "installed.\n");
    return text;
}

} // namespace PackNames
