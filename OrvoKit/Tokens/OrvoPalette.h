/*
 * Gathers the raw colour numbers that OrvoTheme turns into QColor values. They are plain
 * compile-time integers without opacity, and the lookup by name repeats them in a table of its
 * own, so a new constant has to be added there too.
 */
#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

namespace orvo::kit {

// The kit's named colour values, 0xRRGGBB in sRGB.
class OrvoPalette {
public:
    OrvoPalette() = delete;

    // OrvoTheme::accentHex and the factors in OrvoTheme::whiteToAccent repeat this value and must
    // change with it.
    static constexpr quint32 azul = 0x3499FF;
    static constexpr quint32 azulPalido = 0xCFE7FF;
    static constexpr quint32 azulClaro = 0x7FC2FF;
    static constexpr quint32 azulFundo = 0x1F6BD1;
    static constexpr quint32 vivo = 0x30D158;
    static constexpr quint32 vivoSobreBranco = 0x1E9E4F;
    static constexpr quint32 negado = 0xFF453A;
    // Used on light appearances, with `alertaEscuro` as its partner on dark ones.
    static constexpr quint32 alertaClaro = 0xD70015;
    static constexpr quint32 alertaEscuro = 0xFF6961;
    static constexpr quint32 painel = 0x000000;
    static constexpr quint32 superficie = 0x1E1E1E;
    static constexpr quint32 superficieElevada = 0x323232;
    static constexpr quint32 tintaPainel = 0xFFFFFF;
    static constexpr quint32 mudoPainel = 0x949494;
    static constexpr quint32 detalhePainel = 0xBDBDBD;
    static constexpr quint32 marcadorPainel = 0x2F2F2F;

    // Every value by its exact, case-sensitive name.
    static const QHash<QString, quint32>& porNome();
};

} // namespace orvo::kit
