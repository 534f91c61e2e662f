// libwmf's side of the metafile player: the checks, then libwmf playing the records into SVG.

#include "MetafilePlayer.h"

#include "shell/Codepage.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>

namespace {
// libwmf takes all its memory from here. A metafile declares the sizes of its records and its
// bitmaps itself, so a damaged one could ask for gigabytes; past the budget the allocation
// fails, and libwmf reports that as an error instead of taking the memory.
class cBudget {
public:
    static constexpr size_t kBytes = 256 * 1024 * 1024;

    static void* Malloc(void* context, size_t size) { return static_cast<cBudget*>(context)->take(nullptr, size); }
    static void* Realloc(void* context, void* block, size_t size)
    {
        return static_cast<cBudget*>(context)->take(block, size);
    }
    static void Free(void* context, void* block) { static_cast<cBudget*>(context)->give(block); }

private:
    // Each block carries its size in front of it, so that a realloc or free can give it back.
    static constexpr size_t kFront = alignof(std::max_align_t);

    void* take(void* block, size_t size)
    {
        const size_t old = block ? sizeOf(block) : 0;
        if (size > kBytes || used_ - old + size > kBytes)
            return nullptr;
        void* front = std::realloc(block ? static_cast<char*>(block) - kFront : nullptr, kFront + size);
        if (!front)
            return nullptr;
        used_ = used_ - old + size;
        std::memcpy(front, &size, sizeof size);
        return static_cast<char*>(front) + kFront;
    }
    void give(void* block)
    {
        if (!block)
            return;
        used_ -= sizeOf(block);
        std::free(static_cast<char*>(block) - kFront);
    }
    static size_t sizeOf(void* block)
    {
        size_t size = 0;
        std::memcpy(&size, static_cast<char*>(block) - kFront, sizeof size);
        return size;
    }

    size_t used_ = 0;
};

struct ApiDeleter {
    void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};
using Api = std::unique_ptr<wmfAPI, ApiDeleter>;

// libwmf's SVG writer copies a text record's characters into the SVG as they are, so a text of
// "</text><image .../>" would become part of the picture's markup. Each text goes through here
// first: read in the Western code page, characters XML cannot hold left out, the markup
// characters escaped, and handed on in UTF-8.
void (*gWriteText)(wmfAPI*, wmfDrawText_t*) = nullptr;

QByteArray EscapedText(const char* text)
{
    QString characters = FromCp1252(QByteArrayView(text, qsizetype(std::strlen(text))));
    characters.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
    return characters.toHtmlEscaped().toUtf8();
}

void WriteEscapedText(wmfAPI* api, wmfDrawText_t* text)
{
    if (!text->str)
        return;
    QByteArray escaped = EscapedText(text->str);
    char* const original = text->str;
    text->str = escaped.data();
    gWriteText(api, text);
    text->str = original;
}

// The metafile played into SVG text; empty when libwmf finds it damaged.
QByteArray PlayToSvg(QByteArray bytes, cBudget& budget)
{
    wmfAPI_Options options{};
    options.context = &budget;
    options.malloc = &cBudget::Malloc;
    options.realloc = &cBudget::Realloc;
    options.free = &cBudget::Free;
    options.function = wmf_svg_function;
    // Errors come back as results; nothing is written to the terminal.
    const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI* created = nullptr;
    const wmf_error_t madeApi = wmf_api_create(&created, flags, &options);
    Api api(created); // destroyed also when creating it failed half way
    if (madeApi != wmf_E_None)
        return {};
    auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
    gWriteText = functions->draw_text;
    functions->draw_text = &WriteEscapedText;

    if (wmf_mem_open(api.get(), reinterpret_cast<unsigned char*>(bytes.data()), long(bytes.size())) != wmf_E_None)
        return {};
    // The picture is what the records draw, in points.
    wmfD_Rect box{};
    if (wmf_scan(api.get(), 0, &box) != wmf_E_None)
        return {};
    const double points = std::min(double(box.BR.x) - box.TL.x, double(box.BR.y) - box.TL.y);
    if (!(points > 0)) // also when not a number
        return {};
    const auto pixels = [](double extent) { return unsigned(std::clamp(extent * 96 / 72, 1.0, 1e6)); };
    const unsigned width = pixels(double(box.BR.x) - box.TL.x);
    const unsigned height = pixels(double(box.BR.y) - box.TL.y);

    wmf_svg_t* svg = WMF_SVG_GetData(api.get());
    svg->out = wmf_stream_create(api.get(), nullptr); // into memory
    if (!svg->out)
        return {};
    svg->bbox = box;
    svg->width = width;
    svg->height = height;
    svg->flags |= WMF_SVG_INLINE_IMAGES;
    const wmf_error_t played = wmf_play(api.get(), 0, &box);
    char* text = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api.get(), svg->out, &text, &length);
    if (played != wmf_E_None || !text)
        return {};
    return QByteArray(text, qsizetype(length)); // a copy: the text goes with the API
}

} // namespace

QByteArray MetafileSvg(const QByteArray& bytes)
{
    if (!MetafileSound(bytes))
        return {};
    cBudget budget;
    return PlayToSvg(bytes, budget);
}
