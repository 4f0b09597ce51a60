// Whether a note text stands in a machine's note of a day already, as filing a record again
// after an import that stopped between its two commits asks it: the text's paragraphs, whole and
// in order, among the note's, whatever formatting the note carries.
#include "instrument/transfer_file_refiling.h"
#include "platform/rtf/rich_text_document.h"

#include <QTextCharFormat>
#include <gtest/gtest.h>

namespace {

// The note as the note store keeps it: the RTF of a document holding the plain text.
QString stored(const QString &plain)
{
    RichTextDocument document;
    document.setText(plain);
    return document.TextRTF();
}

// The same with every character bold, as a report appended as a document may leave it.
QString storedBold(const QString &plain)
{
    RichTextDocument document;
    document.setText(plain);
    QTextCursor all(&document.document());
    all.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    all.mergeCharFormat(bold);
    return document.TextRTF();
}

TEST(NoteHoldsText, TheTextsParagraphsWholeAndInOrder)
{
    const struct Case {
        const char *what;
        QString note;
        QString text;
        bool held;
    } cases[] = {
        {"the whole note", stored("loud"), "loud", true},
        {"the last paragraph", stored("checked\nloud"), "loud", true},
        {"a paragraph in the middle", stored("checked\nloud\nbelt replaced"), "loud", true},
        {"several paragraphs in order", stored("a\nbelt replaced\nbearing warm\nb"),
         "belt replaced\nbearing warm", true},
        {"with Windows line breaks", stored("a\nbelt replaced\nbearing warm"),
         "belt replaced\r\nbearing warm", true},
        {"in a formatted note", storedBold("checked\nloud"), "loud", true},
        {"in a note stored as plain text", "checked\nloud", "loud", true},
        {"with blanks as they stand", stored("checked\n  loud "), "  loud ", true},
        {"a part of a paragraph", stored("loud noise"), "loud", false},
        {"a paragraph and a part of the next", stored("belt replaced\nbearing warm today"),
         "belt replaced\nbearing warm", false},
        {"paragraphs in another order", stored("bearing warm\nbelt replaced"),
         "belt replaced\nbearing warm", false},
        {"in other letters' case", stored("Loud"), "loud", false},
        {"with other blanks", stored("loud"), "loud ", false},
        {"an empty note", stored(""), "loud", false},
        {"a blank text", stored("checked\n\n "), " ", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TransferImport::NoteHoldsText(c.note, c.text), c.held) << c.what;
}

} // namespace
