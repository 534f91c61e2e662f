/*
 * Checks passwords against the verifier kept in Hidden.Dat and seals or unseals the private notes
 * with libsodium. A verifier field is a two-character marker ("~1" for the older form with clear
 * notes, "~2" for the sealed form) followed by unpadded URL-safe base64 of 8 random salt bytes and
 * 9 hash bytes. In the sealed form one Argon2id hash of the password is split by the
 * key-derivation function into the verifier bytes, an XChaCha20 key and a nonce, and the stored
 * record is the verifier text followed by the XORed notes. The typed password lives in a
 * HeldPassword, whose bytes sit in sodium_malloc memory, and every entry point that uses the
 * library first calls EnsureSodium.
 */
#include "HiddenPassword.h"

#include <QByteArray>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <sodium.h>

namespace {
const QByteArray kClearNotesMarker = QByteArrayLiteral("~1");
const QByteArray kSealedMarker = QByteArrayLiteral("~2");
constexpr size_t kSaltBytes = 8;
constexpr size_t kHashBytes = 9;
constexpr size_t kVerifierBytes = kSaltBytes + kHashBytes; // 136 bits: 23 base64 characters
// The 2-character marker plus the 23 base64 characters of the 17 verifier bytes.
constexpr int kVerifierLength = 25;
constexpr int kEncoding = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
// Argon2id wants 16 bytes of salt; the stored 8 random bytes are completed with a fixed tail.
const QByteArray kSaltTail = QByteArrayLiteral("TolvaPIM");
// What the sealed form draws from its one hash, each for its own use.
constexpr char kSealContext[crypto_kdf_CONTEXTBYTES + 1] = "TolvaHid";
// Distinct subkey ids under one context give three unrelated outputs from the same master key.
enum SubKey : uint64_t { kVerifierKey = 1, kNotesKey = 2, kNotesNonce = 3 };

void EnsureSodium()
{
    // The static is set up once, so sodium_init runs only on the first call; it returns 0, or 1
    // when already started, and -1 on failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        qFatal("the cryptography library cannot start");
}

using Verifier = std::array<unsigned char, kVerifierBytes>;

// Argon2id of the password with the stored salt, `size` bytes of it; false when the library
// cannot work (out of memory).
bool Argon2(const unsigned char* password, size_t length, const unsigned char* salt, unsigned char* out, size_t size)
{
    // 8 stored bytes plus the 8-byte tail make the 16 bytes crypto_pwhash requires.
    static_assert(kSaltBytes + 8 == crypto_pwhash_SALTBYTES);
    unsigned char fullSalt[crypto_pwhash_SALTBYTES];
    std::memcpy(fullSalt, salt, kSaltBytes);
    std::memcpy(fullSalt + kSaltBytes, kSaltTail.constData(), 8);
    return crypto_pwhash(out, size, reinterpret_cast<const char*>(password), length, fullSalt,
                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// The older form: the first bytes of the hash itself.
bool ClearNotesHash(const QByteArray& utf8, const unsigned char* salt, unsigned char* out)
{
    // The hash is made at the library's minimum length, and only its first 9 bytes are kept as the
    // verifier.
    unsigned char hash[crypto_pwhash_BYTES_MIN];
    const bool ok = Argon2(reinterpret_cast<const unsigned char*>(utf8.constData()), size_t(utf8.size()), salt, hash,
                           sizeof hash);
    std::memcpy(out, hash, kHashBytes);
    sodium_memzero(hash, sizeof hash);
    return ok;
}

// The sealed form: one hash, from which the verifier bits, the notes key and the nonce are drawn
// apart, so that the stored verifier tells nothing of the key.
struct Sealing {
    unsigned char verifier[kHashBytes];
    unsigned char key[crypto_stream_xchacha20_KEYBYTES];
    unsigned char nonce[crypto_stream_xchacha20_NONCEBYTES];
};

// The derivations short-circuit: if Argon2 fails, no subkey is drawn and false is returned.
bool DeriveSealing(const unsigned char* password, size_t length, const unsigned char* salt, Sealing& out)
{
    unsigned char master[crypto_kdf_KEYBYTES];
    // The subkey is drawn at the minimum length and cut to 9 bytes, so the stored bytes share
    // nothing with the key or the nonce.
    unsigned char verifier[crypto_kdf_BYTES_MIN];
    const bool ok = Argon2(password, length, salt, master, sizeof master) &&
                    crypto_kdf_derive_from_key(verifier, sizeof verifier, kVerifierKey, kSealContext, master) == 0 &&
                    crypto_kdf_derive_from_key(out.key, sizeof out.key, kNotesKey, kSealContext, master) == 0 &&
                    crypto_kdf_derive_from_key(out.nonce, sizeof out.nonce, kNotesNonce, kSealContext, master) == 0;
    std::memcpy(out.verifier, verifier, kHashBytes);
    sodium_memzero(master, sizeof master);
    sodium_memzero(verifier, sizeof verifier);
    return ok;
}

// Accepts only exactly 25 characters that start with the marker; the 23 characters left must
// decode to exactly 17 bytes, and `end` must reach the last character, so trailing text is
// refused.
bool Decode(const QString& field, const QByteArray& marker, Verifier& out)
{
    const QByteArray bytes = field.toLatin1();
    if (field.size() != kVerifierLength || !bytes.startsWith(marker))
        return false;
    const QByteArray body = bytes.mid(marker.size());
    size_t length = 0;
    const char* end = nullptr;
    // The library refuses characters outside the alphabet and a last character with stray bits.
    return sodium_base642bin(out.data(), out.size(), body.constData(), size_t(body.size()), nullptr, &length, &end,
                             kEncoding) == 0 &&
           length == kVerifierBytes && end == body.constData() + body.size();
}

QByteArray Encode(const QByteArray& marker, const Verifier& v)
{
    // The encoded length includes the terminating zero, so `text` can be read as a C string below.
    char text[sodium_base64_ENCODED_LEN(kVerifierBytes, kEncoding)];
    sodium_bin2base64(text, sizeof text, v.data(), v.size(), kEncoding);
    return marker + QByteArray(text);
}

// Constant-time equality of two texts of any lengths: their digests are compared.
bool SameText(const QString& a, const QString& b)
{
    QByteArray x = a.toUtf8();
    QByteArray y = b.toUtf8();
    unsigned char dx[crypto_generichash_BYTES];
    unsigned char dy[crypto_generichash_BYTES];
    crypto_generichash(dx, sizeof dx, reinterpret_cast<const unsigned char*>(x.constData()), size_t(x.size()), nullptr, 0);
    crypto_generichash(dy, sizeof dy, reinterpret_cast<const unsigned char*>(y.constData()), size_t(y.size()), nullptr, 0);
    sodium_memzero(x.data(), size_t(x.size()));
    sodium_memzero(y.data(), size_t(y.size()));
    return sodium_memcmp(dx, dy, sizeof dx) == 0;
}

// A stream XOR is its own inverse, so the same call seals and unseals, and the output keeps the
// length of the notes field.
QByteArray Xor(const QByteArray& notes, const Sealing& s)
{
    QByteArray out(notes.size(), Qt::Uninitialized);
    crypto_stream_xchacha20_xor(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(notes.constData()), size_t(notes.size()), s.nonce,
                                s.key);
    return out;
}
} // namespace

// Lets the file-local helpers read the held bytes without handing them out through HeldPassword's
// public interface.
struct HeldPasswordAccess {
    static const unsigned char* bytes(const HeldPassword& p) { return p.bytes_; }
    static size_t size(const HeldPassword& p) { return p.size_; }
};

HeldPassword::HeldPassword(const QString& typed)
{
    EnsureSodium();
    QByteArray utf8 = typed.toUtf8();
    size_ = size_t(utf8.size());
    // An empty password still gets a one-byte allocation, so bytes_ is never null after
    // construction.
    bytes_ = static_cast<unsigned char*>(sodium_malloc(std::max<size_t>(size_, 1)));
    if (!bytes_)
        throw std::bad_alloc();
    std::memcpy(bytes_, utf8.constData(), size_);
    // The temporary UTF-8 copy is zeroed, leaving the guarded allocation as the only copy this
    // constructor made.
    sodium_memzero(utf8.data(), size_t(utf8.size()));
}

HeldPassword::~HeldPassword() { sodium_free(bytes_); } // wipes the memory before it goes

void WipeText(QString& text)
{
    // Zeroes every UTF-16 unit (size × 2 bytes) before the string is emptied.
    if (!text.isEmpty())
        sodium_memzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}

bool IsVerifier(const QString& field)
{
    EnsureSodium();
    Verifier v{};
    return Decode(field, kClearNotesMarker, v) || Decode(field, kSealedMarker, v);
}

bool IsSealed(const QString& field)
{
    EnsureSodium();
    Verifier v{};
    return Decode(field, kSealedMarker, v);
}

bool PasswordMatches(const QString& field, const QString& typed)
{
    EnsureSodium();
    // An empty field means no password has been chosen, so nothing typed matches.
    if (field.isEmpty())
        return false;
    Verifier stored{};
    // Sealed form: the hash is recomputed with the stored salt, and its 9 verifier bytes are
    // compared with those after the salt.
    if (Decode(field, kSealedMarker, stored)) {
        const HeldPassword password(typed);
        Sealing s{};
        const bool right = DeriveSealing(HeldPasswordAccess::bytes(password), HeldPasswordAccess::size(password),
                                         stored.data(), s) &&
                           sodium_memcmp(s.verifier, stored.data() + kSaltBytes, kHashBytes) == 0;
        sodium_memzero(&s, sizeof s);
        return right;
    }
    // Older form: the first 9 bytes of the Argon2 hash are compared directly.
    if (Decode(field, kClearNotesMarker, stored)) {
        QByteArray utf8 = typed.toUtf8();
        unsigned char hash[kHashBytes];
        const bool right = ClearNotesHash(utf8, stored.data(), hash) &&
                           sodium_memcmp(hash, stored.data() + kSaltBytes, kHashBytes) == 0;
        sodium_memzero(utf8.data(), size_t(utf8.size()));
        return right;
    }
    // A field in neither verifier form is compared with the typed text itself.
    return SameText(field, typed);
}

// The hash of a password needs much memory at once, which may not be to be had.
static Failure NoHash() { return {QStringLiteral("the password's hash cannot be worked out (not enough memory)"), ENOMEM}; }

// Returns the encoded verifier followed by the sealed notes; for a notes field of N bytes the
// record is 25 + N bytes long.
Result<QByteArray> SealHidden(const HeldPassword& password, const QByteArray& notesField)
{
    EnsureSodium();
    Verifier v{};
    // Each seal draws a new salt, so each save gets a new master key, and with it a new key and
    // nonce.
    randombytes_buf(v.data(), kSaltBytes);
    Sealing s{};
    if (!DeriveSealing(HeldPasswordAccess::bytes(password), HeldPasswordAccess::size(password), v.data(), s)) {
        sodium_memzero(&s, sizeof s);
        return NoHash();
    }
    std::memcpy(v.data() + kSaltBytes, s.verifier, kHashBytes);
    const QByteArray record = Encode(kSealedMarker, v) + Xor(notesField, s);
    sodium_memzero(&s, sizeof s);
    return record;
}

Result<QByteArray> UnsealNotes(const QString& field, const HeldPassword& password, const QByteArray& notesField)
{
    EnsureSodium();
    Verifier stored{};
    // A field that is not in the sealed form leaves the notes as stored, in the clear.
    if (!Decode(field, kSealedMarker, stored))
        return notesField;
    Sealing s{};
    if (!DeriveSealing(HeldPasswordAccess::bytes(password), HeldPasswordAccess::size(password), stored.data(), s)) {
        sodium_memzero(&s, sizeof s);
        return NoHash();
    }
    QByteArray notes = Xor(notesField, s);
    sodium_memzero(&s, sizeof s);
    return notes;
}

// Builds an older-form "~1" verifier: a new salt and the first 9 bytes of the password's hash, 25
// characters in all.
Result<QString> MakeVerifier(const QString& password)
{
    EnsureSodium();
    Verifier v{};
    randombytes_buf(v.data(), kSaltBytes);
    if (!ClearNotesHash(password.toUtf8(), v.data(), v.data() + kSaltBytes))
        return NoHash();
    return QString::fromLatin1(Encode(kClearNotesMarker, v));
}
