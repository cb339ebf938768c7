#include "practicelookup.h"

#include "codelookup.h"
#include "keyframes.h"
#include "practicebox.h"

#include <QEvent>

namespace tutor {

using namespace Qt::StringLiterals;

PracticeLookup::PracticeLookup(PracticeBox &box, KeyFrames &frames)
    : QObject(&box)
    , m_box(box)
    , m_frames(frames)
{
    m_frames.setAccessibleName(u"速成碼"_s);
    // One change of the text sends all three.
    connect(&box, &QPlainTextEdit::cursorPositionChanged, this, &PracticeLookup::lookUpLater);
    connect(&box, &QPlainTextEdit::selectionChanged, this, &PracticeLookup::lookUpLater);
    connect(&box, &QPlainTextEdit::textChanged, this, &PracticeLookup::lookUpLater);
    box.installEventFilter(this);
    lookUp();
}

bool PracticeLookup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_box && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        lookUpLater();
    return false;
}

void PracticeLookup::lookUpLater()
{
    // Queued ahead of the paint that the change asked for, which Qt posts at a
    // lower priority.
    if (!std::exchange(m_pending, true))
        QMetaObject::invokeMethod(this, &PracticeLookup::lookUp, Qt::QueuedConnection);
}

void PracticeLookup::setPaused(bool paused)
{
    if (std::exchange(m_paused, paused) && !paused)
        lookUp();
}

void PracticeLookup::lookUp()
{
    m_pending = false;
    if (m_paused)
        return;
    ++m_lookups;
    std::optional<CodeShown> shown;
    if (!m_box.isHidden())
        if (const std::optional<char32_t> character = characterAtCursor(m_box.textCursor()))
            shown = codeOf(*character);
    const QString line = shown ? shown->line : QString();
    // Placed anew also where it reads the same: the text under it may have moved.
    m_box.setHint(line);
    if (m_box.accessibleDescription() != line) {
        m_box.setAccessibleDescription(line);
        m_frames.setAccessibleDescription(line);
    }
    const auto key = [](QChar letter) { return nth(Ctl::A, letter.unicode() - u'A'); };
    if (shown)
        m_frames.frame(key(shown->quick.front()),
                       shown->quick.size() > 1 ? std::optional(key(shown->quick.back())) : std::nullopt);
    else
        m_frames.frame(std::nullopt, std::nullopt);
}

} // namespace tutor
