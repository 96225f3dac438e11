#pragma once

#include <QStringList>

namespace orvo::app {

// The localisations the application ships, the first being the one it falls back on.
QStringList applicationLocalizations();

// The application's localisations that the user's preferred languages ask for, best match
// first: for each preferred language, the localisation of the same tag, else one whose tag
// begins the language's ("zh-Hans" for "zh-Hans-CN"), else one of the same base language
// ("pt-BR" for "pt-PT"). When no language is matched, the fallback localisation alone.
QStringList preferredLocalizations();
QStringList preferredLocalizations(const QStringList& available,
                                   const QStringList& preferredLanguages);

} // namespace orvo::app
