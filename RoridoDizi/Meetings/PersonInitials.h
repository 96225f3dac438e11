#pragma once

#include <QString>

#include <optional>

namespace orvo::core {

// What an avatar without a photo shows: one or two initials, and a colour that stays the
// same for one person on every screen, run and machine. Pure functions; any thread.
class PersonInitials {
public:
    PersonInitials() = delete;

    // From the name when it is a name (not blank, no "@"), else from the address's local
    // part split at dots, underscores, hyphens and plus signs: the first characters of the
    // first and last words that begin with a letter or a number, upper-cased. "?" when no
    // such word is found.
    static QString initials(const std::optional<QString>& name,
                            const std::optional<QString>& email);

    // An index into a palette of `paletteCount` colours, from the 64-bit FNV-1a hash of the
    // lower-cased text's UTF-8; 0 when the palette is empty.
    static int colorIndex(const QString& text, int paletteCount);
};

} // namespace orvo::core
