#include "platform/foundation/Collation.h"

#include "platform/foundation/IcuText.h"
#include "platform/foundation/TextFolding.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace orvo::platform {
namespace {

// Building a collator loads the locale's rules, so each thread keeps one per locale and
// options; a thread never shares its collators, so their use needs no lock.
icu::Collator* cachedCollator(const Locale& locale, CollationOptions options) {
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::Collator>> cache;
    std::string key = locale.icuName().toStdString();
    key += options.caseInsensitive ? "/ci" : "/cs";
    if (auto found = cache.find(key); found != cache.end())
        return found->second.get();
    // The POSIX locale's rules order every capital before every small letter whatever the
    // strength ("Work" before "home"); a session under C or POSIX names no language, so the
    // root order, common to all languages, stands in for it.
    icu::Locale chosen(locale.icuName().constData());
    if (std::strcmp(chosen.getVariant(), "POSIX") == 0)
        chosen = icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(chosen, status));
    if (U_FAILURE(status) || !collator)
        return nullptr;
    // Secondary strength keeps accents apart and lets case go.
    collator->setStrength(options.caseInsensitive ? icu::Collator::SECONDARY
                                                  : icu::Collator::TERTIARY);
    collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    if (cache.size() >= 16)
        cache.clear();
    return cache.emplace(std::move(key), std::move(collator)).first->second.get();
}

template <typename Ordering> Ordering orderingOf(int sign) {
    if (sign < 0)
        return Ordering::less;
    if (sign > 0)
        return Ordering::greater;
    return Ordering::equivalent;
}

} // namespace

std::weak_ordering localizedCompare(const QString& a, const QString& b, const Locale& locale,
                                    CollationOptions options) {
    icu::Collator* collator = cachedCollator(locale, options);
    if (!collator)
        return codePointCompare(a, b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator->compare(aliasIcu(a), aliasIcu(b), status);
    if (U_FAILURE(status))
        return codePointCompare(a, b);
    return orderingOf<std::weak_ordering>(result);
}

std::strong_ordering codePointCompare(const QString& a, const QString& b) {
    const QString left = precomposed(a);
    const QString right = precomposed(b);
    return orderingOf<std::strong_ordering>(aliasIcu(left).compareCodePointOrder(aliasIcu(right)));
}

} // namespace orvo::platform
