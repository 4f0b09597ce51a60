// Reads rich text (RTF) into the reader's document model: the state of each group, the
// destinations that hold text, tables of fonts, colours and lists, table rows and pictures.
#pragma once

#include "platform/rtf/rtf_model.h"
#include "platform/rtf/rtf_pictures.h"
#include "platform/rtf/rtf_tokenizer.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextOption>
#include <optional>

class RtfParser {
public:
    // Parses the whole input; `complete` tells whether everything was read within the bounds.
    static RtfModel::Document parse(QStringView input, bool *complete = nullptr);

private:
    // Where the text of a group goes.
    enum class Destination {
        Body, Skip, FontTable, ColorTable, ListTable, List, ListLevel, LevelText,
        ListOverrideTable, ListOverride, Picture, LegacyList, Upr, Object,
    };

    struct CharState {
        int font = -1;
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool hidden = false;
        int colour = 0;
        int background = 0;
        int vertical = 0;   // 1 superscript, 2 subscript
        bool operator==(const CharState &) const = default;
    };

    // The bullet or numbering of a paragraph in the old form ("\pn" groups).
    struct LegacyList {
        QTextListFormat::Style style = QTextListFormat::ListStyleUndefined;
        int level = 1;
        bool operator==(const LegacyList &) const = default;
    };

    struct ParaState {
        int align = 0;   // 0 left, 1 centre, 2 right, 3 justified
        int left = 0, right = 0, first = 0, before = 0, after = 0;   // twips
        int lineSpacing = 0;
        bool lineMultiple = false;
        QList<QTextOption::Tab> tabs;
        QTextOption::TabType nextTabType = QTextOption::LeftTab;
        bool pageBreakBefore = false;
        bool inTable = false;
        int listOverride = -1;   // "\ls"
        int listLevel = 0;       // "\ilvl"
        LegacyList legacy;
    };

    struct Group {
        Destination destination = Destination::Body;
        CharState ch;
        ParaState para;
        int unicodeSkip = 1;
        // An "\upr" group: the destination its "\ud" part continues.
        Destination uprOuter = Destination::Body;
        bool uprContainer = false;
    };

    struct Font {
        QString name;
        int codePage = 0;
        QByteArray nameBytes;   // bytes of the name not decoded yet
    };

    struct ListLevelDef {
        int numberFormat = 0;   // "\levelnfc": 0 decimal, 1 upper roman, 2 lower roman, 3 upper
                                // letter, 4 lower letter, 23 bullet, 255 none
        QString text;           // the level text: a length, then the characters
        int font = -1;
    };

    struct CellDef {
        int right = 0;
        bool mergeDownStart = false;
        bool mergedFromAbove = false;
        bool mergedFromLeft = false;
        int background = 0;   // "\clcbpat": the fill, an entry of the colour table
    };

    explicit RtfParser(QStringView input);
    void run();

    // Groups.
    void openGroup();
    void closeGroup();
    Group &top() { return groups.last(); }

    // Tokens by destination.
    void controlWord(QStringView word, bool hasParameter, int parameter);
    bool destinationWord(QStringView word, int parameter);
    bool characterWord(QStringView word, bool hasParameter, int parameter);
    bool paragraphWord(QStringView word, bool hasParameter, int parameter);
    bool tableWord(QStringView word, int parameter);
    bool specialCharacterWord(QStringView word, bool hasParameter, int parameter);
    void headerWord(QStringView word, int parameter);
    void controlSymbol(QChar symbol);
    void textToken(QStringView text);
    void hexByte(unsigned char byte);

    // Text.
    bool skippingForUnicode();
    void appendByte(unsigned char byte);
    void appendText(const QString &text);
    void flushBytes();
    int codePage() const;
    QTextCharFormat charFormat(const CharState &state) const;
    void addRun(const QString &text);
    void addPicture(const QString &name, const QSizeF &size);

    // Paragraphs and tables.
    void endParagraph();
    void endCell();
    void endRow();
    void closeTable();
    RtfModel::Paragraph takeParagraph();
    QTextBlockFormat blockFormat(const ParaState &para, int list) const;
    int listOf(const ParaState &para);

    // Tables of the header (rtf_parser_tables.cpp).
    void fontTableText(QStringView text);
    void fontTableByte(unsigned char byte);
    void fontNameCharacter(QChar c);
    void decodeFontName();
    void colorTableText(QStringView text);
    void listWord(QStringView word, bool hasParameter, int parameter);
    void levelText(const QString &text);
    std::optional<RtfModel::List> wordList(int override, int level) const;
    void closeListGroup(Destination destination);

    // Pictures (rtf_parser_pictures.cpp).
    void pictureWord(QStringView word, bool hasParameter, int parameter);
    void pictureText(QStringView text);
    void closePicture();

    RtfTokenizer tokens;
    bool truncated = false;
    QList<Group> groups;
    int skippedDepth = 0;          // groups open inside a group deeper than the bound
    bool ignorableNext = false;    // "\*" seen: an unknown destination is skipped
    int unicodeSkipLeft = 0;
    bool groupStartedHere = false; // no token yet in the group just opened
    bool documentOpened = false;   // "{\rtf" seen
    bool documentClosed = false;   // and its group closed: the rest is not read

    // Document settings.
    int documentCodePage = 1252;
    int defaultFont = -1;
    QHash<int, Font> fonts;
    int currentFont = -1;          // the font table entry being read
    QList<QColor> colours;         // invalid: the automatic colour
    QColor nextColour;
    bool colourHasComponents = false;
    int red = 0, green = 0, blue = 0;

    // Lists.
    QHash<int, QList<ListLevelDef>> listDefs;   // "\listid" -> levels
    QList<ListLevelDef> readingLevels;
    ListLevelDef readingLevel;
    int readingListId = 0;
    QHash<int, int> overrides;                 // "\ls" -> "\listid"
    int readingOverrideList = 0;
    int readingOverrideNumber = 0;
    QHash<qint64, int> wordLists;              // ("\ls", level) -> model list
    LegacyList readingLegacy;
    LegacyList previousLegacy;
    int previousLegacyList = -1;

    // Pictures.
    struct PictureState {
        QByteArray bytes;
        int nibble = -1;
        RtfPictures::Kind kind = RtfPictures::Kind::Unknown;
        int width = 0, height = 0, goalWidth = 0, goalHeight = 0;
        int scaleX = 100, scaleY = 100;
        bool tooLarge = false;
    } picture;
    qsizetype pictureBytesTotal = 0;

    // The text being read.
    QByteArray pendingBytes;
    RtfModel::Paragraph paragraph;
    CharState lastRunState;
    bool haveLastRun = false;

    // The table being read.
    std::optional<RtfModel::Table> table;
    QList<CellDef> rowDefs;
    CellDef nextCell;
    int rowLeft = 0;
    QList<RtfModel::Cell> rowCells;
    RtfModel::Cell cell;

    RtfModel::Document document;
};
