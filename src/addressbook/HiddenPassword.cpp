#include "HiddenPassword.h"

#include <QByteArray>
#include <array>
#include <cstring>
#include <sodium.h>

namespace {
const QByteArray kMarker = QByteArrayLiteral("~1");
constexpr size_t kSaltBytes = 8;
constexpr size_t kHashBytes = 9;
constexpr size_t kVerifierBytes = kSaltBytes + kHashBytes; // 136 bits: 23 base64 characters
constexpr int kVerifierLength = 25;
constexpr int kEncoding = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
// Argon2id wants 16 bytes of salt; the stored 8 random bytes are completed with a fixed tail.
const QByteArray kSaltTail = QByteArrayLiteral("TolvaPIM");

void EnsureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        qFatal("the cryptography library cannot start");
}

using Verifier = std::array<unsigned char, kVerifierBytes>;

// The hash part for the salt, or false when the library cannot work (out of memory).
bool Hash(const QString& password, const unsigned char* salt, unsigned char* out)
{
    static_assert(kSaltBytes + 8 == crypto_pwhash_SALTBYTES);
    unsigned char fullSalt[crypto_pwhash_SALTBYTES];
    std::memcpy(fullSalt, salt, kSaltBytes);
    std::memcpy(fullSalt + kSaltBytes, kSaltTail.constData(), 8);
    unsigned char hash[crypto_pwhash_BYTES_MIN];
    const QByteArray utf8 = password.toUtf8();
    if (crypto_pwhash(hash, sizeof hash, utf8.constData(), size_t(utf8.size()), fullSalt,
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return false;
    std::memcpy(out, hash, kHashBytes);
    sodium_memzero(hash, sizeof hash);
    return true;
}

bool Decode(const QString& field, Verifier& out)
{
    const QByteArray bytes = field.toLatin1();
    if (field.size() != kVerifierLength || !bytes.startsWith(kMarker))
        return false;
    const QByteArray body = bytes.mid(kMarker.size());
    size_t length = 0;
    const char* end = nullptr;
    // The library refuses characters outside the alphabet and a last character with stray bits.
    return sodium_base642bin(out.data(), out.size(), body.constData(), size_t(body.size()), nullptr, &length, &end,
                             kEncoding) == 0 &&
           length == kVerifierBytes && end == body.constData() + body.size();
}

// Constant-time equality of two texts of any lengths: their digests are compared.
bool SameText(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    unsigned char dx[crypto_generichash_BYTES];
    unsigned char dy[crypto_generichash_BYTES];
    crypto_generichash(dx, sizeof dx, reinterpret_cast<const unsigned char*>(x.constData()), size_t(x.size()), nullptr, 0);
    crypto_generichash(dy, sizeof dy, reinterpret_cast<const unsigned char*>(y.constData()), size_t(y.size()), nullptr, 0);
    return sodium_memcmp(dx, dy, sizeof dx) == 0;
}
} // namespace

QString MakeVerifier(const QString& password)
{
    EnsureSodium();
    Verifier v{};
    randombytes_buf(v.data(), kSaltBytes);
    if (!Hash(password, v.data(), v.data() + kSaltBytes))
        return QString();
    char text[sodium_base64_ENCODED_LEN(kVerifierBytes, kEncoding)];
    sodium_bin2base64(text, sizeof text, v.data(), v.size(), kEncoding);
    return QString::fromLatin1(kMarker + QByteArray(text));
}

bool IsVerifier(const QString& field)
{
    EnsureSodium();
    Verifier v{};
    return Decode(field, v);
}

bool PasswordMatches(const QString& field, const QString& typed)
{
    EnsureSodium();
    if (field.isEmpty())
        return false;
    Verifier stored{};
    if (!Decode(field, stored))
        return SameText(field, typed);
    unsigned char hash[kHashBytes];
    if (!Hash(typed, stored.data(), hash))
        return false;
    return sodium_memcmp(hash, stored.data() + kSaltBytes, kHashBytes) == 0;
}
