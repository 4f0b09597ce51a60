/*
 * Implements the RichText helpers: loading a whole document from RTF or plain text, inserting RTF,
 * plain text and pictures at a cursor, writing a selection as RTF, searching, clamped selection,
 * indents, bullets and reading the selection's shared formats. RTF is read into, or written from,
 * a separate SafeTextDocument with the target's font and indent settings. Picture resources are
 * carried between the two documents by name, since a fragment carries only the names.
 * SafeTextDocument loads nothing from outside, so only pictures added with addResource show.
 */
#include "platform/rtf/rich_text.h"

#include "platform/rtf/rtf_pictures.h"
#include "platform/rtf/rtf_writer.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QHash>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace RichText {

namespace {

// The picture resources a document's text shows, by name.
QStringList pictureNames(const QTextDocument &document)
{
    QStringList names;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Names come in order of first use, each once.
            if (format.isImageFormat() && !names.contains(format.toImageFormat().name()))
                names << format.toImageFormat().name();
        }
    return names;
}

void copyPictures(const QTextDocument &from, QTextDocument &to)
{
    for (const QString &name : pictureNames(from)) {
        const QUrl url(name);
        const QVariant picture = from.resource(QTextDocument::ImageResource, url);
        // A name with no resource behind it is skipped.
        if (picture.isValid())
            to.addResource(QTextDocument::ImageResource, url, picture);
    }
}

// Gives every picture that `from` shows to `to`, so that the text of `from` inserted there
// shows its pictures. A name that `to` already keeps for another picture is first changed in
// `from`, so that a picture never shows in place of another one.
void adoptPictures(QTextDocument &from, QTextDocument &to)
{
    QHash<QString, QString> renamed;
    for (const QString &name : pictureNames(from)) {
        const QVariant picture = from.resource(QTextDocument::ImageResource, QUrl(name));
        if (!picture.isValid())
            continue;
        QString free = name;
        // Tries the name, then "name-2", "name-3" and so on, until `to` keeps nothing under it or
        // already keeps this same picture, which is then shared. Example: if `to` keeps another
        // picture as "a", this one goes in as "a-2".
        for (int n = 2;; ++n) {
            const QVariant there = to.resource(QTextDocument::ImageResource, QUrl(free));
            if (!there.isValid() || there == picture)
                break;
            free = name + QLatin1Char('-') + QString::number(n);
        }
        to.addResource(QTextDocument::ImageResource, QUrl(free), picture);
        if (free != name)
            renamed.insert(name, free);
    }
    if (renamed.isEmpty())
        return;
    // Positions are collected first and changed afterwards, because setting a format while walking
    // the fragments would merge or split them under the iterator.
    QList<std::pair<int, QTextImageFormat>> pictures;
    for (QTextBlock b = from.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Every character of the fragment is taken, since neighbouring pictures with the same
            // format can share one fragment.
            if (f.charFormat().isImageFormat()
                && renamed.contains(f.charFormat().toImageFormat().name()))
                for (int at = f.position(); at < f.position() + f.length(); ++at)
                    pictures.append({at, f.charFormat().toImageFormat()});
        }
    for (auto &[position, format] : pictures) {
        format.setName(renamed.value(format.name()));
        QTextCursor one(&from);
        one.setPosition(position);
        one.setPosition(position + 1, QTextCursor::KeepAnchor);
        one.setCharFormat(format);
    }
}

// A document of the same settings as another one, for a part of it.
void likeDocument(const QTextDocument &model, QTextDocument &part)
{
    part.setDefaultFont(model.defaultFont());
    part.setIndentWidth(model.indentWidth());
    // Undo is off because the part is thrown away after a single read or write.
    part.setUndoRedoEnabled(false);
}

// The value a property has throughout the selection, nullopt when it differs; without a
// selection the value at the caret.
template <typename T, typename Read>
std::optional<T> sharedValue(const QTextCursor &cursor, Read read)
{
    if (!cursor.hasSelection())
        return read(cursor.charFormat());
    std::optional<T> value;
    const QTextDocument *doc = cursor.document();
    const int end = cursor.selectionEnd();
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid() && b.position() < end;
         b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Skips the fragments of the first and last blocks that lie outside the selection.
            if (f.position() + f.length() <= cursor.selectionStart() || f.position() >= end)
                continue;
            const T here = read(f.charFormat());
            // Stops at the first difference: a bold "ab" followed by a plain "c" gives nullopt for
            // bold.
            if (value && *value != here)
                return std::nullopt;
            value = here;
        }
    // When no fragment overlaps the selection, the format at the cursor is used.
    return value ? value : read(cursor.charFormat());
}

QList<QTextBlock> selectedBlocks(const QTextCursor &cursor)
{
    QList<QTextBlock> blocks;
    const QTextDocument *doc = cursor.document();
    // Every block from the selection's start to its end, both included; without a selection, the
    // caret's block only.
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        blocks.append(b);
        if (b == last)
            break;
    }
    return blocks;
}

} // namespace

SafeTextDocument::SafeTextDocument(QObject *parent) : QTextDocument(parent)
{
    setDefaultFont(RichText::defaultFont());
    setIndentWidth(24);   // 360 twips, as the RTF codec reads and writes lists
}

// An empty answer means a name with no added resource shows nothing: no file or address is opened
// for it.
QVariant SafeTextDocument::loadResource(int, const QUrl &) { return {}; }

QFont defaultFont() { return QFont(QStringLiteral("Arial"), 10); }

QString rtf(const QTextDocument &document) { return RtfWriter::write(document); }

RtfReadResult setRtf(QTextDocument &document, const QString &text)
{
    const bool undo = document.isUndoRedoEnabled();
    // Turning undo off clears the undo stack, so the loaded text cannot be undone and the history
    // starts afresh once undo is restored.
    document.setUndoRedoEnabled(false);
    RtfReadResult result;
    if (RtfReader::isRtf(text)) {
        result = RtfReader::read(text, document);
    } else {
        // Plain text replaces everything, and the result stays default because nothing was read as
        // RTF.
        document.clear();
        QTextCursor cursor(&document);
        insertPlainText(cursor, text);
    }
    document.setUndoRedoEnabled(undo);
    return result;
}

QString selectedRtf(const QTextCursor &cursor)
{
    SafeTextDocument part;
    likeDocument(*cursor.document(), part);
    // Inserting a fragment carries picture names but not their images, so the source's picture
    // resources are copied in next.
    QTextCursor(&part).insertFragment(cursor.selection());
    copyPictures(*cursor.document(), part);
    return RtfWriter::write(part);
}

RtfReadResult insertRtf(QTextCursor &cursor, const QString &text)
{
    if (!RtfReader::isRtf(text)) {
        insertPlainText(cursor, text);
        return {};
    }
    SafeTextDocument part;
    likeDocument(*cursor.document(), part);
    const RtfReadResult result = RtfReader::read(text, part);
    // Pictures are adopted before the fragment is taken, so the fragment carries any names that
    // were changed to avoid a clash in the target.
    adoptPictures(part, *cursor.document());
    // An empty document replaces the selection with nothing: inserting an empty fragment would
    // leave the selection standing.
    const QTextDocumentFragment fragment(&part);
    if (fragment.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertFragment(fragment);
    return result;
}

void insertPlainText(QTextCursor &cursor, const QString &text)
{
    QString normalised = text;
    // CRLF and lone CR line ends become \n: "a\r\nb\rc" gives "a\nb\nc".
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Empty text still deletes the selection, as insertText replaces it when there is text.
    if (normalised.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(normalised);
}

void insertPicture(QTextCursor &cursor, const QImage &picture)
{
    if (picture.isNull())
        return;
    // The image is brought to a 32-bit format and stored as PNG. The resource holds the PNG bytes,
    // and RtfPictures::resourceName derives its name from those bytes.
    const QImage canonical = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    canonical.save(&buffer, "PNG");
    const QString name = RtfPictures::resourceName(png);
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), png);
    QTextImageFormat format;
    format.setName(name);
    // The picture is shown at its own pixel size.
    format.setWidth(canonical.width());
    format.setHeight(canonical.height());
    cursor.insertImage(format);
}

void select(QTextCursor &cursor, int start, int length)
{
    // characterCount includes the final paragraph separator, which a cursor cannot select past.
    // For "abc" it is 4, so end is 3, and select(-5, 10) selects 0 to 3.
    const int end = std::max(0, cursor.document()->characterCount() - 1);
    const int from = std::clamp(start, 0, end);
    cursor.setPosition(from);
    // A negative length counts as 0.
    cursor.setPosition(std::clamp(from + std::max(length, 0), from, end), QTextCursor::KeepAnchor);
}

int find(QTextCursor &cursor, const QString &text, int start)
{
    if (text.isEmpty())
        return -1;
    // With no flags given, QTextDocument::find matches without regard to case. A negative start
    // counts as 0.
    const QTextCursor hit = cursor.document()->find(text, std::max(start, 0));
    if (hit.isNull())
        return -1;
    // The cursor is replaced only on a hit.
    cursor = hit;
    return hit.selectionStart();
}

void setLeftIndent(QTextCursor &cursor, double twips)
{
    QTextBlockFormat format;
    // 15 twips per pixel, so 720 twips give a 48-pixel margin. Merging keeps the blocks' other
    // properties.
    format.setLeftMargin(twips / 15.0);
    cursor.mergeBlockFormat(format);
}

void setRightIndent(QTextCursor &cursor, double twips)
{
    QTextBlockFormat format;
    format.setRightMargin(twips / 15.0);
    cursor.mergeBlockFormat(format);
}

SelectionFormat selectionFormat(const QTextCursor &cursor)
{
    SelectionFormat state;
    // Weights above Medium, such as DemiBold, count as bold.
    state.bold = sharedValue<bool>(cursor, [](const QTextCharFormat &f) { return f.fontWeight() > QFont::Medium; });
    state.italic = sharedValue<bool>(cursor, [](const QTextCharFormat &f) { return f.fontItalic(); });
    state.underline = sharedValue<bool>(cursor, [](const QTextCharFormat &f) { return f.fontUnderline(); });
    state.strikeOut = sharedValue<bool>(cursor, [](const QTextCharFormat &f) { return f.fontStrikeOut(); });
    const QFont fallback = cursor.document()->defaultFont();
    state.fontName = sharedValue<QString>(cursor, [&fallback](const QTextCharFormat &f) {
        // Text without its own family or size reports the document's default font.
        const QStringList families = f.fontFamilies().toStringList();
        return families.isEmpty() ? fallback.family() : families.first();
    });
    state.fontSize = sharedValue<double>(cursor, [&fallback](const QTextCharFormat &f) {
        return f.fontPointSize() > 0 ? f.fontPointSize() : fallback.pointSizeF();
    });
    // A foreground without a brush reports black.
    state.colour = sharedValue<QColor>(cursor, [](const QTextCharFormat &f) {
        return f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
    });
    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    std::optional<Qt::Alignment> alignment;
    bool mixed = false;
    // Bulleted only when every selected block is in a list. Alignment compares the horizontal bits
    // only and stays nullopt when the blocks differ.
    state.bulleted = !blocks.isEmpty();
    for (const QTextBlock &b : blocks) {
        const Qt::Alignment here = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (alignment && *alignment != here)
            mixed = true;
        alignment = here;
        if (!b.textList())
            state.bulleted = false;
    }
    if (!mixed)
        state.alignment = alignment;
    return state;
}

void setBullets(QTextCursor &cursor, bool on)
{
    if (on) {
        QTextListFormat format;
        // createList puts the selected blocks into one new disc list, one indent level in.
        format.setStyle(QTextListFormat::ListDisc);
        format.setIndent(1);
        cursor.createList(format);
        return;
    }
    // One edit block makes the whole removal a single undo step.
    cursor.beginEditBlock();
    for (const QTextBlock &b : selectedBlocks(cursor)) {
        if (QTextList *list = b.textList())
            list->remove(b);
        QTextCursor at(b);
        QTextBlockFormat format = b.blockFormat();
        // Both indents are reset so each paragraph returns to the margin once it leaves its list.
        format.setIndent(0);
        format.setTextIndent(0);
        at.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

} // namespace RichText
