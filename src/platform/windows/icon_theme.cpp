/*
 * Sets the icon theme up once, on the first icon() call, then returns theme icons by name. Setup
 * adds the bundled and system icon folders that exist to the search paths and makes breeze the
 * fallback. It switches to breeze when no theme is named or the current one lacks the probe icon.
 */
#include "platform/windows/icon_theme.h"

#include "platform/system/program_folder.h"

#include <QDir>

namespace IconTheme {

namespace {

const QString Breeze = QStringLiteral("breeze");
// An icon every complete theme has; a theme without it cannot serve the commands.
const QString Probe = QStringLiteral("document-open");

void setUp()
{
    QStringList paths = QIcon::themeSearchPaths();
    const QString bundled = QDir(ProgramFolder::path()).filePath(QStringLiteral("icons"));
    for (const QString &path : {bundled, QStringLiteral("/usr/share/icons"),
                                QStringLiteral("/usr/local/share/icons")}) {
        if (!paths.contains(path) && QDir(path).exists())
            paths << path;
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(Breeze);
    if (QIcon::themeName().isEmpty() || !QIcon::hasThemeIcon(Probe))
        QIcon::setThemeName(Breeze);
}

} // namespace

QIcon icon(const QString &name)
{
    // The comma expression runs setUp as a static initialiser, which the language runs once, even
    // when first calls come from several threads.
    static const bool ready = (setUp(), true);
    Q_UNUSED(ready);
    return QIcon::fromTheme(name);
}

} // namespace IconTheme
