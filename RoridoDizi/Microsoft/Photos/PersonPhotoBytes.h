#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace orvo::core {

// The largest photo the core keeps or hands on; an avatar photo is a few kilobytes.
inline constexpr qsizetype kMaxPersonPhotoBytes = 4 * 1024 * 1024;

// Whether the bytes can be a photo worth decoding: not empty, within the size limit, and
// starting with the signature of JPEG, PNG, GIF, WebP or BMP. Decoding is left to the
// interface, which limits what it allocates; this keeps anything else from reaching it.
bool isPlausiblePersonPhoto(const QByteArray& bytes);

} // namespace orvo::core
