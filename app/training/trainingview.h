#pragma once

#include "progresspictures.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QPushButton;

namespace tutor {

class PassageField;
class PicturePanel;

// What the training shows in the display area, as plain figures and texts; the
// view only draws it.
struct TrainingScreen
{
    enum class Kind { Loading, Exercise, Summary, Progress, Passage };
    Kind kind = Kind::Loading;
    // Which exercise the foot's chooser shows: 0 the codes, 1 passages, 2 the timed test.
    int exercise = 0;

    // The exercise.
    QString character;
    QString reading; // Jyutping, and the grade where there is one
    QString typed;   // the keys typed so far
    bool wrong = false;
    QString code;            // the right code, once a key was wrong
    QString radicals;        // its radicals
    QString hint;            // the rule behind the slip; also for a screen reader
    QString previous;        // how the last character went
    QString status;          // what is drilled, how many are learnt, how the session goes
    QString notice;          // a sentence about the store, shown until training is left
    bool exchanging = false; // an export or import runs: its buttons wait

    // The summary.
    QString title;
    QStringList lines;
    QString next; // where to go next
    QString help; // the keys' help at the foot; empty for the codes' session

    // The progress: one of its pictures.
    std::shared_ptr<const ProgressFigures> progress;
    ProgressPage page = ProgressPage::Speed;
};

// The training's exercise over the display area: the character large, with its
// reading, the keys typed and, after a wrong key, the right code and the rule
// behind the slip; or the summary of a session. It takes the keys as keys: the
// input method is left out, so that whatever input method is active the letters
// typed arrive here. The two choosers at its foot pick what is drilled and the
// recall time aimed at. F2 (or its button) shows the learner's progress instead,
// a picture a page, turned with the arrow or page keys; at its foot the daily goal
// and the log's export and import.
class TrainingView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrainingView)

public:
    explicit TrainingView(QWidget *parent);

    void present(const TrainingScreen &screen);
    const TrainingScreen &screen() const { return m_screen; }

    // The choosers: texts and the item chosen.
    QComboBox &focusChooser() const { return *m_focus; }
    QComboBox &targetChooser() const { return *m_target; }
    QComboBox &goalChooser() const { return *m_goal; }
    QPushButton &progressButton() const { return *m_progressButton; }
    // The passages: which exercise, which passages, and the timed test's aim and rule.
    QComboBox &exerciseChooser() const { return *m_exercise; }
    QComboBox &passageChooser() const { return *m_passages; }
    QComboBox &aimChooser() const { return *m_aim; }
    QComboBox &deductionChooser() const { return *m_deduction; }
    // The passage and what is typed for it, where the learner's input method writes.
    PassageField &passageField() const { return *m_field; }

    // A conversion chart shown over the exercise ("Show_K"), until the next key;
    // an empty name takes it away.
    void showChart(const QString &name);
    QString chartShown() const;

    // What the last paint drew, in the view's coordinates: its own texts and the box
    // each took, the area of the picture shown (the progress's page or the chart;
    // empty for none) and the texts drawn inside the picture.
    const QList<DrawnText> &drawnTexts() const { return m_texts; }
    QRectF pictureArea() const;
    const QList<DrawnText> &pictureTexts() const { return m_pictureTexts; }

signals:
    void letterTyped(QChar letter);
    void leaveAsked();
    void goOnAsked();  // space or Enter on the summary
    void chartAsked(); // F1 after a slip of shape
    void focusChosen(int index);
    void targetChosen(int index);
    void progressAsked();     // F2: the progress, or back from it
    void pageAsked(int step); // on the progress: the next page (1) or the one before (-1)
    void goalChosen(int index);
    void exportAsked();
    void importAsked();
    void exerciseChosen(int index);
    void nextExerciseAsked(); // F3
    void passagesChosen(int index);
    void aimChosen(int index);
    void deductionChosen(int index);

protected:
    bool event(QEvent *event) override;
    // A chooser left with the focus passes the keys of a code (and Esc) to the exercise.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A press on the exercise is the exercise's: it does not go on to the window.
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void paintExercise(QPainter &p);
    void paintSummary(QPainter &p);
    void paintProgress(QPainter &p);
    void paintPassage(QPainter &p);
    // A text laid out in lines, and the height of each.
    struct Lines
    {
        QStringList lines;
        qreal height = 0;
        qreal total() const { return lines.size() * height; }
    };
    // Draws and lists a text; lines() draws a block from `top` down and returns the
    // bottom reached.
    void text(QPainter &p, const QRectF &box, int flags, const QString &s);
    qreal lines(QPainter &p, const Lines &block, qreal left, qreal top, qreal width);
    // The text in lines no wider than `width`, broken between phrases; in `most`
    // lines at most where that is not 0.
    Lines layOut(const QString &text, const QFont &font, qreal width, int most = 0);
    // The text in at most two lines of `width`, at 12 pixels, else at 11, else with its
    // middle given way; leaves the painter's font at the size chosen.
    Lines twoLines(QPainter &p, const QString &text, qreal width);
    // The band above the foot for the notice and the slip's line.
    QRectF passageBand(QPainter &p, Lines *lines);
    void placeFoot();
    void placeField();
    void reachTheWindowEdge();
    void forgetDrawn();
    QRect chartArea() const;

    TrainingScreen m_screen;
    QComboBox *m_focus = nullptr;
    QComboBox *m_target = nullptr;
    QComboBox *m_goal = nullptr;
    QPushButton *m_progressButton = nullptr;
    QComboBox *m_exercise = nullptr;
    QComboBox *m_passages = nullptr;
    QComboBox *m_aim = nullptr;
    QComboBox *m_deduction = nullptr;
    PassageField *m_field = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_import = nullptr;
    PicturePanel *m_chart = nullptr;
    QString m_chartName;
    QList<DrawnText> m_texts;
    QRectF m_picture;
    QList<DrawnText> m_pictureTexts;
    QHash<QString, Lines> m_laidOut;
};

} // namespace tutor
