// The printable document of a report: paragraphs in a font, size, colour and alignment, rich-text
// blocks, pictures and tables, in the order the report adds them, on a page of known size. The
// print preview shows it, the printer prints it, and it is exported as RTF or PDF.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

enum class ReportAlign { Left, Centre, Right };

// The alignment codes the report builders pass: 6 left, 7 centred, 8 and 2 right; any other
// code left.
ReportAlign reportAlignOfCode(int code);

// The font, size, colour and alignment of the text that follows.
struct ReportFont {
    QString name = QStringLiteral("Arial");
    double size = 10;
    QColor colour = Qt::black;
    ReportAlign align = ReportAlign::Left;
    bool operator==(const ReportFont &) const = default;
};

struct ReportParagraph {
    QString text;   // empty: an empty line
    ReportFont font;
    bool operator==(const ReportParagraph &) const = default;
};

// An RTF document, shown with its own formatting.
struct ReportRichText {
    QString rtf;
    bool operator==(const ReportRichText &) const = default;
};

// A picture shown at the given size (twips) at its place in the flow.
struct ReportPicture {
    QImage image;
    double widthTwips = 0;
    double heightTwips = 0;
    bool operator==(const ReportPicture &) const = default;
};

struct ReportCell {
    QString text;
    ReportAlign align = ReportAlign::Left;
    std::optional<QColor> colour;   // the cell's background
    bool operator==(const ReportCell &) const = default;
};

// A table: column widths in twips, a header row (none when `header` is empty), its shading,
// and the body rows, each with one cell per column. The table's text is in `font`.
struct ReportTable {
    QList<double> widths;
    QStringList header;
    std::optional<QColor> headerShade;
    QList<QList<ReportCell>> rows;
    ReportFont font;
    bool operator==(const ReportTable &) const = default;

    // Widths as the column format of the print control: the widths joined by "|"; a leading
    // "+" is allowed. Parts that are no number count as 0.
    static QList<double> widthsOfFormat(const QString &format);
    // Sets the number of body rows; new rows get empty cells.
    void setRowCount(int count);
    // The cell of body row `row` and column `column` (both from 0), made when missing.
    ReportCell &cell(int row, int column);
};

using ReportBlock = std::variant<ReportParagraph, ReportRichText, ReportPicture, ReportTable>;

class ReportDocument {
public:
    // The page in twips: A4 with one-inch margins until set otherwise.
    struct Page {
        double width = 11906;
        double height = 16838;
        double leftMargin = 1440;
        double rightMargin = 1440;
        double topMargin = 1440;
        double bottomMargin = 1440;
        bool operator==(const Page &) const = default;
    };

    const Page &page() const { return pageLayout; }
    void setPage(const Page &page) { pageLayout = page; }
    // Page width less both margins: the width the reports lay their tables out on.
    double printableWidth() const;

    // Starts an empty document; the font goes back to black 10-point Arial, left aligned.
    void StartDoc();
    // Completes the document. With an export file set, writes the document there as RTF;
    // false when that failed (the reason in lastError()).
    [[nodiscard]] bool EndDoc();
    bool isEnded() const { return ended; }
    QString lastError() const { return error; }

    // The file each completed document is written to; empty: none.
    QString exportFile() const { return exportPath; }
    void setExportFile(const QString &path) { exportPath = path; }

    // The font of what follows.
    ReportFont &font() { return current; }
    const ReportFont &font() const { return current; }
    void setTextAlign(int code) { current.align = reportAlignOfCode(code); }

    void addParagraph(const QString &text);
    void addRichText(const QString &rtf);
    void addPicture(const QImage &image, double widthTwips, double heightTwips);
    // Adds a table in the current font; returns it for its rows to be filled.
    ReportTable &addTable(const QList<double> &widths, const QStringList &header,
                          std::optional<QColor> headerShade = std::nullopt);

    const QList<ReportBlock> &blocks() const { return content; }
    // The plain text of every block, paragraphs and table rows on lines of their own and
    // cells separated by tabs: what a reader of the printed page sees.
    QString plainText() const;

private:
    Page pageLayout;
    QList<ReportBlock> content;
    ReportFont current;
    QString exportPath;
    QString error;
    bool ended = false;
};
