#pragma once

#include <QString>

#include <optional>

class QTextCursor;

namespace tutor {

// The character a text cursor points at: the one just before it, or the one
// character selected. A variation selector after it belongs to it. None where
// that is not a whole character: at the start, after a line break, inside a
// surrogate pair, with more than one character selected. It reads at most a few
// characters of the document, however long the text.
std::optional<char32_t> characterAtCursor(const QTextCursor &cursor);

// A character's Quick code as the input methods take it, and the line that names it:
// the character, its code letters, their radicals, the dictionary's code where it is
// another, and the conversion charts that show it, with the code a chart teaches
// where it teaches another one:
//   "速 YL 卜中"
//   "怎 OP 人心 · 舊字典作 HP 竹心"
//   "井 TT 廿廿 · 轉換表 E K"
//   "彎 VN 女弓 · 轉換表 C E H X 作 FN"
//   "口 R 口 · 轉換表 K；K 另一寫法作 BM"
struct CodeShown
{
    QString quick;
    QString line;
};

// None for a character that has no code.
std::optional<CodeShown> codeOf(char32_t character);

} // namespace tutor
