// Keeps the messages Qt writes (warnings among them) while an instance lives, so that a test can
// tell that an action made Qt complain.
#pragma once

#include <QStringList>
#include <QtGlobal>

class QtWarnings {
public:
    QtWarnings() : previous(qInstallMessageHandler(&QtWarnings::keep)) { seen().clear(); }
    ~QtWarnings() { qInstallMessageHandler(previous); }
    QtWarnings(const QtWarnings &) = delete;
    QtWarnings &operator=(const QtWarnings &) = delete;

    // The messages written since the instance was made.
    static QStringList &seen()
    {
        static QStringList kept;
        return kept;
    }

private:
    static void keep(QtMsgType, const QMessageLogContext &, const QString &text) { seen() << text; }
    QtMessageHandler previous;
};
