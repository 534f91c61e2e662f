#pragma once
// SHA-1 for the name-based UIDs the vCard export gives every card: tens of thousands of short
// inputs, where the processor's SHA instructions (x86-64) are several times faster than plain code.
// Plain code serves any other processor, with the same digest.

#include <QByteArrayView>
#include <QtGlobal>
#include <array>

class cSha1 {
public:
    using Digest = std::array<unsigned char, 20>;
    enum class Engine { Best, Plain };

    // Best takes the SHA instructions where the processor has them; Plain never does.
    explicit cSha1(Engine engine = Engine::Best);

    void Add(QByteArrayView bytes);
    // The digest of everything added since the last Finish (or since it was made); the hash then
    // starts afresh.
    Digest Finish();

    // Whether Best takes the SHA instructions on this processor.
    static bool HasInstructions();

private:
    using Blocks = void (*)(quint32* state, const unsigned char* data, qsizetype blocks);

    void Reset();

    Blocks blocks_;
    quint32 state_[5];
    unsigned char buffer_[64];
    qsizetype buffered_;
    quint64 length_;
};
