#pragma once

#include <QCheckBox>

namespace tutor {

// A check box too narrow for its box and caption side by side: the box sits
// centred at the top and the caption centred below it. The whole face is the
// click surface, and the focus mark rings the whole face. A bold caption in a
// family without a bold face of its own is emboldened here, so that it is bold
// whatever the font engine makes of it.
class CompactCheckBox final : public QCheckBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompactCheckBox)

public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

// Whether the family that `font` resolves to has a bold face of its own.
bool hasBoldFace(const QFont &font);

} // namespace tutor
