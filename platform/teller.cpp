// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "teller.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace luokapo::platform {

namespace {

class AccessibleTeller final : public QAccessibleWidget {
public:
    explicit AccessibleTeller(Teller* teller)
        : QAccessibleWidget(teller, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<Teller*>(widget())->told() : QString();
    }
};

QAccessibleInterface* tellerFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(Teller::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleTeller(static_cast<Teller*>(object));
    return nullptr;
}

} // namespace

Teller::Teller(QWidget* parent)
    : QWidget(parent)
{
    static const bool registered = (QAccessible::installFactory(tellerFactory), true);
    Q_UNUSED(registered);
    setObjectName(QStringLiteral("teller"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(0, 0);
    hide(); // and kept hidden: it draws nothing, and a window's children stay as they are
}

void Teller::tell(const QString& words)
{
    told_ = words.simplified(); // spoken as one line
    if (!QAccessible::isActive() || words.isEmpty())
        return;
    // The notification's appearing is what a screen reader speaks; the
    // widget itself stays hidden, and each telling is a new appearance.
    QAccessibleEvent appeared(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appeared);
}

} // namespace luokapo::platform
