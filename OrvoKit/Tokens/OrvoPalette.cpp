/*
 * Offers the palette's constants for lookup by name at run time, through one shared table.
 */
#include "OrvoKit/Tokens/OrvoPalette.h"

namespace orvo::kit {

const QHash<QString, quint32>& OrvoPalette::porNome() {
    // Built on the first call and kept, so the returned reference stays usable afterwards.
    // QHash::value() gives 0 for an unknown name, the same number as `painel`; contains() tells
    // the two apart.
    static const QHash<QString, quint32> byName{
        {QStringLiteral("azul"), azul},
        {QStringLiteral("azulPalido"), azulPalido},
        {QStringLiteral("azulClaro"), azulClaro},
        {QStringLiteral("azulFundo"), azulFundo},
        {QStringLiteral("vivo"), vivo},
        {QStringLiteral("vivoSobreBranco"), vivoSobreBranco},
        {QStringLiteral("negado"), negado},
        {QStringLiteral("alertaClaro"), alertaClaro},
        {QStringLiteral("alertaEscuro"), alertaEscuro},
        {QStringLiteral("painel"), painel},
        {QStringLiteral("superficie"), superficie},
        {QStringLiteral("superficieElevada"), superficieElevada},
        {QStringLiteral("tintaPainel"), tintaPainel},
        {QStringLiteral("mudoPainel"), mudoPainel},
        {QStringLiteral("detalhePainel"), detalhePainel},
        {QStringLiteral("marcadorPainel"), marcadorPainel},
    };
    return byName;
}

} // namespace orvo::kit
