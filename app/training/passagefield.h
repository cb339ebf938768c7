#pragma once

#include "progresspictures.h"
#include "typing.h"

#include <QString>
#include <QWidget>

namespace tutor {

// The passage to type and, under each of its lines, what the learner typed for it:
// a field the learner's own input method writes into, with its pre-edit in place
// at the cursor and its candidates beside it. The passage's characters typed right
// turn grey, a wrong one red with what was typed under it, a missed one red over an
// empty place; a character typed extra is a small red mark between two. The rows
// scroll to keep the cursor's in view. The timed test's marks "//" stand after the
// characters its pass lengths end at.
//
// It draws what the model says and passes the input method's events on: the
// pre-edit and the commits (never key events), and Backspace where no pre-edit
// stands. Letters that arrive as keys mean no input method took them. Ctrl+C copies
// the passage, to print it and copy from paper as the test has it.
class PassageField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PassageField)

public:
    explicit PassageField(QWidget *parent);

    // The passage being typed; null for none. Drawn again with update().
    void show(const training::PassageTyping *typing, const QString &title, bool marks);
    // Where the next character goes, in the field's coordinates: the input method
    // puts its candidates by it.
    QRect cursorRect() const;
    // What the last paint drew, in the field's coordinates: the title, and each row
    // of the passage and of what was typed for it.
    const QList<DrawnText> &drawnTexts() const { return m_texts; }
    // The first row in view.
    int firstRow() const { return m_firstRow; }
    int cellsPerRow() const;

signals:
    void preeditChanged(const QString &preedit);
    void committed(const QString &text);
    void backspaced();
    // A letter came as a key: no input method is taking the keys.
    void keyWithoutInputMethod();

public:
    // What the input method asks of the field: where the cursor is, and that it takes input.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void inputMethodEvent(QInputMethodEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF cellRect(int place) const;
    qreal cell() const;
    qreal rowHeight() const;
    int rowsInView() const;
    void keepCursorInView();

    const training::PassageTyping *m_typing = nullptr;
    QString m_title;
    bool m_marks = false;
    int m_firstRow = 0;
    QList<DrawnText> m_texts;
};

} // namespace tutor
