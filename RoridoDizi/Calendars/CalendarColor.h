#pragma once

#include "RoridoDizi/Hashing.h"

#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <variant>

namespace orvo::core {

// A calendar's colour: explicit sRGB components, or one of the system's named colours, which
// have no fixed value of their own because they follow the desktop's appearance and accent.
// Turning it into something drawable is the interface layer's business.
class CalendarColor {
public:
    enum class Named {
        controlAccent,
        systemBlue,
        systemBrown,
        systemGray,
        systemGreen,
        systemOrange,
        systemPink,
        systemPurple,
        systemRed,
        systemTeal,
        systemYellow,
        black,
        blue,
        clear,
        cyan,
        green,
        purple,
        red,
        white,
        yellow,
    };
    static const std::array<Named, 20> allNamed;
    static QString rawValue(Named named);
    // Exactly the case names, case-sensitive.
    static std::optional<Named> namedFromRaw(const QString& rawValue);

    struct Srgb {
        double red = 0;
        double green = 0;
        double blue = 0;
        double alpha = 1;
        friend bool operator==(const Srgb&, const Srgb&) = default;
    };

    static CalendarColor srgb(double redPart, double greenPart, double bluePart, double alpha) {
        return CalendarColor(Srgb{redPart, greenPart, bluePart, alpha});
    }
    static CalendarColor named(Named name) { return CalendarColor(name); }

    // "#RRGGBB" or "RRGGBB", blanks (not line breaks) around it allowed; none otherwise.
    static std::optional<CalendarColor> fromHex(const QString& text);
    // "#RRGGBB" in upper case for an sRGB colour, alpha left out; none for a named colour.
    std::optional<QString> hex() const;
    // Components are rounded to the nearest 255th and clamped; a non-finite one counts as 0.
    static QString hex(double redPart, double greenPart, double bluePart);

    // The desktop's light or dark look, which named colours follow.
    enum class Appearance { light, dark };
    // A named colour's sRGB value in the given appearance, as the desktop draws it. The
    // accent is the user's choice, unknown here: its value is that of the default blue accent,
    // and views that know the real accent draw that instead.
    static Srgb namedValue(Named name, Appearance appearance);
    // The components of an sRGB colour, or the value of a named one in the appearance.
    Srgb resolved(Appearance appearance) const;

    bool isSrgb() const { return std::holds_alternative<Srgb>(value_); }
    std::optional<Srgb> srgbComponents() const;
    std::optional<Named> namedColor() const;

    // The colour wherever a source supplies none that can be used: #3499FF.
    static const CalendarColor fallback;
    static const CalendarColor controlAccent;
    static const CalendarColor systemBlue;
    static const CalendarColor systemBrown;
    static const CalendarColor systemGray;
    static const CalendarColor systemGreen;
    static const CalendarColor systemOrange;
    static const CalendarColor systemPink;
    static const CalendarColor systemPurple;
    static const CalendarColor systemRed;
    static const CalendarColor systemTeal;
    static const CalendarColor systemYellow;
    static const CalendarColor black;
    static const CalendarColor blue;
    static const CalendarColor clear;
    static const CalendarColor cyan;
    static const CalendarColor green;
    static const CalendarColor purple;
    static const CalendarColor red;
    static const CalendarColor white;
    static const CalendarColor yellow;

    // An sRGB colour never equals a named one, however alike they look.
    friend bool operator==(const CalendarColor&, const CalendarColor&) = default;
    std::size_t hashValue() const;

private:
    explicit CalendarColor(Srgb components) : value_(components) {}
    explicit CalendarColor(Named name) : value_(name) {}
    std::variant<Srgb, Named> value_;
};

inline const std::array<CalendarColor::Named, 20> CalendarColor::allNamed = {
    Named::controlAccent, Named::systemBlue,   Named::systemBrown,  Named::systemGray,
    Named::systemGreen,   Named::systemOrange, Named::systemPink,   Named::systemPurple,
    Named::systemRed,     Named::systemTeal,   Named::systemYellow, Named::black,
    Named::blue,          Named::clear,        Named::cyan,         Named::green,
    Named::purple,        Named::red,          Named::white,        Named::yellow,
};

inline const CalendarColor CalendarColor::fallback =
    CalendarColor::srgb(52.0 / 255.0, 0.6, 1.0, 1.0);
inline const CalendarColor CalendarColor::controlAccent = CalendarColor(Named::controlAccent);
inline const CalendarColor CalendarColor::systemBlue = CalendarColor(Named::systemBlue);
inline const CalendarColor CalendarColor::systemBrown = CalendarColor(Named::systemBrown);
inline const CalendarColor CalendarColor::systemGray = CalendarColor(Named::systemGray);
inline const CalendarColor CalendarColor::systemGreen = CalendarColor(Named::systemGreen);
inline const CalendarColor CalendarColor::systemOrange = CalendarColor(Named::systemOrange);
inline const CalendarColor CalendarColor::systemPink = CalendarColor(Named::systemPink);
inline const CalendarColor CalendarColor::systemPurple = CalendarColor(Named::systemPurple);
inline const CalendarColor CalendarColor::systemRed = CalendarColor(Named::systemRed);
inline const CalendarColor CalendarColor::systemTeal = CalendarColor(Named::systemTeal);
inline const CalendarColor CalendarColor::systemYellow = CalendarColor(Named::systemYellow);
inline const CalendarColor CalendarColor::black = CalendarColor(Named::black);
inline const CalendarColor CalendarColor::blue = CalendarColor(Named::blue);
inline const CalendarColor CalendarColor::clear = CalendarColor(Named::clear);
inline const CalendarColor CalendarColor::cyan = CalendarColor(Named::cyan);
inline const CalendarColor CalendarColor::green = CalendarColor(Named::green);
inline const CalendarColor CalendarColor::purple = CalendarColor(Named::purple);
inline const CalendarColor CalendarColor::red = CalendarColor(Named::red);
inline const CalendarColor CalendarColor::white = CalendarColor(Named::white);
inline const CalendarColor CalendarColor::yellow = CalendarColor(Named::yellow);

} // namespace orvo::core

template <> struct std::hash<orvo::core::CalendarColor> {
    std::size_t operator()(const orvo::core::CalendarColor& color) const noexcept {
        return color.hashValue();
    }
};
