#pragma once

namespace orvo::app::EditorMetrics {

// Shared by every editor form so that icons, texts and dividers line up from row to row.
inline constexpr int iconColumn = 18;
inline constexpr int spacing = 8;
inline constexpr int rowPadding = 10;
inline constexpr int rowMinimumHeight = 34;
// Dividers start under the row text, not under the icon.
inline constexpr int dividerInset = rowPadding + iconColumn + spacing;
inline constexpr int sectionRadius = 8;
inline constexpr int fieldFontPixels = 13;
inline constexpr int notesHeight = 72;

} // namespace orvo::app::EditorMetrics
