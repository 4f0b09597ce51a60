// What the tests of report windows share: a registry holding a report design, and the files a
// report sent to the word processor would open.
#pragma once

#include "database/connection/registry_file.h"
#include "documents/report_designs.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/system/word_processor.h"
#include "shared/globals.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace ReportOutputs {

// Creates the registry in the test's program folder, opens it as SettingsDatabase and stores
// design `number` as `text`; the error, empty when done.
inline QString useDesign(int number, const QString &text)
{
    QString error;
    if (!modCreateDatabaseDAO::CreateRegistryFile(&error))
        return error.isEmpty() ? QStringLiteral("the registry could not be made") : error;
    globals().SettingsDatabase = RegistryFile::open(&error);
    if (!globals().SettingsDatabase)
        return error.isEmpty() ? QStringLiteral("the registry could not be opened") : error;
    RichTextDocument design;
    design.setText(text);
    modDatabaseDAO::SaveReportDesign(*globals().SettingsDatabase, number, design.TextRTF());
    return {};
}

// While it lives, the word processor opens nothing: the files it was asked to open are kept.
class WordOpens {
public:
    WordOpens()
    {
        WordProcessor::setOpener([this](const QUrl &url) {
            files.append(url.toLocalFile());
            return true;
        });
    }
    ~WordOpens() { WordProcessor::setOpener({}); }
    WordOpens(const WordOpens &) = delete;
    WordOpens &operator=(const WordOpens &) = delete;

    QStringList files;
};

} // namespace ReportOutputs
