// The address records: the record file, the two operations that move a record between the file
// and the screen, the record number display and the five record buttons.
#include "FrmRizuzAzuz.h"

#include "shell/Convert.h"
#include "shell/Platform.h"
#include "shell/Ui.h"
#include "shell/WindowHost.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Records.Dat is the file the book opens; Records.Tmp is only the name handed to
// DeleteRecordFromFile for a delete.
const QString kRecordsFile = QStringLiteral("Records.Dat");
const QString kRecordsTmp = QStringLiteral("Records.Tmp");

QFont BoxFont() { return MakeFont(QStringLiteral("Times New Roman"), 12, true); }
QFont ButtonFont() { return MakeFont(QStringLiteral("MS Sans Serif"), 9.75, true); }
} // namespace

void FrmRizuzAzuz::BuildRecordControls()
{
    TxtLastName = Named(NewTextBox(FrmBook, 1560, 1920, 3255, 405), "TxtLastName");
    TxtFirstname = Named(NewTextBox(FrmBook, 1560, 2400, 2415, 405), "TxtFirstname");
    TxtAddress1 = Named(NewTextBox(FrmBook, 1560, 2880, 4095, 405), "TxtAddress1");
    TxtAddress2 = Named(NewTextBox(FrmBook, 1560, 3360, 4095, 405), "TxtAddress2");
    TxtState = Named(NewTextBox(FrmBook, 1560, 3840, 1815, 405), "TxtState");
    TxtZip = Named(NewTextBox(FrmBook, 3840, 3840, 1695, 405), "TxtZip");
    TxtPhoneNumber = Named(NewTextBox(FrmBook, 1920, 4320, 2775, 405), "TxtPhoneNumber");
    TxtRecord = Named(NewTextBox(FrmBook, 4560, 960, 1215, 405), "TxtRecord");
    // TxtPhoneNumber is left out of this loop: it gets a font of its own below.
    for (QLineEdit* box : {TxtLastName, TxtFirstname, TxtAddress1, TxtAddress2, TxtState, TxtZip, TxtRecord})
        box->setFont(BoxFont());
    // The seven address boxes fill the record's first seven fields, in order.
    QLineEdit* const fields[] = {TxtLastName, TxtFirstname, TxtAddress1, TxtAddress2, TxtState, TxtZip, TxtPhoneNumber};
    // HoldToField takes each box's width from kAddressWidths at the same index, so the box list
    // and that table must stay in the same order.
    for (size_t i = 0; i < std::size(fields); ++i)
        HoldToField(fields[i], kAddressWidths[i]);
    TxtPhoneNumber->setFont(MakeFont(QStringLiteral("Times NR C20thC"), 12, true));
    // The record number is shown only; the book sets it after each open, move, new, delete or
    // import.
    TxtRecord->setReadOnly(true);

    // Each entry binds a button member by reference, so the loop fills CmdNew through CmdSearch in
    // place; the buttons stand in one column at left 6000, their tops 360 apart.
    const struct {
        QPushButton*& button;
        const char* name;
        const char* caption;
        int top;
        void (FrmRizuzAzuz::*click)();
    } buttons[] = {{CmdNew, "CmdNew", "&New", 240, &FrmRizuzAzuz::CmdNew_Click},
                   {CmdNext, "CmdNext", "Nex&t", 600, &FrmRizuzAzuz::CmdNext_Click},
                   {CmdPrevious, "CmdPrevious", "&Previous", 960, &FrmRizuzAzuz::CmdPrevious_Click},
                   {CmdDelete, "CmdDelete", "&Delete", 1320, &FrmRizuzAzuz::CmdDelete_Click},
                   {CmdSearch, "CmdSearch", "&Search", 1680, &FrmRizuzAzuz::CmdSearch_Click}};
    for (const auto& b : buttons) {
        b.button = Named(NewButton(FrmBook, QString::fromLatin1(b.caption), 6000, b.top, 1095, 255), b.name);
        b.button->setFont(ButtonFont());
        // The member pointer is captured by value, so each button calls its own handler and not
        // the last one in the table.
        connect(b.button, &QPushButton::clicked, this, [this, click = b.click] { (this->*click)(); });
    }

    // Each label stands to the left of the box it names, at the same top: Lbl6 "Zip:" starts at
    // 3360 and is 465 wide, ending at 3825, just before TxtZip at 3840.
    const struct {
        QLabel*& label;
        const char* name;
        const char* caption;
        int left, top, width, height;
    } labels[] = {{Lbl1, "Lbl1", "Last Name:", 240, 1920, 1380, 300},
                  {Lbl2, "Lbl2", "First Name:", 120, 2400, 1395, 300},
                  {Lbl3, "Lbl3", "Address1:", 360, 2880, 1215, 375},
                  {Lbl4, "Lbl4", "Address2:", 360, 3360, 1215, 375},
                  {Lbl5, "Lbl5", "County:", 600, 3840, 930, 300},
                  {Lbl6, "Lbl6", "Zip:", 3360, 3840, 465, 300},
                  {Lbl7, "Lbl7", "Phone Number:", 0, 4320, 1860, 300}};
    for (const auto& l : labels) {
        l.label = Named(NewLabel(FrmBook, QString::fromLatin1(l.caption), l.left, l.top, l.width, l.height), l.name);
        l.label->setWordWrap(true);
        l.label->setFont(MakeFont(QStringLiteral("MS Sans Serif"), 12, true));
    }
}

// Opens Records.Dat, checks that its size fits a book and shows its first record; on any failure
// it returns false before records is touched.
bool FrmRizuzAzuz::OpenRecords()
{
    // The notes in the records are private: a new file is the owner's alone.
    if (!host.OpenDataFile(recordFile, kRecordsFile, recordLength))
        return false;
    if (host.ended())
        return false; // an end request came while the box stood
    const qint64 size = recordFile.sizeInBytes();
    // A size FitsABook refuses goes with its reason to DataFileRefused, and the book does not open
    // the file.
    if (const Result<void> fits = FitsABook(size); !fits) {
        host.DataFileRefused(recordFile, fits.failure().text);
        return false;
    }
    records.Open(size);
    ShowCurrentRecord();
    return true;
}

void FrmRizuzAzuz::ShowCurrentRecord()
{
    const int current = records.current();
    // A failed read still decodes an empty buffer, so the boxes show a blank record and the
    // failure is reported afterwards.
    const Result<QByteArray> stored = recordFile.read(current);
    records.Keep(AddressRecord::Decode(stored.valueOr({})));
    if (!stored)
        host.DataReadFailed(recordFile, stored.failure());
    const AddressRecord& addressRecord = records.record();
    TxtLastName->setText(TrimBlanks(addressRecord.LastName));
    TxtFirstname->setText(TrimBlanks(addressRecord.FirstName));
    TxtAddress1->setText(TrimBlanks(addressRecord.Address1));
    TxtAddress2->setText(TrimBlanks(addressRecord.Address2));
    TxtState->setText(TrimBlanks(addressRecord.State));
    TxtZip->setText(TrimBlanks(addressRecord.Zip));
    TxtPhoneNumber->setText(TrimBlanks(addressRecord.PhoneNumber));
    // commentsRead_ keeps the stored notes beside what the box shows, for NotesForFile when the
    // record is saved.
    commentsRead_ = ShowNotes(TxtComments, TrimBlanks(addressRecord.Comments));
    LblDateRecord->setText(TrimBlanks(addressRecord.AlarmDate));
    TxtRecord->setText(records.NumberText());
}

bool FrmRizuzAzuz::SaveCurrentRecord()
{
    // A record that could not be read is shown blank: that is not written over what the file holds.
    if (!recordFile.wasRead(records.current()))
        return true;
    records.Keep(ShownRecord());
    // Callers go on with a move, a new record or an import only when this returns true.
    return host.WriteRecords(recordFile, records.current(), records.record().Encode()).ok();
}

AddressRecord FrmRizuzAzuz::ShownRecord() const
{
    // The fields follow AddressRecord's order: the seven address boxes, then the notes, then the
    // alarm date from its label.
    return {TxtLastName->text(),
            TxtFirstname->text(),
            TxtAddress1->text(),
            TxtAddress2->text(),
            TxtState->text(),
            TxtZip->text(),
            TxtPhoneNumber->text(),
            NotesForFile(TxtComments->toPlainText(), commentsRead_),
            LblDateRecord->text()};
}

NotesAsRead FrmRizuzAzuz::ShowNotes(QPlainTextEdit* box, const QString& stored)
{
    box->setPlainText(NotesForBox(stored));
    // The second part is read back from the box after setPlainText, rather than taken from
    // NotesForBox's result.
    return {stored, box->toPlainText()};
}

void FrmRizuzAzuz::FocusAfterMove()
{
    if (!TxtComments->isHidden())
        TxtComments->setFocus();
    else
        TxtLastName->setFocus();
}

void FrmRizuzAzuz::CmdNew_Click()
{
    // One more would make a book that no start could open again.
    if (records.Full()) {
        host.platform.messageBox({.title = QStringLiteral("Message!"),
                                  .text = QStringLiteral("The address book is full: it holds %1 records, as many as it "
                                                        "can. Delete one to make room for a new one.")
                                             .arg(kMostRecords),
                                 .icon = MsgIcon::Exclamation});
        return;
    }
    // A record that could not be saved stays on screen, so that what was typed is not lost.
    if (!SaveCurrentRecord())
        return;
    // The blank record is written at count + 1 before the count grows; a failed write leaves the
    // count and the record on screen as they were.
    if (!host.WriteRecords(recordFile, qint64(records.count()) + 1, AddressRecord().Encode()))
        return;
    records.Add();
    ShowCurrentRecord();
    TxtLastName->setFocus();
}

void FrmRizuzAzuz::CmdNext_Click()
{
    // At the last record nothing is saved or moved, but the focus and the print window below are
    // still updated.
    if (records.AtLast()) {
        host.platform.beep();
        host.platform.beep();
        host.platform.messageBox(
            {.title = QStringLiteral("Message!"), .text = QStringLiteral("End Of File!"), .icon = MsgIcon::Critical});
    } else {
        if (!SaveCurrentRecord())
            return;
        records.Next();
        ShowCurrentRecord();
    }
    FocusAfterMove();
    // Asking whether the print window is up creates it, hidden, when it does not exist yet.
    if (host.window(WindowKind::Print).isVisible()) {
        host.ClearPrint();
        // A print window on show follows the book to the record now on screen.
        PrintCurrentAddress();
    }
}

void FrmRizuzAzuz::CmdPrevious_Click()
{
    if (records.AtFirst()) {
        host.platform.beep();
        host.platform.beep();
        host.platform.messageBox({.title = QStringLiteral("Message!"),
                                  .text = QStringLiteral("Beginning Of File!"),
                                  .icon = MsgIcon::Exclamation});
    } else {
        if (!SaveCurrentRecord())
            return;
        records.Previous();
        ShowCurrentRecord();
    }
    FocusAfterMove();
}

void FrmRizuzAzuz::CmdDelete_Click()
{
    // A No leaves the file and the book as they were and only puts the focus back on the last
    // name.
    if (host.platform.messageBox({.text = QStringLiteral("Delete This Record?"), .buttons = MsgButtons::YesNo}) ==
        MsgResult::Yes) {
        // DeleteRecordFromFile gets the record count, the number of the record on screen and the
        // work file's name.
        if (const Result<void> deleted = DeleteRecordFromFile(recordFile, records.count(), records.current(), kRecordsTmp);
            !deleted) {
            // The old file is still in place and the book is as it was.
            host.platform.messageBox({.title = QStringLiteral("File Problem!"),
                                      .text = QStringLiteral("The record was not deleted: %1.\n"
                                                             "%2 is kept as it was.")
                                                  .arg(deleted.failure().text, kRecordsFile),
                                      .icon = MsgIcon::Critical});
        } else {
            // The shortened file is opened again before the count drops by one; if it cannot be,
            // the method returns at once.
            if (!host.OpenDataFile(recordFile, kRecordsFile, recordLength))
                return;
            // Remove follows the file: one record fewer and the number on screen clamped, so
            // deleting record 10 of 10 shows record 9.
            records.Remove();
            ShowCurrentRecord();
            if (!TxtComments->isHidden()) {
                TxtComments->setFocus();
                return;
            }
        }
    }
    TxtLastName->setFocus();
}

void FrmRizuzAzuz::CmdSearch_Click()
{
    const QString answer = host.platform.inputBox({.prompt = QStringLiteral("Input The Last Name Of The Person To Search For:"),
                                                   .title = QStringLiteral("Last Name Search!")});
    // An empty answer searches nothing and only moves the focus.
    if (!answer.isEmpty()) {
        // The answer is compared as typed, in capitals; the records as stored in the file.
        const QString upper = UpperCase(answer);
        // found is the number of a matching record, or 0 when no record matched.
        const int found = FindLastName(recordFile, records.count(), upper);
        // Read failures during the search are reported whether or not a match was found.
        if (const Result<void> read = recordFile.wasRead(1, records.count()); !read)
            host.DataReadFailed(recordFile, read.failure());
        if (found) {
            // The book moves to the match only once the record on screen has been stored;
            // otherwise it stays where it was.
            if (SaveCurrentRecord()) {
                records.MoveTo(found);
                ShowCurrentRecord();
            }
        } else {
            host.platform.messageBox({.title = QStringLiteral("No Match !"),
                                      .text = QStringLiteral("Name ") + upper + QStringLiteral(" Not Found")});
        }
    }
    TxtLastName->setFocus();
}
