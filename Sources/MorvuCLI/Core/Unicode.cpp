#include "MorvuCLI/Core/Unicode.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

namespace morvu::Unicode {

bool isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

std::size_t graphemeCount(std::string_view utf8) {
    if (isAscii(utf8) && utf8.find('\r') == std::string_view::npos) return utf8.size();
    // A break iterator is not safe to share between threads; keep one per thread.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getUS(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    if (!iterator) return static_cast<std::size_t>(text.countChar32());
    iterator->setText(text);
    std::size_t count = 0;
    iterator->first();
    while (iterator->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

} // namespace morvu::Unicode
