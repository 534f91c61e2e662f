#pragma once
// The address book: one address record at a time from Records.Dat in a column of text boxes, the
// buttons that move through, add, delete and find records, a date alarm and a page of notes for
// every record, a private page of notes behind a password (Hidden.Dat), and the menus that lead
// to the other programs, the envelope print window and the phone dialer.

#include "AddressRecord.h"
#include "BookModel.h"
#include "calendar/cCalenda.h"
#include "exchange/BookExchange.h"
#include "shell/Form.h"
#include "shell/Frame.h"
#include "shell/Platform.h"
#include "shell/RecordFile.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class cImage;
class cPictureBox;

class FrmRizuzAzuz : public cForm {
    Q_OBJECT
public:
    explicit FrmRizuzAzuz(WindowHost& host);
    void Form_Load() override;

    // Writes the record on screen, as the welcome screen's Exit and the end of a session do; false
    // (the user told) when it could not be written.
    bool SaveCurrentRecord();
    // The six address boxes as they stand, which the print window asks for.
    AddressTexts ShownAddress() const;

    // ---- vCard files in (BookImport.cpp)
    // Imports the files into the book in one journaled append after the record on screen is
    // stored, tells the report in a box of the book's, then shows the first new record. The book
    // comes up first if it is hidden.
    void ImportContacts(const ImportFiles& files);
    // The same as the program ends: the report goes to standard error instead of a box, as the
    // end waits for no one. False when nothing could be added, after a box that says why.
    bool ImportContactsAtEnd(const ImportFiles& files);
    // Whether the book has been on show: the files the program was started with wait for that.
    bool cameUp() const { return cameUp_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // ---- address records
    void ShowCurrentRecord();
    void CmdNew_Click();
    void CmdNext_Click();
    void CmdPrevious_Click();
    void CmdDelete_Click();
    void CmdSearch_Click();

    // ---- date alarms and notes
    void SearchForDate();
    void Picture1_MouseDown(int Button, int Shift, double X, double Y);
    void CmdAlarm_Click();
    void CmdSet_Click();
    void CmdDeleteAlarm_Click();
    void Img1_Click();
    void Img2_Click();
    // GotFocus and LostFocus of TxtComments: the headers follow the page on show.
    void TxtComments_FocusChange();

    // ---- private notes
    bool SaveHidden();
    bool ShowHidden();
    void MnuSecret_Click();

    // ---- the window
    void PrintCurrentAddress();
    void CmdExit_Click();
    void MnuExit_Click();
    void MnuColours_Click();
    void MnuAbout_Click();
    void MnuPrint_Click();
    void MnuHelp_Click();
    void MnuPhone_Click();

    void BuildRecordControls();
    void BuildAlarmControls();
    void BuildSecretControls();
    void BuildWindowControls();
    void BuildMenus();
    // Dropped vCard files are imported, wherever on the window they fall.
    void AcceptVCardDrops();

    bool OpenRecords();
    bool OpenHidden();
    // Seals the private page under the held password and writes it to Hidden.Dat.
    bool WriteHidden();
    // Forgets the private page's password and notes once they are safe in the file.
    void ReleaseHidden();
    // The private page comes up over the lower boxes, or goes, with the button and label that
    // tell of it.
    void OpenPrivatePage();
    void ClosePrivatePage();
    // The six boxes below the last name, which the notes and private pages cover.
    void ShowAddressBoxes(bool show);
    // Hides a notes box; the focus it had goes to the last name.
    void HideNotesBox(QPlainTextEdit* box);
    // Where the focus goes after moving to another record: into the notes when they are open.
    void FocusAfterMove();
    // Tells the desktop of the alarm the start-up search found: the alarm sound and a notification.
    void AnnounceAlarm(const QString& notice);
    // The notification's action: the book comes to the front on the alarm's record.
    void ShowAlarmRecord();
    // The record as the boxes show it, as it would be stored.
    AddressRecord ShownRecord() const;
    // Stores the record on screen before cards are appended after the stored ones; a blank
    // record 1 of an empty book is left out, so that the cards start the book.
    bool StoreBeforeImport();
    // The record on screen stored, then the files' cards appended: the report.
    ImportReport AppendContacts(const ImportFiles& files);
    void TellImport(const ImportReport& report);
    void ShowFirstNew(const ImportReport& report);
    // Fills a notes box with stored notes and remembers them, for NotesForFile.
    static NotesAsRead ShowNotes(QPlainTextEdit* box, const QString& stored);

    // The frame that holds every control.
    cFrame* FrmBook;

    // The address boxes; the print window reads the first six as they stand.
    QLineEdit* TxtLastName;
    QLineEdit* TxtFirstname;
    QLineEdit* TxtAddress1;
    QLineEdit* TxtAddress2;
    QLineEdit* TxtState;
    QLineEdit* TxtZip;
    QLineEdit* TxtPhoneNumber;
    QLineEdit* TxtRecord;
    QPushButton* CmdNew;
    QPushButton* CmdNext;
    QPushButton* CmdPrevious;
    QPushButton* CmdDelete;
    QPushButton* CmdSearch;
    QLabel* Lbl1;
    QLabel* Lbl2;
    QLabel* Lbl3;
    QLabel* Lbl4;
    QLabel* Lbl5;
    QLabel* Lbl6;
    QLabel* Lbl7;

    // The calendar, the date texts and the notes page.
    QLabel* LblCalendar;
    cPictureBox* Picture1;
    QLabel* Label3;
    QLabel* LblDateRecord;
    QPushButton* CmdSet;
    QLabel* Label2;
    QLabel* LblDate;
    QLabel* LblSubHeader;
    QLabel* LblHeader;
    cImage* Image1;
    QPushButton* CmdAlarm;
    QPushButton* CmdDeleteAlarm;
    QPlainTextEdit* TxtComments;
    QLabel* Label1;
    cImage* Img1;
    cImage* Img2;

    // The private page. LblSecret keeps its place on the form but holds nothing: the password's
    // field lives in the page's model, never in a control.
    QPlainTextEdit* TxtSecret;
    QLabel* LblSecret;

    QPushButton* CmdExit;
    QFrame* Line1;
    QFrame* Line2;
    QFrame* Line3;

    QMenu* MnuFile;
    QAction* MnuClock;
    QAction* mnuLottery;
    QAction* MnuPlanner;
    QAction* MnuFinance;
    QAction* MnuGame;
    QAction* MnuS;
    QAction* MnuA;
    QAction* Mnu1; // spacer
    QAction* MnuExit;
    QAction* Mnu2; // spacer
    QMenu* MnuOptions;
    QAction* MnuSecret;
    QAction* MnuColours;
    QAction* MnuSep1;
    QAction* MnuAbout;
    QAction* Mnu3; // spacer
    QAction* MnuPrint;
    QAction* Mnu4; // spacer
    QAction* MnuHelp;
    QAction* Mnu0; // spacer
    QAction* MnuPhone;

    // The window's state.
    cRecordFile recordFile;
    const int recordLength = kAddressRecordLength;
    BookRecords records;
    cCalenda calendar;
    bool settingAlarm = false;
    // The record the start-up search found, and the notification that tells the desktop of it.
    int alarmRecord = 0;
    NotificationId alarmNotice = 0;
    cRecordFile hiddenFile;
    const int hiddenRecordLength = kHiddenRecordLength;
    PrivatePage secret;

    bool cameUp_ = false;
    NotesAsRead commentsRead_;
    NotesAsRead secretRead_;
};
