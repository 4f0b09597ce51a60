// Fuzz target of the rich-text reader: any bytes are read within the reader's bounds, and what
// the writer makes of the result is 7-bit rich text that reads again completely, to the same
// text, and to a document that the writer writes as the same text again. Built for libFuzzer with
// TAVREL_LIBFUZZER; the test of the reader runs the same check over mutated seeds.
#include "rtf_reader_fuzz.h"

#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

#include <QTextDocument>

const char *checkRtfReaderOnce(const QByteArray &input)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    RtfReader::read(input, document);

    const QString written = RtfWriter::write(document);
    for (const QChar c : written)
        if (c.unicode() >= 0x80)
            return "the writer wrote a character beyond 7 bits";
    if (!RtfReader::isRtf(written))
        return "the writer wrote no rich text";

    QTextDocument again;
    again.setUndoRedoEnabled(false);
    if (!RtfReader::read(written, again).complete)
        return "the writer's text went past the reader's bounds";
    if (again.toPlainText() != document.toPlainText())
        return "the written document reads back with another text";
    // From the first save on, a save and a load change nothing.
    if (RtfWriter::write(again) != written)
        return "the writer's text reads back to a document written otherwise";
    return nullptr;
}

#ifdef TAVREL_LIBFUZZER
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (const char *failure =
            checkRtfReaderOnce(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        std::fprintf(stderr, "rtf_reader_fuzz: %s\n", failure);
        std::abort();
    }
    return 0;
}

// The reader lays out QTextDocuments, which need a GUI application for their fonts.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int count = 1;
    static char name[] = "rtf_reader_fuzz";
    static char *args[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *application = new QGuiApplication(count, args);
    (void)application;
    return 0;
}
#endif
