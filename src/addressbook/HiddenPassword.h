#pragma once
// The private page's record in Hidden.Dat and how its password and notes are kept.
//
// The 25-byte Password field holds a verifier, never the password: a two-character marker and 23
// characters of URL-safe base64 carrying a random 64-bit salt and 72 bits drawn from an Argon2id
// hash of the password's UTF-8 bytes with that salt. The form the program writes, "~2", also seals
// the notes: from the same hash come a 256-bit key and a nonce, and the 5000-byte Notes field
// holds the blank-padded notes encrypted with them (XChaCha20), so the file keeps its layout. Each
// save draws a new salt, so no key is used twice.
//
// Older forms are still read: "~1", a verifier of the same layout beside notes in the clear, and
// a password in the clear. They open the page with their password, and the next save writes "~2".

#include "shell/Result.h"

#include <QByteArray>
#include <QString>

inline constexpr int kHiddenWidths[] = {25, 5000};
inline constexpr int kHiddenRecordLength = 5025;
inline constexpr int kHiddenPasswordWidth = 25;
inline constexpr int kHiddenNotesWidth = 5000;

// The password typed at the right answer, held while the private page is open so that each save
// can seal the notes with a fresh salt. It lives in memory of its own that is kept out of swap and
// wiped when it goes.
class HeldPassword {
public:
    explicit HeldPassword(const QString& typed);
    ~HeldPassword();
    HeldPassword(const HeldPassword&) = delete;
    HeldPassword& operator=(const HeldPassword&) = delete;

private:
    friend struct HeldPasswordAccess;
    unsigned char* bytes_ = nullptr;
    size_t size_ = 0;
};

// Overwrites the text's characters, for a password that is no longer needed.
void WipeText(QString& text);

// True when the field has the form of a verifier, "~1" or "~2".
bool IsVerifier(const QString& field);
// True when the field is a "~2" verifier, whose notes are sealed.
bool IsSealed(const QString& field);
// Whether the typed text is the password the field keeps: a verifier is only ever checked by
// hashing, so typing the stored string does not match; an older plain password is compared in
// constant time. An empty field matches nothing.
bool PasswordMatches(const QString& field, const QString& typed);

// The record for the notes field (5000 bytes of the code page, blank-padded) sealed under the
// password with a fresh salt: the "~2" verifier, then the encrypted notes. It fails when the hash
// cannot be worked out (the memory it needs is not to be had).
Result<QByteArray> SealHidden(const HeldPassword& password, const QByteArray& notesField);
// The notes field as the user wrote it: a sealed one decrypted with the password (which the
// verifier accepted), any other as it stands. It fails when the hash cannot be worked out.
Result<QByteArray> UnsealNotes(const QString& field, const HeldPassword& password, const QByteArray& notesField);

// The older "~1" verifier of the password, which the program reads but no longer writes; it fails
// when the hash cannot be worked out.
Result<QString> MakeVerifier(const QString& password);
