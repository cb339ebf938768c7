/*
 * Checks a TypedPassage before it may enter the learner's store, and rebuilds the committed text
 * from its characters. problemOf tests the fields in a fixed order and returns only the first
 * problem it meets. validName checks the passage's name and isText the shown text, while records'
 * rules cover the time range, the keys and the scalar values.
 */
#include "passagerecord.h"

#include "recordrules.h"

#include <algorithm>

namespace tutor::training {

namespace {

using records::isControl;
using records::isKey;
using records::isScalarValue;

bool validName(const QString &name)
{
    // The size counts UTF-16 units, all ASCII here: "N01" and "Wk5-2" pass, while "" and "N 01"
    // fail.
    return !name.isEmpty() && name.size() <= 16 && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
    });
}

// Text a line can carry: every surrogate in its pair, no control character.
bool isText(const QString &s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate()) {
            // A high surrogate at the end, or before anything but a low surrogate, is lone;
            // otherwise ++i skips its partner, so the low half is not then rejected as lone.
            if (i + 1 == s.size() || !s[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate() || isControl(c.unicode())) {
            return false;
        }
    }
    return true;
}

} // namespace

QString TypedPassage::typedText() const
{
    QString out;
    // One unit per character; characters past U+FFFF take two, and the string grows beyond the
    // reserve.
    out.reserve(qsizetype(typed.size()));
    for (const TypedCharacter &c : typed) {
        if (QChar::requiresSurrogates(c.character)) {
            out += QChar(QChar::highSurrogate(c.character));
            out += QChar(QChar::lowSurrogate(c.character));
        } else {
            out += QChar(char16_t(c.character));
        }
    }
    return out;
}

PassageProblem problemOf(const TypedPassage &p)
{
    if (!records::inRange(p.startedAt))
        return PassageProblem::TimeOutOfRange;
    if (!validName(p.passage))
        return PassageProblem::NameNotValid;
    if (p.shown.isEmpty())
        return PassageProblem::NothingShown;
    if (!isText(p.shown))
        return PassageProblem::ShownNotText;
    if (p.typed.empty())
        return PassageProblem::NothingTyped;
    if (!std::all_of(p.typed.begin(), p.typed.end(),
                     [](const TypedCharacter &c) { return isScalarValue(c.character) && !isControl(c.character); }))
        return PassageProblem::NotACharacter;
    // Covers removed, elapsed and each character's three times; startedAt has already passed its
    // range check.
    if (p.removed < 0 || p.elapsed < 0 || std::any_of(p.typed.begin(), p.typed.end(), [](const TypedCharacter &c) {
            return c.pause < 0 || c.composing < 0 || c.choosing < 0;
        }))
        return PassageProblem::TimeNegative;
    if (!std::all_of(p.typed.begin(), p.typed.end(),
                     [](const TypedCharacter &c) { return std::all_of(c.keys.begin(), c.keys.end(), isKey); }))
        return PassageProblem::KeyNotAToZ;
    // Deduction must lie in 0..9 and may be non-zero only with a test length; a test with
    // deduction 0 passes.
    if (p.testSeconds < 0 || p.deduction < 0 || p.deduction > 9 || (p.deduction != 0 && p.testSeconds == 0))
        return PassageProblem::TestNotValid;
    return PassageProblem::None;
}

} // namespace tutor::training
