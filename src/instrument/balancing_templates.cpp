/*
 * Finds the RTF template for each kind of balancing report. TemplateIn looks for the kind's file
 * name in a folder and falls back to the built-in default only when nothing exists at that path. A
 * path that exists but is not a file, is too large, cannot be opened or does not begin with
 * "{\rtf" gives an empty template and an error naming the path. UserTemplate applies TemplateIn to
 * the per-user data folder. The two defaults are raw string literals whose placeholders are the
 * names that OnePlaneValues and ThreePointValues fill.
 */
#include "instrument/balancing_templates.h"

#include "platform/system/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Balancing {

namespace {

// Both defaults: code page 1252, Arial, 10 pt body text; the title centred, bold, 16 pt and
// blue (colour 2); the subtitle centred and blue; headings underlined; every placeholder in
// bold italic, the labels in regular type; empty paragraphs between the groups.
constexpr char OnePlaneDefault[] = R"RTF({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fcharset0 Arial;}}
{\colortbl ;\red0\green0\blue0;\red0\green0\blue255;}
{\info{\title Balancing report}{\subject Single plane balancing}}
\margr4585\viewkind4\uc1
\pard\qc\cf2\b\f0\fs32 BALANCING REPORT\par
\b0\fs20 (Single plane balancing procedure)\par
\pard\cf0\par
Date: {\b\i <DataStamp>}\par
Balancing speed{\b\i : <Speed[0]>  <FreqUnit>}\par
\par
{\ul\b INITIAL RUN}\par
Initial Vibration: {\b\i <Amplitude[0]> <VibUnit>} at {\b\i <PhaseA[0]>}\par
Initial Unbalance: {\b\i <Mass[0]> }grams at  {\b\i <PhaseM[0]>}\par
\par
{\ul\b TRIAL RUN}\par
Trial weight:  {\b\i <Mass[1]> }grams at  {\b\i <PhaseM[1]>}\par
Vibration:     {\b\i <Amplitude[1]> <VibUnit>} at {\b\i <PhaseA[1]>}\par
\par
{\ul\b FINAL RESULTS}\par
Residual unbalane:  {\b\i <Mass[2]> }grams at  {\b\i <PhaseM[2]>}\par
Final vibration:        {\b\i <Amplitude[2]> <VibUnit>} at {\b\i <PhaseA[2]>}\par
Balancing improvement: {\b\i <Improvement>}\par
}
)RTF";

// This default has no <Mass[0]> placeholder, so FillTemplate passes over the <Mass[0]> pair that
// ThreePointValues gives.
constexpr char ThreePointDefault[] = R"RTF({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fcharset0 Arial;}}
{\colortbl ;\red0\green0\blue0;\red0\green0\blue255;}
{\info{\title Balancing report}{\subject 3-points balancing}}
\paperw11906\paperh16838\margr5243\viewkind4\uc1
\pard\qc\cf2\b\f0\fs32 BALANCING REPORT\par
\b0\fs20 (3-points balancing procedure)\par
\pard\cf0\par
Date: {\b\i <DataStamp>}\par
Balancing speed: {\b\i <Speed[0]>}  {\b\i <FreqUnit>}\par
\par
{\ul INITIAL RUN}\par
Initial Vibration{\b\i :     <Amplitude[0]> <VibUnit>}\par
\par
{\ul FIRST TRIAL RUN}\par
Trial weight:  {\b\i <Mass[1]>} grams\par
 Vibration:     {\b\i <Amplitude[1]> <VibUnit>}\par
\par
{\ul SECOND TRIAL RUN}\par
Trial weight:  {\b\i <Mass[2]>} grams\par
 Vibration:     {\b\i <Amplitude[2]> <VibUnit>}\par
\par
{\ul THIRD TRIAL RUN}\par
Trial weight:  {\b\i <Mass[3]>} grams\par
 Vibration:     {\b\i <Amplitude[3]> <VibUnit>}\par
\par
{\ul FINAL RESULTS}\par
Residual unbalane:  {\b\i <CorrectionMass>} grams at  {\b\i <Angle>}\par
Final vibration:        {\b\i <Amplitude[4]> <VibUnit>}\par
Balancing improvement: {\b\i <Improvement>}\par
}
)RTF";

} // namespace

QString TemplateFileName(Kind kind)
{
    return kind == Kind::OnePlane ? QStringLiteral("Bal1_REPORT.rtf") : QStringLiteral("Bal3_REPORT.rtf");
}

QByteArray DefaultTemplate(Kind kind)
{
    // The QByteArray takes the literal up to its terminating null; neither default holds one
    // earlier.
    return QByteArray(kind == Kind::OnePlane ? OnePlaneDefault : ThreePointDefault);
}

ReportTemplate TemplateIn(const QString &folder, Kind kind)
{
    const QString path = QDir(folder).filePath(TemplateFileName(kind));
    const QFileInfo info(path);
    // Only a missing path falls back to the default. Every other problem refuses the file instead
    // of quietly using the default.
    if (!info.exists())
        return {DefaultTemplate(kind), {}};
    // A refusal carries an empty rtf and the reason after the file's path in native separators.
    const auto refused = [&path](const QString &why) {
        return ReportTemplate{{}, QStringLiteral("The balancing report template %1 cannot be used: %2")
                                      .arg(QDir::toNativeSeparators(path), why)};
    };
    if (!info.isFile())
        return refused(QStringLiteral("it is not a file."));
    // The size test before opening refuses a large file without reading any of it.
    if (info.size() > MaxTemplateBytes)
        return refused(QStringLiteral("it is larger than %1 bytes.").arg(MaxTemplateBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString() + QStringLiteral("."));
    // One byte past the limit is read so that a file grown since the size test is still caught. A
    // 1048577-byte read shows more than the 1048576 allowed.
    QByteArray rtf = file.read(MaxTemplateBytes + 1);
    if (rtf.size() > MaxTemplateBytes)
        return refused(QStringLiteral("it is larger than %1 bytes.").arg(MaxTemplateBytes));
    // Only the opening "{\rtf" is checked; the rest is used as it is.
    if (!rtf.startsWith("{\\rtf"))
        return refused(QStringLiteral("it is not an RTF document."));
    return {rtf, {}};
}

ReportTemplate UserTemplate(Kind kind)
{
    return TemplateIn(ProgramFolder::userDataFolder(), kind);
}

} // namespace Balancing
