// The two balancing report templates: the user's own (Bal1_REPORT.rtf, Bal3_REPORT.rtf in the
// per-user data folder) when there is one, else the default copy the program carries. Nothing
// is written: the program folder stays as installed.
#pragma once

#include "instrument/balancing_files.h"

#include <QByteArray>
#include <QString>

namespace Balancing {

// The file name of a kind's template.
QString TemplateFileName(Kind kind);
// The default template carried by the program (8-bit RTF).
QByteArray DefaultTemplate(Kind kind);

// A template as the reading uses it; `error` says why the user's file cannot serve (then
// `rtf` is empty).
struct ReportTemplate {
    QByteArray rtf;
    QString error;
};

// The largest template file read.
constexpr qint64 MaxTemplateBytes = 1024 * 1024;

// The template of a kind from `folder`: the file when it is there, else the default. A file
// that cannot be read, is too large, or is no RTF document gives an error naming it.
ReportTemplate TemplateIn(const QString &folder, Kind kind);
// The same from the per-user data folder.
ReportTemplate UserTemplate(Kind kind);

} // namespace Balancing
