// Keeps the messages Qt writes (its warnings among them) while an instance lives, so that a test
// can tell what an action wrote to the log.
#pragma once

#include <QStringList>
#include <QtGlobal>

class LogCapture {
public:
    LogCapture() : previous(qInstallMessageHandler(&LogCapture::keep)) { lines().clear(); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The lines written since the instance was made.
    static QStringList &lines()
    {
        static QStringList kept;
        return kept;
    }

private:
    static void keep(QtMsgType, const QMessageLogContext &, const QString &text) { lines() << text; }
    QtMessageHandler previous;
};
