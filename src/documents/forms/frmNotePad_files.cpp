// The document editor's commands that leave the editing box: a file into the text, the shown
// document into a file, printing and pictures.
#include "documents/forms/frmNotePad.h"

#include "documents/forms/document_printing.h"
#include "documents/machine_picture.h"
#include "documents/notepad_modes.h"
#include "documents/report_fill.h"
#include "documents/report_scratch.h"
#include "platform/sql/connection.h"
#include "platform/text/cp1252.h"
#include "platform/rtf/forms/rich_text_box.h"
#include "platform/system/program_folder.h"
#include "platform/windows/prompter.h"
#include "platform/rtf/rich_text_document.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace {

using ModShare::TranslateMessage;

// A file larger than this is no document to put into a note.
constexpr qint64 LargestOpenedFile = qint64(64) * 1024 * 1024;

// A text file's bytes as text: UTF-8 when they are valid UTF-8, else Windows-1252.
QString plainText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Cp1252::decode(bytes) : text;
}

} // namespace

void frmNotePad::OpenDocument()
{
    FileRequest request;
    request.title = QStringLiteral("Open Document...");
    request.filter = QStringLiteral("Rich or Text Files (*.rtf, *.txt)|*.rtf;*.txt");
    request.initialFolder = ProgramFolder::path();
    request.defaultExtension = QStringLiteral("RTF");
    request.fileMustExist = true;
    const std::optional<QString> path = prompter().openFile(request);
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > LargestOpenedFile)
        return;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return;
    // A rich-text file is read through the codec only: its fields and objects are never run.
    if (RtfReader::isRtf(bytes))
        rtfBoxNotes->setSelRTF(QString::fromLatin1(bytes));
    else
        rtfBoxNotes->setSelText(plainText(bytes));
    rtfBoxNotes->setFocus();
}

void frmNotePad::SaveDocumentAs()
{
    FileRequest request;
    request.title = TranslateMessage(QStringLiteral("Save As"), 179) + QStringLiteral("...");
    request.filter =
        TranslateMessage(QStringLiteral("Rich Text File"), 177) + QStringLiteral(" (*.rtf)|*.rtf");
    request.fileName = TranslateMessage(QStringLiteral("Machine notes"), 178);
    request.initialFolder = ProgramFolder::path();
    request.defaultExtension = QStringLiteral("RTF");
    request.overwritePrompt = true;
    const std::optional<QString> path = prompter().saveFile(request);
    if (!path)
        return;
    QString error;
    if (!(ShowAllNotes ? rtfBoxAll : rtfBoxNotes)->SaveFile(*path, &error))
        prompter().message(QStringLiteral("The document could not be saved as %1:\n%2")
                               .arg(QDir::toNativeSeparators(*path), error),
                           MsgButtons::OK, MsgIcon::Exclamation);
    rtfBoxNotes->setFocus();
}

void frmNotePad::PrintDocument(bool preview)
{
    QString text;
    switch (typeContents) {
    case Notepad::DatedNotes:
    case Notepad::AllNotes: text = (ShowAllNotes ? rtfBoxAll : rtfBoxNotes)->TextRTF(); break;
    case Notepad::Description:
    case Notepad::TemplateDescription: text = rtfBoxNotes->TextRTF(); break;
    case Notepad::ReportDesign:
    case Notepad::OptionsDesign: {
        // The design filled with the machine's data, in the scratch box: the editing box keeps
        // its design.
        RefreshEnabled = false;
        RichTextDocument &filled = frmReadOnly::RichTextBox1();
        filled.setText(QString());
        double noteDay = 0;
        Connection *connection = openMainConnection();
        const bool filledWhole = modDatabase::FillReportTemplate(
            connection, rtfBoxNotes->TextRTF(), filled, nrMach, noteDay);
        RefreshEnabled = true;
        // A design whose machine's data the database refused is not printed as its report; a
        // design without a machine (none chosen, or gone) prints with its placeholders empty.
        if (!filledWhole && connection && !connection->lastError().isEmpty()) {
            prompter().message(QStringLiteral("The report could not be made:\n%1")
                                   .arg(connection->lastError()),
                               MsgButtons::OK, MsgIcon::Exclamation);
            return;
        }
        text = filled.TextRTF();
        break;
    }
    default: break;
    }
    // The printed content follows a blank line, as the print preview puts it.
    RichTextDocument printed;
    printed.setText(QStringLiteral(" \n"));
    printed.setSelStart(printed.document().characterCount());
    printed.setSelRTF(text);
    if (hooks.print)
        hooks.print(printed.TextRTF(), preview);
    else
        DocumentPrinting::Print(printed.TextRTF(), preview, this);
}

void frmNotePad::InsertPicture()
{
    FileRequest request;
    request.title = TranslateMessage(QStringLiteral("Insert Picture"), 181);
    // PNG files, the pictures of today, are offered with the others.
    request.filter =
        QStringLiteral("(*.bmp,*.jpg,*.png,*.gif,*.wmf,*.rle,*.cur,*.ico)|*.bmp;*.jpg;*.png;*.gif;*.wmf;*.rle;*.cur;*.ico|"
                       " (*.bmp)|*.bmp| (*.jpg)|*.jpg| (*.gif)|*.gif| (*.wmf)|*.wmf| (*.rle)|*.rle|"
                       " (*.cur)|*.cur| (*.ico)|*.ico");
    request.initialFolder = ProgramFolder::path();
    request.fileMustExist = true;
    const std::optional<QString> path = prompter().openFile(request);
    if (!path)
        return;
    // The picture goes straight into the text: whatever the clipboard holds stays there.
    const QImage picture = modDatabase::LoadPictureScaled(*path);
    if (picture.isNull())
        return;
    rtfBoxNotes->setFocus();
    rtfBoxNotes->insertPicture(picture);
}
