#pragma once

#include <QPlainTextEdit>

namespace tutor {

// The practice box: a plain text box that can show a hint, one short line in small
// grey letters at its right edge, drawn over its text and no part of it. The hint
// stands in the lower or else the upper right corner, where it covers no text and
// not the cursor; where text fills both corners, it keeps to the half that the
// cursor is not in, so that it never covers what is being typed. It is placed
// when it is set (set it again after the text or cursor changed), and when the
// box scrolls or changes size.
class PracticeBox final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PracticeBox)

public:
    explicit PracticeBox(QWidget *parent);

    void setHint(const QString &hint);
    const QString &hint() const { return m_hint; }
    // Where the hint stands, in the viewport's coordinates; empty without a hint.
    QRect hintRect() const { return m_hintRect; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;

private:
    void placeHint();
    // Where the lines of text in view lie in the viewport, and the cursor's line
    // (empty when it is out of view).
    struct InView
    {
        QList<QRect> lines;
        QRect cursor;
    };
    InView inView() const;

    QFont m_hintFont;
    QString m_hint;
    QSize m_hintSize; // of its text, with the padding
    QRect m_hintRect;
};

} // namespace tutor
