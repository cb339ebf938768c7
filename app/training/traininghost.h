#pragma once

// What the training needs of the window it is a mode of, and no more: the window
// itself (the exercise's parent, whose presses and focus it watches), whether the
// window is ready and in the state where the keyboard is in view, the area the
// exercise covers and where the focus goes back to.

#include <QRect>

class QWidget;

namespace tutor {

class TrainingHost
{
public:
    // The window the exercise lies over.
    virtual QWidget &hostWindow() = 0;
    // The window is built and can show the exercise.
    virtual bool readyForTraining() const = 0;
    // The practice state: the letter keyboard, which shows the feedback, is in view.
    virtual bool keyboardInView() const = 0;
    // The banner is in view: the practice state with no display panel over it.
    virtual bool bannerInView() const = 0;
    // The display area, which the exercise covers.
    virtual QRect exerciseArea() const = 0;
    // Where the focus goes when training ends and it had nowhere else to be.
    virtual QWidget *focusAfterTraining() const = 0;

protected:
    ~TrainingHost() = default;
};

} // namespace tutor
