// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "picturebox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

#include "assets/images.h"

namespace luokapo::platform {

namespace {

constexpr int kBorder = 2; // a sunken single border, two pixels deep

// To assistive technology every picture box is a push button: its name as
// set, enabled as on screen, the standard press action, and what its face
// shows as its description.
class AccessiblePictureBox final : public QAccessibleWidget {
public:
    explicit AccessiblePictureBox(PictureBox* box)
        : QAccessibleWidget(box, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return assets::faceDescription(box()->face());
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            box()->activate();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    PictureBox* box() const { return static_cast<PictureBox*>(widget()); }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(PictureBox::staticMetaObject.className()) && object->isWidgetType())
        return new AccessiblePictureBox(static_cast<PictureBox*>(object));
    return nullptr;
}

} // namespace

PictureBox::PictureBox(QSize client, QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setFixedSize(client + QSize(2 * kBorder, 2 * kBorder));
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(true);
    static const bool registered = (QAccessible::installFactory(accessibleFactory), true);
    Q_UNUSED(registered);
}

void PictureBox::makeButton(int up, int down, std::function<void()> command)
{
    connect(this, &PictureBox::mouseDown, this, [this, down](Qt::MouseButton) { setFace(down); });
    connect(this, &PictureBox::mouseUp, this, [this, up, command = std::move(command)](Qt::MouseButton) {
        setFace(up);
        command();
    });
}

void PictureBox::setFace(int number)
{
    if (number == face_)
        return;
    face_ = number;
    update(contentsRect());
    if (QAccessible::isActive()) {
        // A screen reader follows what the box shows.
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void PictureBox::setEnabledHoldingFocus(bool enabled)
{
    holdingFocus_ = !enabled;
    setEnabled(enabled);
    holdingFocus_ = false;
}

bool PictureBox::focusNextPrevChild(bool next)
{
    // Qt hands the focus on from a control being disabled by asking it for
    // the next one: held, it stays.
    return holdingFocus_ || QFrame::focusNextPrevChild(next);
}

void PictureBox::activate()
{
    if (!isEnabled() || !isVisible()) // out of the mouse's reach
        return;
    Q_EMIT mouseUp(Qt::LeftButton);
    if (isEnabled())
        Q_EMIT clicked(std::nullopt); // no mouse, no reaction time
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect client = contentsRect();
    p.setClipRect(client);
    p.drawPixmap(client.topLeft(), assets::face(face_, devicePixelRatioF()));
    paintedFace_ = face_;
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = timing::eventTime(*event);
    }
    event->accept();
    Q_EMIT mouseDown(event->button());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second press is a press like any other: no click is lost.
    mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const std::optional<timing::Stamp> press = pressedAt_;
    const bool click = event->button() == Qt::LeftButton && press && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        pressedAt_.reset();
    Q_EMIT mouseUp(event->button());
    if (click && isEnabled())
        Q_EMIT clicked(press);
}

} // namespace luokapo::platform
