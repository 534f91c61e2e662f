#pragma once
// The address book's state apart from its window: which record is on screen out of how many with
// that record as last read or stored, and the private page's password field, whether the page is
// open and the password held while it is. The window draws this into its controls and reads the
// user's edits back; the rules here need no widget.

#include "AddressRecord.h"
#include "HiddenPassword.h"

#include <QByteArray>
#include <QString>
#include <memory>

// The record on screen, 1 to count, and how many the book holds, never fewer than one.
class BookRecords {
public:
    int current() const { return current_; }
    int count() const { return count_; }
    // The record as ShowCurrentRecord last read it or SaveCurrentRecord last wrote it.
    const AddressRecord& record() const { return record_; }
    void Keep(const AddressRecord& record) { record_ = record; }

    // A file of that many bytes is opened: its first record is on screen.
    void Open(qint64 fileBytes);
    // The file has grown outside New (an import): the count is worked out from its length again.
    void Resize(qint64 fileBytes);

    bool AtFirst() const { return current_ == 1; }
    bool AtLast() const { return current_ == count_; }
    // New may add no record: the walks over all records count with a signed 16-bit counter, and a
    // book beyond that could not be opened again.
    bool Full() const { return count_ >= kMostRecords; }

    // Next and Previous; the book does not move past either end.
    void Next();
    void Previous();
    // To a record the book holds; false, and no move, for any other number.
    bool MoveTo(int record);
    // New: one blank record more at the end, and on screen.
    void Add();
    // Delete of the record on screen: one fewer, except that a book keeps its one (blank) record;
    // the record that followed takes the deleted one's number, the last gives way to the one before.
    void Remove();

    // " 3 /  10" for record 3 of 10.
    QString NumberText() const { return RecordNumberText(current_, count_); }

private:
    int current_ = 1;
    int count_ = 1;
    AddressRecord record_;
};

// The private page of Hidden.Dat: its password field as last read or written (a verifier, or the
// password in the clear in an older file; empty when no password has been chosen), whether the
// page is open, and the password typed at the right answer, held so that each save can seal the
// notes anew. The held password never leaves this object; it is wiped as it goes.
class PrivatePage {
public:
    PrivatePage();
    ~PrivatePage();
    PrivatePage(const PrivatePage&) = delete;
    PrivatePage& operator=(const PrivatePage&) = delete;

    // The field read from Hidden.Dat, blanks trimmed.
    void Read(const QString& passwordField);
    // Whether a password has been chosen.
    bool HasPassword() const { return !field_.isEmpty(); }
    // Whether the file keeps its notes sealed; an older file's are in the clear until its page opens.
    bool Sealed() const;

    // The user chooses a password (not empty): it is held for the save that follows. The typed
    // text is wiped.
    void Choose(QString& typed);
    // One of the tries: true when the typed text is the password, which is then held. The typed
    // text is wiped either way.
    bool Try(QString& typed);
    bool HoldsPassword() const { return bool(held_); }
    // Forgets the held password, wiping it.
    void Release() { held_.reset(); }

    bool IsOpen() const { return open_; }
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    // Whether a save writes anything: without the password no notes can be sealed, and the file
    // keeps what it holds.
    bool SaveWanted() const { return HoldsPassword(); }
    // Whether the password may go after a save: only the open page needs it for the next one.
    bool ReleaseAfterSave() const { return !open_; }

    // The whole record for the notes field (5000 bytes of the code page) sealed under the held
    // password with a fresh salt; it fails when there is no password held or the hash cannot be
    // worked out.
    Result<QByteArray> Seal(const QByteArray& notesField) const;
    // The sealed record reached the file: its verifier is the field from now on.
    void Written(const QByteArray& record);
    // The notes field as the user wrote it: sealed notes decrypted with the held password, an
    // older file's as they stand. It fails when sealed notes cannot be read (no password held, or
    // the hash cannot be worked out).
    Result<QByteArray> Unseal(const QByteArray& notesField) const;

private:
    void SetField(const QString& field);

    QString field_;
    std::unique_ptr<HeldPassword> held_;
    bool open_ = false;
};
