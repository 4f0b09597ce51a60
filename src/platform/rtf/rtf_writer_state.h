// The working state of the RTF writer, shared by its files: the body being written and the
// font, colour and list tables that the header will carry.
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFrame;
class QTextImageFormat;
class QTextList;
class QTextTable;

class RtfWriterState {
public:
    explicit RtfWriterState(const QTextDocument &document);

    // The whole document: header and body.
    QString document();

private:
    // Body (rtf_writer.cpp).
    void frame(const QTextFrame *frame, bool inTable);
    // `firstInCell`: the block's character format is also its table cell's format, whose
    // background is the cell's fill, written with the cell.
    void block(const QTextBlock &block, bool inTable, bool lastInCell, bool firstInCell = false);
    void paragraphWords(const QTextBlock &block, bool inTable);
    QString charWords(const QTextCharFormat &format);
    void text(QStringView text);
    void word(const QString &controlWord);

    // Tables and pictures (rtf_writer_parts.cpp).
    void table(const QTextTable *table);
    void cellContent(const QTextFrame *cellFrame, int firstPosition, int lastPosition);
    // The picture's group, empty when its file is missing or no picture.
    QString picture(const QTextImageFormat &format) const;
    QString header() const;
    QString listTable() const;

    int fontIndex(const QString &family);
    int colourIndex(const QColor &colour);
    int listIndex(const QTextList *list);

    const QTextDocument &doc;
    QString defaultFamily;
    double defaultPointSize = 12;
    QString body;
    bool delimit = false;   // the last thing written is a control word

    QStringList fonts;
    QList<QColor> colours;
    QList<const QTextList *> lists;
};
