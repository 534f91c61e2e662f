/*
 * Implements the record position of BookRecords and the password handling of PrivatePage.
 * BookRecords keeps current_ within 1 to count_ after every change: Open starts at record 1,
 * Resize and Remove pull current_ down to the count, and MoveTo refuses any number outside the
 * range. PrivatePage wipes each text it is done with: the old field before a new one replaces it,
 * the typed text after Choose or Try, and the field on destruction.
 */
#include "BookModel.h"

#include <algorithm>

namespace {
Failure NoPasswordHeld() { return {QStringLiteral("no password is held")}; }
} // namespace

void BookRecords::Open(qint64 fileBytes)
{
    current_ = 1;
    count_ = RecordCountForLength(fileBytes);
}

void BookRecords::Resize(qint64 fileBytes)
{
    count_ = RecordCountForLength(fileBytes);
    // A shorter file moves the record on screen back to the new last one; a longer file leaves it
    // where it was.
    current_ = std::min(current_, count_);
}

void BookRecords::Next()
{
    if (!AtLast())
        ++current_;
}

void BookRecords::Previous()
{
    if (!AtFirst())
        --current_;
}

bool BookRecords::MoveTo(int record)
{
    if (record < 1 || record > count_)
        return false;
    current_ = record;
    return true;
}

void BookRecords::Add()
{
    ++count_;
    current_ = count_;
    record_ = AddressRecord();
}

void BookRecords::Remove()
{
    if (count_ > 1)
        --count_;
    // With one record the count stays 1; deleting record 5 of 5 leaves 4 records and current_
    // clamped to 4.
    current_ = std::min(current_, count_);
}

PrivatePage::PrivatePage() = default;

PrivatePage::~PrivatePage() { WipeText(field_); }

void PrivatePage::SetField(const QString& field)
{
    // An older file's field is the password itself.
    WipeText(field_);
    field_ = field;
}

void PrivatePage::Read(const QString& passwordField) { SetField(passwordField); }

bool PrivatePage::Sealed() const { return IsSealed(field_); }

void PrivatePage::Choose(QString& typed)
{
    held_ = std::make_unique<HeldPassword>(typed);
    WipeText(typed);
}

bool PrivatePage::Try(QString& typed)
{
    const bool right = PasswordMatches(field_, typed);
    // Only a right answer replaces the held password; a wrong one leaves whatever was held before.
    if (right)
        held_ = std::make_unique<HeldPassword>(typed);
    WipeText(typed);
    return right;
}

Result<QByteArray> PrivatePage::Seal(const QByteArray& notesField) const
{
    if (!held_)
        return NoPasswordHeld();
    return SealHidden(*held_, notesField);
}

void PrivatePage::Written(const QByteArray& record)
{
    // The verifier is the first kHiddenPasswordWidth bytes of the sealed record, read as Latin-1
    // and trimmed.
    SetField(QString::fromLatin1(record.left(kHiddenPasswordWidth)).trimmed());
}

Result<QByteArray> PrivatePage::Unseal(const QByteArray& notesField) const
{
    if (!Sealed())
        return notesField;
    if (!held_)
        return NoPasswordHeld();
    return UnsealNotes(field_, *held_, notesField);
}
