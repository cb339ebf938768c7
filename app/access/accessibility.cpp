/*
 * Gives screen readers a view of the tutor's widgets through one accessibility factory that Qt
 * consults for each object. Picture panels get an interface whose name, description and shortcut
 * come from Descriptions, keyed by the panel's control; panels from A to Z are buttons whose press
 * action clicks the panel. The window gets a plain window interface. The announcer keeps the panel
 * last announced and raises events about it; its spoken text is built only when a screen reader
 * asks for its name.
 */
#include "accessibility.h"

#include "descriptions.h"
#include "picturepanel.h"

#include <QAccessibleWidget>

namespace tutor {

using namespace Qt::StringLiterals;

namespace {

bool isKey(Ctl c)
{
    // Compares positions in Ctl, so any control whose index lies between A's and Z's counts as a
    // key.
    return indexOf(c) >= indexOf(Ctl::A) && indexOf(c) <= indexOf(Ctl::Z);
}

// A picture panel as a screen reader sees it: a letter key is a button that can be
// pressed; every other panel is a picture with its name and description.
class PanelAccessible final : public QAccessibleWidget
{
public:
    PanelAccessible(PicturePanel *panel, Ctl control)
        : QAccessibleWidget(panel, isKey(control) ? QAccessible::Button : QAccessible::Graphic)
        , m_control(control)
    {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return Descriptions::instance().name(m_control);
        case QAccessible::Description: return Descriptions::instance().description(m_control);
        case QAccessible::Accelerator: return Descriptions::keyShortcut(m_control);
        // Roles not handled here keep the widget's own texts.
        default: return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override { return isKey(m_control) ? QStringList{pressAction()} : QStringList{}; }

    void doAction(const QString &action) override
    {
        if (isKey(m_control) && action == pressAction())
            static_cast<PicturePanel *>(widget())->click();
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (isKey(m_control) && action == pressAction())
            return {Descriptions::keyShortcut(m_control)};
        return {};
    }

private:
    Ctl m_control;
};

// What the announcer says: the panel's name, then what it shows.
class AnnouncerAccessible final : public QAccessibleWidget
{
public:
    explicit AnnouncerAccessible(Announcer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {}

    QString text(QAccessible::Text t) const override
    {
        const std::optional<Ctl> panel = static_cast<const Announcer *>(widget())->announced();
        if (t != QAccessible::Name || !panel)
            return QAccessibleWidget::text(t);
        const Descriptions &words = Descriptions::instance();
        const QString description = words.description(*panel);
        // With an empty description only the name is spoken; otherwise the name and description
        // are joined by the ideographic full stop.
        return description.isEmpty() ? words.name(*panel) : words.name(*panel) + u"。"_s + description;
    }
};

QAccessibleInterface *tutorAccessible(const QString &className, QObject *object)
{
    if (className == u"tutor::PicturePanel"_s) {
        auto *panel = static_cast<PicturePanel *>(object);
        if (const std::optional<Ctl> control = controlNamed(panel->objectName()))
            return new PanelAccessible(panel, *control);
        // A panel whose object name matches no control gets no interface from this factory.
        return nullptr;
    }
    if (className == u"tutor::Form1"_s)
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (className == u"tutor::Announcer"_s)
        return new AnnouncerAccessible(static_cast<Announcer *>(object));
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // A function-local static is initialised once, so calling this from more than one start path
    // still installs the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(tutorAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Zero size, no focus and no mouse events keep it out of layout and input.
    setGeometry(0, 0, 0, 0);
}

void Announcer::announce(Ctl panel)
{
    // Set before the events are sent, because the screen reader may ask for text() as it handles
    // them.
    m_panel = panel;
    // Both go nowhere unless a screen reader listens.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace tutor
