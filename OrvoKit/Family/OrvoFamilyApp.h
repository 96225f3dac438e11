#pragma once

#include "OrvoKit/Foundation/RawValue.h"
#include "OrvoKit/Motion/OrvoRhythm.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvo::kit {

enum class OrvoFamilyPlatform {
    mac,    // the desktop edition, the one this kit runs beside
    iphone, // the phone edition
};

template <> struct RawValueTable<OrvoFamilyPlatform> {
    static constexpr std::array entries{
        RawEntry<OrvoFamilyPlatform>{OrvoFamilyPlatform::mac, u"mac"},
        RawEntry<OrvoFamilyPlatform>{OrvoFamilyPlatform::iphone, u"iphone"},
    };
};

// One product of the maker's family. Its `bundleID` is also the identifier of its desktop
// entry ("<bundleID>.desktop").
struct OrvoFamilyApp {
    QString id;
    QString bundleID;
    std::optional<QString> iphoneBundleID;
    std::vector<OrvoFamilyPlatform> platforms;
    OrvoRhythm rhythm = OrvoRhythm::crisp;

    bool runsOn(OrvoFamilyPlatform platform) const;

    friend bool operator==(const OrvoFamilyApp&, const OrvoFamilyApp&) = default;
};

} // namespace orvo::kit
