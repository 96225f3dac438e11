/*
 * Holds the captions in a constant table with one row per key and one column per language, and
 * hands them out as QString, either one language at a time or all three together. A key's numeric
 * value is its row index, so the order of the rows is what ties a text to its key. Placeholders
 * pass through untouched, and OrvoKitStrings fills them afterwards.
 */
#include "OrvoKit/Texts/OrvoKitText.h"

#include <array>
#include <cstddef>

namespace orvo::kit {

namespace {

// Pointers to string literals, which live as long as the program. This lets the table be
// constexpr, with a QString built on request.
struct Row {
    const char16_t* pt;
    const char16_t* en;
    const char16_t* es;
};

// In the order of OrvoKitText. The host in `updatesDetail` is OrvoSite::host().
constexpr std::array<Row, 30> rows{{
    {u"Ajustes…", u"Settings…", u"Ajustes…"},
    {u"Procurar atualizações…", u"Check for Updates…", u"Buscar actualizaciones…"},
    {u"Sobre o %@", u"About %@", u"Acerca de %@"},
    {u"Encerrar %@", u"Quit %@", u"Salir de %@"},
    {u"Versão %@ · gratuito", u"Version %@ · free", u"Versión %@ · gratis"},
    {u"Atualizações", u"Updates", u"Actualizaciones"},
    {u"Pelo gerenciador de pacotes; novidades em mavelin.com.",
     u"Through your package manager; news at mavelin.com.",
     u"Mediante el gestor de paquetes; novedades en mavelin.com."},
    {u"Procurar atualizações", u"Check for Updates", u"Buscar actualizaciones"},
    {u"Links", u"Links", u"Enlaces"},
    {u"Site", u"Website", u"Sitio web"},
    {u"Suporte", u"Support", u"Soporte"},
    {u"Privacidade", u"Privacy", u"Privacidad"},
    {u"Termos de uso", u"Terms of Use", u"Términos de uso"},
    {u"Baseado em %@, © %@ %@, sob a licença MIT.", u"Based on %@, © %@ %@, under the MIT License.",
     u"Basado en %@, © %@ %@, bajo la licencia MIT."},
    {u"Desenvolvido por Mavelin (@mavelin).", u"Developed by Mavelin (@mavelin).",
     u"Desarrollado por Mavelin (@mavelin)."},
    {u"Avançar", u"Next", u"Siguiente"},
    {u"Voltar", u"Back", u"Atrás"},
    {u"Continuar", u"Continue", u"Continuar"},
    {u"Começar", u"Get Started", u"Empezar"},
    {u"Pular", u"Skip", u"Omitir"},
    {u"Configurar", u"Set Up", u"Configurar"},
    {u"Liberada", u"Granted", u"Concedido"},
    {u"Rever introdução", u"Show Introduction Again", u"Ver la introducción otra vez"},
    {u"Ajustes do %@", u"%@ Settings", u"Ajustes de %@"},
    {u"Aparência", u"Appearance", u"Apariencia"},
    {u"Claro", u"Light", u"Claro"},
    {u"Escuro", u"Dark", u"Oscuro"},
    {u"Automático", u"Auto", u"Automático"},
    {u"Mostrar o Orvito", u"Show Orvito", u"Mostrar a Orvito"},
    {u"O mascote da família Orvo aparece nas pausas, nunca no meio do trabalho.",
     u"The Orvo family mascot shows up in the pauses, never in the middle of your work.",
     u"La mascota de la familia Orvo aparece en las pausas, nunca en medio del trabajo."},
}};

// Compares the row count with the count of raw-value entries, so a text added on one side alone
// does not compile. It cannot see order: two swapped rows still compile and show each other's
// captions.
static_assert(rows.size() == RawValueTable<OrvoKitText>::entries.size());

// `settings` is 0 and `quit` is 3, so `quit` finds the fourth row, "Quit %@". A value cast from
// outside the enumeration makes at() throw std::out_of_range.
const Row& rowOf(OrvoKitText key) {
    return rows.at(static_cast<std::size_t>(key));
}

} // namespace

OrvoKitTextTable table(OrvoKitText key) {
    const Row& row = rowOf(key);
    return {QString::fromUtf16(row.pt), QString::fromUtf16(row.en), QString::fromUtf16(row.es)};
}

QString text(OrvoKitText key, OrvoLanguage language) {
    const Row& row = rowOf(key);
    switch (language) {
    case OrvoLanguage::pt:
        return QString::fromUtf16(row.pt);
    case OrvoLanguage::en:
        return QString::fromUtf16(row.en);
    case OrvoLanguage::es:
        return QString::fromUtf16(row.es);
    }
    // Reached when `language` holds none of the three enumerators, as after a cast from an
    // arbitrary integer. English is the answer then.
    return QString::fromUtf16(row.en);
}

} // namespace orvo::kit
