#pragma once
// The private page's record in Hidden.Dat and how its password is kept: the 25-byte Password
// field holds a verifier, never the password. A verifier is "~1" and 23 characters of URL-safe
// base64 carrying a random 64-bit salt and the first 72 bits of an Argon2id hash of the password's
// UTF-8 bytes. A field that is not a verifier was written in the clear by an older file; it is
// still accepted, and the book replaces it with a verifier after the right answer.

#include <QString>

inline constexpr int kHiddenWidths[] = {25, 5000};
inline constexpr int kHiddenRecordLength = 5025;

// A fresh verifier (new salt each time) for the password exactly as typed; empty when the hash
// cannot be worked out (the memory it needs is not to be had).
QString MakeVerifier(const QString& password);
// True when the field has the verifier's form.
bool IsVerifier(const QString& field);
// Whether the typed text is the password the field keeps: a verifier is only ever checked by
// hashing, so typing the stored string does not match; an older plain password is compared in
// constant time. An empty field matches nothing.
bool PasswordMatches(const QString& field, const QString& typed);
